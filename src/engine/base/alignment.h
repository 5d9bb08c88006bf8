// Where a box sits in the room that it is given: text in its rectangle, or the children of a layout group in theirs.
#pragma once

#include "engine/base/math.h"

namespace jorvel {

// Rows from the top down, then columns from the left.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The share of the spare room that goes before the box: 0, 0.5 or 1 across from the left, and the same down from the
// top.
inline Vector2 AlignmentShare(Alignment alignment) {
  const int index = static_cast<int>(alignment);
  return Vector2(index % 3, index / 3) / 2.0f;
}

}  // namespace jorvel
