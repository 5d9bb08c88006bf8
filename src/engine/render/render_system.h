// Knows every camera and everything drawable. Each frame, in Phase::Render, it raises visibility events and runs the
// cameras that have a target texture. The screen is drawn only when somebody asks: the cameras, then the overlay.
#pragma once

#include "engine/render/damage.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_pass.h"
#include "engine/scene/engine.h"
#include "engine/scene/ref.h"

namespace jorvel {

class Component;
class Renderer;
class RenderTexture;

// The largest centred part of `outer` that has the shape of `inner`.
PixelRect Letterbox(Vector2 inner, Vector2Int outer);

// The pictures that the views' image effects read, one for each view by its place. A painter that keeps them from one
// paint to the next may repaint a part of a view with an effect: the rest of what the effect reads is as it was.
using EffectSources = std::vector<std::unique_ptr<RenderTexture>>;

struct RenderStats {
  int drawCalls = 0;
  int quads = 0;
  // Roughly how many times over the view is painted, which is what a software renderer pays for.
  float overdraw = 0;
};

// What the screen is about to show at some size: the part that each camera fills, in order of depth, then the overlay,
// each with its draw list built. Whoever paints it keeps it, and may compare it with the last.
struct ScreenFrame {
  struct View {
    // The background that it is cleared to first; none keeps what lies beneath.
    std::optional<Color> clear;
    PixelRect viewport;
    // What it draws is drawn again through this; null when there is none, or none that changes anything.
    const Material* effect = nullptr;
    Shader effectShader = Shader::Default;
    Color effectColor;
    float effectAmount = 0;
    uint64_t effectMask = 0;
    DrawList list;
    // What the list's batches read.
    PaintedList painted;

    // The list's batches, held by the list itself, so that a view moved or swapped draws its own.
    const BatchList& batches() const { return list.batches(); }
    // In all but what it draws.
    bool LaysOutLike(const View& other) const;
    // How many pixels away its effect carries a change of what lies under it.
    int EffectReach() const;
    bool LooksLike(const View& other) const { return LaysOutLike(other) && PaintAlike(painted, other.painted); }
  };

  Vector2Int size;
  // The bars beside the screen, and whatever no camera clears, start black.
  bool clearsToBlack = false;
  // Of which the first `viewCount`; the others keep their memory for later frames.
  std::vector<View> views;
  size_t viewCount = 0;
  RenderStats stats;

  std::span<const View> shown() const { return std::span(views).first(viewCount); }
};

// A place in the painting of a screen: before the quad of that number, counted through all the batches of the list of
// the view of that number, and after the quads before it. A view's clear lies at its first place, before its quads,
// and its effect after them all, before the next view's first place; the bars' black comes first of all.
struct PaintPlace {
  size_t view = 0;
  size_t quad = 0;

  auto operator<=>(const PaintPlace&) const = default;
};

// The part of a screen's painting from one place up to another.
struct PaintSpan {
  PaintPlace from;
  PaintPlace to{std::numeric_limits<size_t>::max(), 0};
};

class RenderSystem : public System {
 public:
  static RenderSystem& Get() { return Engine::Get<RenderSystem>(); }

  RenderSystem();
  ~RenderSystem() override;

  // Among items of equal order and depth, the drawable added last is on top. Doing either twice is harmless. One that
  // never draws on the overlay is not asked to, which spares a frame a pass over every sprite. A drawable that is a
  // component names itself as `component`, so that its object and transform, which it reads to draw, are asked for
  // from memory with it.
  void Add(Drawable* drawable, bool drawsOnOverlay = true, const Component* component = nullptr);
  void Remove(Drawable* drawable);
  // Where a drawable that is in keeps the geometry that it draws now, which is then asked for from memory with it.
  // Stale or null asks for nothing useful, and does no harm.
  void SetGeometry(const Drawable& drawable, const void* geometry);

  // The enabled cameras, in the order they were enabled.
  std::span<Camera* const> cameras() const { return mCameras; }
  bool IsSeenByAnyCamera(const Renderer& renderer) const;

