// Knows every camera and everything drawable. Each frame, in Phase::Render, it raises visibility events and runs the
// cameras that have a target texture. The screen is drawn only when somebody asks: the cameras, then the overlay.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/scene/engine.h"
#include "engine/scene/ref.h"

namespace jorvel {

class Renderer;
class RenderTexture;

// The largest centred part of `outer` that has the shape of `inner`.
PixelRect Letterbox(Vector2 inner, Vector2Int outer);

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  // Roughly how many times over the view is painted, which is what a software renderer pays for.
  float overdraw = 0;
};

class RenderSystem : public System {
 public:
  static RenderSystem& Get() { return Engine::Get<RenderSystem>(); }

  RenderSystem();
  ~RenderSystem() override;

  // Among items of equal order and depth, the drawable added last is on top. Doing either twice is harmless.
  void Add(Drawable* drawable);
  void Remove(Drawable* drawable);

  // The enabled cameras, in the order they were enabled.
  std::span<Camera* const> cameras() const { return mCameras; }
  bool IsSeenByAnyCamera(const Renderer& renderer) const;

  // The screen as it is now, opaque; by default at one pixel a unit. Throws GraphicsError when there is no GL.
  Bitmap CaptureScreen(std::optional<Vector2Int> size = {});
  // A part of that, given in the screen's units from its lower left.
  Bitmap ReadScreen(const Rect& area);
  // Draws the screen, letterboxed, into `target`, or into the window when that is null. `size` is theirs.
  void DrawScreen(const RenderTexture* target, Vector2Int size);
  // Builds the screen's draw lists, and draws nothing.
  RenderStats MeasureScreen();
  // Of the screen, when it was last drawn.
  const RenderStats& stats() const { return mStats; }

  void Run(Phase phase) override;

 private:
  friend class Camera;
  friend class Renderer;

  void AddCamera(Camera& camera) { mCameras.push_back(&camera); }
  void RemoveCamera(Camera& camera) { std::erase(mCameras, &camera); }
  void WatchVisibility(Renderer& renderer);

  void RaiseVisibilityEvents();
  void CloseGaps();
  std::span<Camera* const> CamerasByDepth(bool withTargetTexture);
  void DrawToTexture(const Camera& camera);
  void DrawCamera(const Camera& camera, const PixelRect& viewport, RenderStats& stats);
  const BatchList& BuildBatches(const DrawView& view, RenderStats& stats);
  void DrawEverything(const DrawView& view, const PixelRect& viewport, RenderStats& stats);
  void ApplyImageEffect(const Material& effect, const PixelRect& viewport);

  // Removal leaves a null, so that it takes constant time and keeps the order.
  std::vector<Drawable*> mDrawables;
  size_t mGaps = 0;
  std::vector<Camera*> mCameras;
  std::vector<Camera*> mSortedCameras;
  std::vector<Ref<Renderer>> mWatched;
  DrawList mList;
  RenderStats mStats;
  std::unique_ptr<RenderTexture> mEffectSource;
};

}  // namespace jorvel
