// A box whose sides follow the world's axes.
#pragma once

#include "engine/base/math.h"

namespace jorvel {

struct Bounds {
  Vector3 center;
  // Half the size.
  Vector3 extents;

  static Bounds FromCorners(Vector3 min, Vector3 max) { return {(min + max) / 2.0f, (max - min) / 2.0f}; }
  // Around a rectangle that lies in the XY plane of some space.
  static Bounds Around(const Rect& rect, const Matrix4& toWorld);

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }

  // False only when the box lies wholly beyond one side of the view.
  bool IsInView(const Matrix4& worldToClip) const;
};

}  // namespace jorvel