  // The screen as it is now, opaque; by default at one pixel a unit. Throws GraphicsError when there is no GL.
  Bitmap CaptureScreen(std::optional<Vector2Int> size = {});
  // A part of that, given in the screen's units from its lower left.
  Bitmap ReadScreen(const Rect& area);
  // Draws the screen, letterboxed, into `target`, or into the window when that is null. `size` is theirs.
  void DrawScreen(const RenderTexture* target, Vector2Int size);
  // The two halves of that: builds what the screen shows at that size, then draws it. Only a frame built since the
  // last step may be drawn, since its lists point at textures and materials of that moment.
  void BuildScreen(Vector2Int size, ScreenFrame& frame);
  // Of that painting, only what lies in `span`, all of it by default, as the pass says: into its target, or the
  // window, and only inside its limit where it has one.
  void PaintScreen(const ScreenFrame& frame, const DrawPass& pass, EffectSources* kept = nullptr, PaintSpan span = {});
  // Builds the screen's draw lists, and draws nothing.
  RenderStats MeasureScreen();
  // Of the screen, when it was last drawn.
  const RenderStats& stats() const { return mStats; }
  // While the lists of a screen, or of the cameras that draw into textures, are built one after another, nothing may
  // change the scene, so a drawable may keep what it learns of the scene in one list for the next: this names that
  // moment, another number each time, and is 0 at all other times.
  uint64_t listsHeldStill() const { return mListsHeldStill; }

  void Run(Phase phase) override;

 private:
  friend class Camera;
  friend class Renderer;

  void AddCamera(Camera& camera) { mCameras.push_back(&camera); }
  void RemoveCamera(Camera& camera) { std::erase(mCameras, &camera); }
  void WatchVisibility(Renderer& renderer);

  // Holds the scene still for the lists built while it lives.
  class ListsHeldStill;

  void RaiseVisibilityEvents();
  void CloseGaps();
  std::span<Camera* const> CamerasByDepth(bool withTargetTexture);
  // Draws what the camera sees into its target texture, unless `onlyIfChanged` and the texture holds that already.
  void DrawToTexture(const Camera& camera, bool onlyIfChanged = false);
  const BatchList& BuildView(const DrawView& view, DrawList& list, RenderStats& stats);
  // Of the view, `clear` where given, then its quads from `firstQuad`, then its effect when `withEffect`.
  void PaintView(const ScreenFrame::View& view, const DrawPass& pass, const PixelRect& whole,
                 std::unique_ptr<RenderTexture>& effectSource, std::optional<Color> clear, size_t firstQuad = 0,
                 size_t endQuad = std::numeric_limits<size_t>::max(), bool withEffect = true);
  void ApplyImageEffect(const DrawPass& pass, const Material& effect, const PixelRect& viewport,
                        std::unique_ptr<RenderTexture>& source);

  struct Slot {
    Drawable* drawable = nullptr;
    // What it reads beside itself, where known: its object and its transform.
    const void* object = nullptr;
    const void* transform = nullptr;
    const void* geometry = nullptr;
    bool drawsOnOverlay = false;
  };
  // Removal leaves a null drawable, so that it takes constant time and keeps the order.
  std::vector<Slot> mDrawables;
  size_t mGaps = 0;
  std::vector<Camera*> mCameras;
  std::vector<Camera*> mSortedCameras;
  std::vector<Ref<Renderer>> mWatched;
  DrawList mList;
  ScreenFrame mScreen;
  RenderStats mStats;
  // What an effect reads where nobody keeps it.
  std::unique_ptr<RenderTexture> mEffectSource;
  // What each camera with a target texture drew there last, and the texture's revision after it.
  struct TextureView {
    ScreenFrame::View drawn;
    ScreenFrame::View next;
    uint64_t revision = 0;
  };
  std::unordered_map<const Camera*, TextureView> mTextureViews;
  ChangeFinder mChanges;
  uint64_t mListsHeldStill = 0;
  uint64_t mLastHeldStill = 0;
};

}  // namespace jorvel
