/*
 * Builds world-aligned boxes around transformed rectangles, and tests boxes against the six planes
 * of a clip matrix.
 */
#include "engine/render/bounds.h"

namespace jorvel {

Bounds Bounds::Around(const Rect& rect, const Matrix4& toWorld) {
  return {toWorld * Vector4(rect.center(), 0, 1),
          (glm::abs(toWorld[0] * rect.width) + glm::abs(toWorld[1] * rect.height)) / 2.0f};
}

bool Bounds::IsInView(const Matrix4& worldToClip) const {
  const Matrix4 rows = glm::transpose(worldToClip);
  for (int axis = 0; axis < 3; ++axis) {
    for (const Vector4& plane : {rows[3] + rows[axis], rows[3] - rows[axis]}) {
      const Vector3 inward = plane;
      // Takes the corner farthest along the inward normal: when even that one is behind the plane,
      // the whole box is.
      if (glm::dot(inward, center) + glm::dot(glm::abs(inward), extents) + plane.w < 0) return false;
    }
  }
  return true;
}

}  // namespace jorvel
