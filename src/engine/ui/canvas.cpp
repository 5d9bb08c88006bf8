/*
 * Sizes and places each root canvas so that it fills the screen or its camera's view, and finds
 * the canvas whose settings hold for a given object. A change of mode, camera, distance or scaler
 * setting leads to `UpdatePlacement`, which takes the scale from `CanvasScaler` and lets `Place`
 * write the transform. A change of parent, lifetime or sorting override instead makes
 * `CanvasSystem` forget the places it has worked out.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/components_of.h"

namespace jorvel {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasScaler);
REGISTER_COMPONENT(GraphicRaycaster);

namespace {

// An orthographic view is equally high at any distance. A perspective one grows with it: a field
// of view of 60 degrees at distance 100 is about 115.5 high.
float ViewHeightAt(const Camera& camera, float distance) {
  if (camera.orthographic()) return 2 * camera.orthographicSize();
  return 2 * distance * std::tan(glm::radians(camera.fieldOfView()) / 2);
}

}  // namespace

void Canvas::Describe(ComponentFields<Canvas>& f) {
  f("mode", &Canvas::mRenderMode);
  f("camera", &Canvas::mCamera).Optional();
  f("planeDistance", &Canvas::mPlaneDistance);
  f("overrideSorting", &Canvas::mOverrideSorting);
  f("order", &Canvas::mSortingOrder);
}

Canvas* Canvas::Of(Transform& transform) {
  for (Transform* at = &transform; at; at = at->parent().get()) {
    if (const auto canvas = at->sceneObject().GetComponent<Canvas>()) return &*canvas;
  }
  return nullptr;
}

void Canvas::ForceUpdateCanvases() { CanvasSystem::Get().UpdateCanvases(); }

Canvas& Canvas::rootCanvas() {
  // The search begins at the parent, since `Of` would otherwise find this canvas itself.
  Canvas* outer = transform().parent() ? Of(*transform().parent()) : nullptr;
  return outer ? outer->rootCanvas() : *this;
}

void Canvas::OnEnable() {
  CanvasSystem::Get().Add(*this);
  // Places the canvas at once, without waiting for the next frame's update.
  UpdatePlacement();
}

void Canvas::OnDisable() { CanvasSystem::Get().Remove(*this); }

void Canvas::Awake() { CanvasSystem::ForgetPlacesIfAny(); }

void Canvas::OnDestroy() { CanvasSystem::ForgetPlacesIfAny(); }

void Canvas::OnParentChanged() { CanvasSystem::ForgetPlacesIfAny(); }

void Canvas::SetOverrideSorting(bool on) {
  if (std::exchange(mOverrideSorting, on) != on) CanvasSystem::ForgetPlacesIfAny();
}

// On a nested canvas the mode is stored but changes nothing yet: `renderMode` asks the root, and
// `UpdatePlacement` returns early.
void Canvas::SetRenderMode(RenderMode mode) {
  mRenderMode = mode;
  UpdatePlacement();
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
  mCamera = camera;
  UpdatePlacement();
}

void Canvas::SetPlaneDistance(float distance) {
  mPlaneDistance = distance;
  UpdatePlacement();
}

Camera* Canvas::rootsEventCamera() const {
  if (mRenderMode == RenderMode::Overlay) return nullptr;
  // In camera mode a missing camera stays null, which makes the canvas an overlay. A world canvas
  // falls back to the main camera.
  return (mCamera || mRenderMode == RenderMode::Camera ? mCamera : Camera::Main()).get();
}

bool Canvas::IsDrawnIn(const DrawList& list, RenderMode mode, const Camera* eventCamera, int layer) {
  // A world canvas can appear in several cameras, so its event camera does not matter here, just
  // the layer. The other modes need the very camera, and an overlay list skips the layer test.
  if (mode == RenderMode::World) return !list.isOverlay() && list.Sees(layer);
  return list.camera() == eventCamera && (list.isOverlay() || list.Sees(layer));
}

void Canvas::UpdatePlacement() {
  if (mRenderMode == RenderMode::World || !isRootCanvas()) return;
  Camera* camera = eventCamera();
  const Vector2 pixels = camera ? camera->pixelRect().size() : Vector2(Screen::size());
  // With no area to fill, the last placement stays, and the divisions below never meet a zero
  // size.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  const CanvasScaler* scaler = FindEnabled<CanvasScaler>(sceneObject());
  mScaleFactor = scaler ? scaler->ScaleFor(pixels) : 1;
  const Vector2 size = pixels / mScaleFactor;
  // An overlay lives in pixel coordinates, centred on the screen. At scale factor 2, 1080 x 1920
  // pixels make a canvas of 540 x 960 units.
  if (!camera) return Place(size, Vector3(pixels / 2.0f, 0), Quaternion(1, 0, 0, 0), mScaleFactor);

  const Transform& eye = camera->transform();
  // Scales the canvas so that its height in units fills the view at that distance: a view 10 high
  // and a canvas of 1000 units give 0.01.
  Place(size, eye.position() + eye.forward() * mPlaneDistance, eye.rotation(),
        ViewHeightAt(*camera, mPlaneDistance) / size.y);
}

void Canvas::Place(Vector2 size, Vector3 position, Quaternion rotation, float scale) {
  Transform& own = transform();
  const Vector3 outerScale = own.parent() ? own.parent()->lossyScale() : Vector3(1);
  own.SetPivot({0.5f, 0.5f});
  // Brings both anchors together, so that the size delta is the whole size and the parent's size
  // adds nothing.
  own.SetAnchorMax(own.anchorMin());
  own.SetSizeDelta(size);
  // Divides out the parents' scale. A zero axis counts as 1 to avoid dividing by zero: (2, 0, 1)
  // is taken as (2, 1, 1).
  own.SetLocalScale(scale / glm::mix(outerScale, Vector3(1), glm::equal(outerScale, Vector3(0))));
  own.SetRotation(rotation);
  own.SetPosition(position);
}

void CanvasScaler::Describe(ComponentFields<CanvasScaler>& f) {
  f("mode", &CanvasScaler::mScaleMode);
  f("reference", &CanvasScaler::mReference);
  f("matchMode", &CanvasScaler::mMatchMode);
  f("match", &CanvasScaler::mMatch);
}

float CanvasScaler::ScaleFor(Vector2 pixels) const {
  if (mScaleMode == ScaleMode::ConstantPixelSize || mReference.x <= 0 || mReference.y <= 0) return 1;
  // For 1080 x 1920 pixels and a reference of 540 x 640 the ratios are 2 and 3. `Expand` takes 2,
  // a canvas of 540 x 960; `Shrink` takes 3, one of 360 x 640.
  const Vector2 ratio = pixels / mReference;
  if (mMatchMode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
  if (mMatchMode == ScreenMatchMode::Shrink) return std::max(ratio.x, ratio.y);
  // Blends the ratios by powers, so a match of 0.5 gives their geometric mean: 2 and 3 make about
  // 2.45.
  return std::pow(ratio.x, 1 - mMatch) * std::pow(ratio.y, mMatch);
}

void CanvasScaler::UpdateCanvas() {
  if (const auto canvas = sceneObject().GetComponent<Canvas>()) canvas->UpdatePlacement();
}

void GraphicRaycaster::Describe(ComponentFields<GraphicRaycaster>& f) {
  f("ignoreReversed", &GraphicRaycaster::mIgnoreReversed);
}

}  // namespace jorvel
