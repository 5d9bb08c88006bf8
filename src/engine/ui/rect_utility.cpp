/*
 * Converts points and boxes by following rays and transforming corners. Screen points become rays,
 * rays become local points on the rectangle's plane, and the world point and the hit test build on
 * those. The box functions share one helper that maps four corners and takes their extremes, so a
 * rotated rectangle gets an upright box around it.
 */
#include "engine/ui/rect_utility.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace jorvel::RectUtility {
namespace {

template <class Map>
Rect BoundsOfCorners(const Rect& rect, Map map) {
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max = -min;
  for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
    const Vector2 point(map(Vector4(rect.min() + rect.size() * corner, 0, 1)));
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromCorners(min, max);
}

}  // namespace

Ray ScreenPointToRay(Vector2 screenPoint, const Camera* camera) {
  // Without a camera, screen pixels serve directly as world x and y.
  return camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vector3(screenPoint, 0)};
}

Vector2 WorldToScreenPoint(Vector3 worldPoint, const Camera* camera) {
  return Vector2(camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint);
}

// Solves origin + x * right + y * up = ray.origin + t * ray.direction by Cramer's rule.
std::optional<Vector2> RayToLocalPoint(Transform& rect, const Ray& ray) {
  const Matrix4& toWorld = rect.localToWorld();
  // The columns of the matrix are the right axis, the up axis, the z axis and the origin. The z
  // column isn't read, so a z scale of 0 does no harm.
  const Vector3 acrossRight = glm::cross(Vector3(toWorld[0]), ray.direction);
  const Vector3 acrossUp = glm::cross(Vector3(toWorld[1]), ray.direction);
  const float determinant = glm::dot(Vector3(toWorld[0]), acrossUp);
  // Rejects zero, and also subnormal, infinite and NaN values, before the division below.
  if (!std::isnormal(determinant)) return std::nullopt;
  const Vector3 offset = ray.origin - Vector3(toWorld[3]);
  // The minus on y comes from the order of the factors: up · (right × direction) is the negative
  // of the determinant.
  return Vector2(glm::dot(offset, acrossUp), -glm::dot(offset, acrossRight)) / determinant;
}

std::optional<Vector2> ScreenPointToLocalPoint(Transform& rect, Vector2 screenPoint, const Camera* camera) {
  return RayToLocalPoint(rect, ScreenPointToRay(screenPoint, camera));
}

std::optional<Vector3> ScreenPointToWorldPoint(Transform& rect, Vector2 screenPoint, const Camera* camera) {
  const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, screenPoint, camera);
  if (!local) return std::nullopt;
  return Vector3(rect.localToWorld() * Vector4(*local, 0, 1));
}

bool ContainsScreenPoint(Transform& rect, Vector2 screenPoint, const Camera* camera) {
  const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, screenPoint, camera);
  // A ray that misses the plane counts as outside.
  return local && rect.rect().Contains(*local);
}

Rect TransformedBounds(const Rect& rect, const Matrix4& matrix) {
  return BoundsOfCorners(rect, [&](Vector4 corner) { return matrix * corner; });
}

Rect BoundsIn(Transform& space, Transform& rect) {
  Matrix4 toSpace(1);
  // Each step puts the parent's translation, rotation and scale in front of what is gathered so
  // far. `space` itself is left out, since the result is in its units. If it isn't an ancestor,
  // the walk goes on past the root.
  for (Transform* node = &rect; node && node != &space; node = node->parent().get()) {
    toSpace = glm::translate(Matrix4(1), node->localPosition()) * glm::mat4_cast(node->localRotation()) *
              glm::scale(Matrix4(1), node->localScale()) * toSpace;
  }
  return TransformedBounds(rect.rect(), toSpace);
}

Rect ScreenRect(Transform& space, const Rect& area, const Camera* camera) {
  return BoundsOfCorners(area,
                         [&](Vector4 corner) { return WorldToScreenPoint(space.localToWorld() * corner, camera); });
}

Rect ScreenRect(Transform& rect) {
  Canvas* canvas = Canvas::Of(rect);
  // A canvas may have a null event camera, which means the overlay; the main camera is used only
  // when there is no canvas at all.
  return ScreenRect(rect, rect.rect(), canvas ? canvas->eventCamera() : Camera::Main().get());
}

}  // namespace jorvel::RectUtility
