// Conversions between screen pixels (from the lower left) and rectangles. A null camera stands for the screen overlay.
// None of them inverts a matrix, so they work on objects whose z scale is 0.
#pragma once

#include <optional>

#include "engine/base/math.h"

namespace jorvel {

class Camera;
class Transform;

namespace RectUtility {

Ray ScreenPointToRay(Vector2 screenPoint, const Camera* camera);
Vector2 WorldToScreenPoint(Vector3 worldPoint, const Camera* camera);

// Where the ray meets the rectangle's plane. Nothing when it is seen edge on or is scaled to nothing.
std::optional<Vector2> RayToLocalPoint(Transform& rect, const Ray& ray);
std::optional<Vector2> ScreenPointToLocalPoint(Transform& rect, Vector2 screenPoint, const Camera* camera);
std::optional<Vector3> ScreenPointToWorldPoint(Transform& rect, Vector2 screenPoint, const Camera* camera);
bool ContainsScreenPoint(Transform& rect, Vector2 screenPoint, const Camera* camera);

// The box around a rectangle after a transformation.
Rect TransformedBounds(const Rect& rect, const Matrix4& matrix);
// The box around a rectangle in the local units of one of its ancestors.
Rect BoundsIn(Transform& space, Transform& rect);
// The box on the screen around an area given in an object's local units.
Rect ScreenRect(Transform& space, const Rect& area, const Camera* camera);
// The box on the screen around an object's rectangle, through the camera of its canvas (or else the main camera).
Rect ScreenRect(Transform& rect);

}  // namespace RectUtility
}  // namespace jorvel
