/*
 * Scales a placed model by the distance between two fingers, measured on the ground plane and not
 * on the screen. The first frame with two touches runs `Pick`, which stores the model, its scale
 * and both ground points; later frames of the gesture compare against those stored values. When a
 * finger lifts, the model is let go and updates rest until the next touch.
 */
#include "game/photo/ar/scale_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/updates.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {
REGISTER_COMPONENT(InstantTracker);
REGISTER_COMPONENT(ScaleController);

namespace {

// How far behind the camera a picking ray starts, in lengths of its direction, so that a model close to the lens is
// still hit.
constexpr float kRayBackOff = 100;

}  // namespace

void InstantTracker::Describe(ComponentFields<InstantTracker>& f) { f("mModels", &InstantTracker::mModels); }

bool InstantTracker::Holds(const SceneObject& model) const {
  return std::ranges::any_of(mModels, [&](const Ref<SceneObject>& placed) { return placed.get() == &model; });
}

void ScaleController::Describe(ComponentFields<ScaleController>& f) {
  f("MinScale", &ScaleController::MinScale);
  f("MaxScale", &ScaleController::MaxScale);
}

void ScaleController::Start() {
  _controller = GetComponent<InstantTracker>();
  WakeOnInput(*this);
}

bool ScaleController::GetTouchObject(Vector2 touchPosition, Ref<Transform>& hitTransform) {
  hitTransform = nullptr;
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return false;
  Ray ray = RectUtility::ScreenPointToRay(touchPosition, camera.get());
  ray.origin -= ray.direction * kRayBackOff;
  const std::optional<RaycastHit> hit = Physics::Get().Raycast(ray);
  if (!hit || !hit->collider) return false;
  hitTransform = &hit->collider->transform();
  return true;
}

void ScaleController::SetTouchObject(Ref<Transform> newObject) {
  // A refused object leaves `_activeObject` as it was, so `Pick` can tell success by that field
  // alone.
  if (newObject && _controller && _controller->Holds(newObject->sceneObject())) _activeObject = std::move(newObject);
}

Vector3 ScaleController::GetGroundPosition(Vector2 touchPosition) {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return Vector3(0);
  const Ray ray = RectUtility::ScreenPointToRay(touchPosition, camera.get());
  // A ray almost level with the ground would divide by nearly zero below.
  if (std::abs(ray.direction.y) < 1e-6f) return Vector3(0);
  // Solves origin.y + t * direction.y = 0: a height of 2 and a direction.y of -0.5 give t = 4. A
  // negative t means that the ground lies behind the ray's start.
  const float distance = -ray.origin.y / ray.direction.y;
  return distance >= 0 ? ray.At(distance) : Vector3(0);
}

void ScaleController::Update() {
  const std::span<const Touch> touches = Input::Get().touches();
  // Fewer than two fingers leave nothing to follow until the next touch wakes this.
  if (touches.size() < 2) {
    _activeObject = nullptr;
    RestUpdates(*this);
    return;
  }
  const Vector2 p0 = touches[0].position;
  const Vector2 p1 = touches[1].position;
  if (!_activeObject) Pick(p0, p1);
  if (!_activeObject) return;

  const float startDistance = glm::distance(_touch1StartGroundPosition, _touch2StartGroundPosition);
  // Two fingers that began on one ground point give no proportion; the model keeps its scale until they part again.
  if (startDistance <= 0) return;
  // Measured from the start of the gesture, so rounding does not pile up: points 2 apart that are
  // now 3 apart turn a scale of 0.2 into 0.3.
  const float ratio = glm::distance(GetGroundPosition(p0), GetGroundPosition(p1)) / startDistance;
  Vector3 scale = _startObjectScale * ratio;
  if (scale.x < MinScale) scale = Vector3(MinScale);
  if (scale.x > MaxScale) scale = Vector3(MaxScale);
  _activeObject->SetLocalScale(scale);
}

void ScaleController::Pick(Vector2 p0, Vector2 p1) {
  // Tries each finger, then the midpoint for a model lying between them. The first collider hit
  // ends the search, even if it is not a placed model.
  for (const Vector2& point : {p0, p1, (p0 + p1) / 2.0f}) {
    Ref<Transform> hit;
    if (GetTouchObject(point, hit)) {
      SetTouchObject(hit);
      break;
    }
  }
  if (!_activeObject) return;
  _touch1StartGroundPosition = GetGroundPosition(p0);
  _touch2StartGroundPosition = GetGroundPosition(p1);
  _startObjectScale = _activeObject->localScale();
}

}  // namespace jorvel
