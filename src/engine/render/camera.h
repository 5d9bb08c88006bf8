// Looks along its transform's +Z and draws the layers that it sees, into a part of the screen or a render texture.
// Enabled cameras draw in order of depth. Screen points are in the screen's units (or the target texture's pixels),
// from the lower left; their Z, like that of viewport points, is the distance in front of the camera.
#pragma once

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

enum class ClearMode { SolidColor, Nothing };

class Camera : public Component {
 public:
  static constexpr std::string_view kMainTag = "MainCamera";

  // The enabled camera whose object has that tag; of several, the one enabled last.
  static Ref<Camera> Main();
  static void Describe(ComponentFields<Camera>& f);

  bool orthographic() const { return mOrthographic; }
  void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
  // Half the height of the view, in world units.
  float orthographicSize() const { return mOrthographicSize; }
  void SetOrthographicSize(float size) { mOrthographicSize = size; }
  // Vertical, in degrees.
  float fieldOfView() const { return mFieldOfView; }
  void SetFieldOfView(float degrees) { mFieldOfView = degrees; }
  float nearClip() const { return mNearClip; }
  void SetNearClip(float distance) { mNearClip = distance; }
  float farClip() const { return mFarClip; }
  void SetFarClip(float distance) { mFarClip = distance; }

  float depth() const { return mDepth; }
  void SetDepth(float depth) { mDepth = depth; }
  // The share of the screen or texture that it fills.
  const Rect& rect() const { return mRect; }
  void SetRect(const Rect& rect) { mRect = rect; }
  Rect pixelRect() const;
  float aspect() const;

  ClearMode clearMode() const { return mClearMode; }
  void SetClearMode(ClearMode mode) { mClearMode = mode; }
  Color backgroundColor() const { return mBackgroundColor; }
  void SetBackgroundColor(Color color) { mBackgroundColor = color; }
  uint32_t cullingMask() const { return mCullingMask.bits; }
  void SetCullingMask(uint32_t layers) { mCullingMask.bits = layers; }

  // An enabled camera with a target draws into it in every frame, and not on the screen.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return mTargetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { mTargetTexture = std::move(texture); }
  // What the camera has drawn is drawn again through this material. It costs two passes over the view.
  const std::shared_ptr<Material>& imageEffect() const { return mImageEffect; }
  void SetImageEffect(std::shared_ptr<Material> material) { mImageEffect = std::move(material); }

  // Draws into the target texture now, also when disabled. Throws when there is none.
  void Render();

  // Ignores the transform's scale.
  Matrix4 worldToView() const;
  Matrix4 projection() const;
  bool CanSee(const Bounds& bounds) const;

  // The viewport runs from (0, 0) at the lower left of the camera's rect to (1, 1).
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  // Rays start on the near plane and have a direction of length 1.
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ViewportPointToRay(ScreenToViewportPoint(Vector3(screen, 0))); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the width and height of the view at that distance.
  Vector2 HalfViewAt(float distance) const;

  bool mOrthographic = true;
  float mOrthographicSize = 5;
  float mFieldOfView = 60;
  float mNearClip = 0.3f;
  float mFarClip = 1000;
  float mDepth = 0;
  Rect mRect{0, 0, 1, 1};
  ClearMode mClearMode = ClearMode::SolidColor;
  Color mBackgroundColor = Color::Black();
  LayerMask mCullingMask;
  std::shared_ptr<RenderTexture> mTargetTexture;
  std::shared_ptr<Material> mImageEffect;
};

}  // namespace jorvel
