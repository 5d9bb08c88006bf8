// The solids that colliders are made of, in world space, and the two questions asked of them.
// A solid may be flat, as under a z scale of 0.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/math.h"

namespace jorvel {

class ConvexShape {
 public:
  static ConvexShape Box(Vector3 center, Vector3 size, const Matrix4& toWorld);
  // The apex is at the origin and the base is `base` at z = `distance`.
  static ConvexShape Pyramid(Rect base, float distance, const Matrix4& toWorld);

  // Touching counts.
  bool Overlaps(const ConvexShape& other) const;
  // The distance along the ray at which it enters. A ray that starts inside does not hit.
  std::optional<float> Raycast(const Ray& ray) const;

 private:
  struct Interval {
    float min;
    float max;
  };

  Interval Project(Vector3 axis) const;
  bool IsSeparatedAlong(Vector3 axis, const ConvexShape& other) const;

  std::vector<Vector3> mCorners;
  // Directions only, neither of unit length nor facing any particular way.
  std::vector<Vector3> mEdges;
  std::vector<Vector3> mFaceNormals;
};

}  // namespace jorvel
