/*
 * Lets pointer events reach flat rectangles in the scene. Enabled colliders are listed in Physics,
 * and an enabled raycaster is registered with the EventSystem. For a screen point the raycaster
 * casts its camera's ray at the listed colliders and returns the hit that is in front of the
 * others.
 */
#include "engine/physics/collider_2d.h"

#include "engine/physics/physics.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {

REGISTER_COMPONENT(BoxCollider2D);
REGISTER_COMPONENT(Physics2DRaycaster);

void BoxCollider2D::Describe(ComponentFields<BoxCollider2D>& f) {
  f("offset", &BoxCollider2D::mOffset);
  f("size", &BoxCollider2D::mSize);
}

std::optional<float> BoxCollider2D::Raycast(const Ray& ray) {
  const std::optional<Vector2> point = RectUtility::RayToLocalPoint(transform(), ray);
  // The offset is the middle of the rectangle: an offset of (1, 0) and a size of (2, 4) reach from
  // (0, -2) to (2, 2).
  if (!point || !Rect::FromCorners(mOffset - mSize / 2.0f, mOffset + mSize / 2.0f).Contains(*point))
    return std::nullopt;
  // Measured in world space, since the local point is subject to the object's scale. A negative
  // result lies behind the ray's origin and is no hit.
  const float distance = glm::dot(transform().TransformPoint(Vector3(*point, 0)) - ray.origin, ray.direction);
  if (distance < 0) return std::nullopt;
  return distance;
}

void BoxCollider2D::OnEnable() { Physics::Get().mColliders2D.push_back(this); }

// The list holds plain pointers, so a collider has to leave it before it dies.
void BoxCollider2D::OnDisable() { std::erase(Physics::Get().mColliders2D, this); }

void Physics2DRaycaster::Describe(ComponentFields<Physics2DRaycaster>& f) {
  f("eventMask", &Physics2DRaycaster::mEventMask);
}

std::optional<PointerHit> Physics2DRaycaster::Raycast(Vector2 screenPoint) {
  const Ref<Camera> camera = GetComponent<Camera>();
  if (!camera || !camera->enabled() || !camera->pixelRect().Contains(screenPoint)) return std::nullopt;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  // A layer must be in both masks, so the event mask cannot add what the camera does not draw.
  const uint32_t layers = mEventMask.bits & camera->cullingMask();

  std::optional<PointerHit> front;
  for (BoxCollider2D* collider : Physics::Get().mColliders2D) {
    SceneObject& object = collider->sceneObject();
    const std::optional<float> distance = object.IsInLayerMask(layers) ? collider->Raycast(ray) : std::nullopt;
    if (!distance) continue;
    const Ref<SpriteRenderer> sprite = object.GetComponentInChildren<SpriteRenderer>();
    // A collider without a sprite counts as sorting order 0.
    const PointerHit hit{&object, camera, sprite ? sprite->sortingOrder() : 0, *distance};
    if (!front || front->IsBehind(hit)) front = hit;
  }
  return front;
}

void Physics2DRaycaster::OnEnable() { EventSystem::Get().AddRaycaster(this); }

void Physics2DRaycaster::OnDisable() { EventSystem::Get().RemoveRaycaster(this); }

}  // namespace jorvel
