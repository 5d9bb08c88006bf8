// A line through points, straight or smooth, that is walked at an even pace.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace jorvel {

enum class PathType { Linear, CatmullRom };

class Route {
 public:
  static constexpr int kDefaultResolution = 10;

  // `points` is not empty. A smooth path is measured at `resolution` places between each two points.
  Route(std::vector<Vector3> points, PathType type, int resolution = kDefaultResolution);

  float length() const { return mDistances.back(); }
  // The place after this share of the length, from 0 to 1.
  Vector3 PointAt(float share) const;

 private:
  // `position` counts points: 1.5 is half-way from the second to the third.
  Vector3 Interpolate(float position) const;

  std::vector<Vector3> mPoints;
  PathType mType;
  int mResolution;
  std::vector<float> mDistances;  // From the start to each measured place.
};

}  // namespace jorvel
