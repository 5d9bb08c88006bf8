/*
 * Walks a path at an even pace by measuring it first. The constructor samples Interpolate at
 * regular positions and stores the running length at each sample; PointAt looks a distance up in
 * that table and turns it back into a position for Interpolate. The table and the points must not
 * change apart from each other.
 */
#include "engine/tween/route.h"

#include <algorithm>

namespace jorvel {

// A straight stretch needs one sample only. Three points give 2 distances past the leading 0 when
// straight, and 20 when smooth with a resolution of 10.
Route::Route(std::vector<Vector3> points, PathType type, int resolution)
    : mPoints(std::move(points)), mType(type), mResolution(type == PathType::Linear ? 1 : std::max(resolution, 1)) {
  mDistances.push_back(0);
  Vector3 previous = mPoints.at(0);
  const int places = static_cast<int>(mPoints.size() - 1) * mResolution;
  for (int i = 1; i <= places; ++i) {
    const Vector3 point = Interpolate(static_cast<float>(i) / static_cast<float>(mResolution));
    mDistances.push_back(mDistances.back() + glm::distance(previous, point));
    previous = point;
  }
}

Vector3 Route::PointAt(float share) const {
  const float distance = Clamp01(share) * length();
  // The first entry beyond the distance is strictly greater than the one before it, so points that
  // coincide cause no division by zero. For straight points at x = 0, 10 and 30, a share of 0.5 is
  // distance 15, place 1.25 and so x = 15.
  const auto next = std::ranges::upper_bound(mDistances, distance);
  // Also the way out for a single point, whose length is 0; Interpolate needs at least two.
  if (next == mDistances.end()) return mPoints.back();
  const auto previous = std::prev(next);
  const float place = static_cast<float>(previous - mDistances.begin()) + InverseLerp(*previous, *next, distance);
  return Interpolate(place / static_cast<float>(mResolution));
}

Vector3 Route::Interpolate(float position) const {
  // The last point counts as the end of the last stretch: with three points, position 2 becomes
  // index 1 and t = 1.
  const size_t index = std::min(static_cast<size_t>(position), mPoints.size() - 2);
  const float t = position - static_cast<float>(index);
  const Vector3 from = mPoints[index];
  const Vector3 to = mPoints[index + 1];
  if (mType == PathType::Linear) return LerpUnclamped(from, to, t);

  // Beyond its ends the path is taken to go straight on.
  const Vector3 before = index > 0 ? mPoints[index - 1] : 2.0f * from - to;
  const Vector3 after = index + 2 < mPoints.size() ? mPoints[index + 2] : 2.0f * to - from;
  // The polynomial gives `from` at t = 0 and `to` at t = 1, so the path runs through each point.
  // With two points `square` and `cube` vanish and it is a straight line.
  const Vector3 square = 2.0f * before - 5.0f * from + 4.0f * to - after;
  const Vector3 cube = 3.0f * (from - to) + after - before;
  return from + 0.5f * t * (to - before + t * (square + t * cube));
}

}  // namespace jorvel
