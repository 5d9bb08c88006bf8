/*
 * Answers questions about a quad from its four projected corners: whether it is convex, which
 * texels lie under a box, how fast they change across the screen, and which boxes it hides. The
 * texture questions split it into triangles 0, 1, 2 and 0, 2, 3 and solve each with a 2 x 2
 * matrix. A `Cover` keeps one quad's corners and clip, to be asked about boxes afterwards.
 */
#include "engine/render/gl/projected_quads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jorvel {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Each turn is taken at one corner towards the next two. A crossed quad such as (0,0), (1,1),
// (1,0), (0,1) gives -1, -1, 1, 1 and fails, as does a zero turn from three corners in a line. The
// span must hold four corners.
bool IsConvex(std::span<const ProjectedVertex> corners) {
  // Negated so that a w that is not a number fails too.
  if (std::ranges::any_of(corners, [](const ProjectedVertex& corner) { return !(corner.position.w > 0); })) {
    return false;
  }
  float turns[4];
  for (size_t corner = 0; corner < 4; ++corner) {
    const Vector2 at = OnScreen(corners[corner]);
    turns[corner] = Cross(OnScreen(corners[(corner + 1) % 4]) - at, OnScreen(corners[(corner + 2) % 4]) - at);
  }
  return std::ranges::all_of(turns, [](float turn) { return turn > 0; }) ||
         std::ranges::all_of(turns, [](float turn) { return turn < 0; });
}

// The count is tested before `IsConvex`, which reads four corners without asking. The texture's
// own alpha is not looked at here.
bool MayPaintOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners) {
  // An additive quad has no alpha at all.
  return state.shader == Shader::Default && state.purpose == DrawState::Purpose::Paint &&
         state.maskInteraction == MaskInteraction::None && state.maskDepth == 0 && corners.size() == 4 &&
         std::ranges::all_of(corners, [](const ProjectedVertex& corner) { return corner.color.a == 255; }) &&
         IsConvex(corners);
}

// One over depth must be positive at the box's corners, and so over all of it, which puts the
// extremes at those corners. Both triangles are extended over the whole box, so the part may be
// larger than what shows.
std::optional<Rect> TexturePartUnder(std::span<const ProjectedVertex> corners, const Rect& box) {
  constexpr float kLeastArea = 1e-12f;
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const std::array<size_t, 3> triangle : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
    // Across a triangle, the texture coordinates over depth and one over depth change evenly on the screen.
    std::array<Vector2, 3> places;
    std::array<Vector3, 3> overDepth;
    for (size_t at = 0; at < 3; ++at) {
      const ProjectedVertex& corner = corners[triangle[at]];
      if (!(corner.position.w > 0)) return std::nullopt;
      places[at] = OnScreen(corner);
      overDepth[at] = Vector3(corner.uv, 1) / corner.position.w;
    }
    const glm::mat2 edges(places[1] - places[0], places[2] - places[0]);
    // A triangle without area shows nothing.
    if (!(std::abs(glm::determinant(edges)) > kLeastArea)) continue;
    const glm::mat2 toWeights = glm::inverse(edges);
    for (const Vector2& point : {box.min(), box.max(), Vector2(box.x, box.max().y), Vector2(box.max().x, box.y)}) {
      const Vector2 weights = toWeights * (point - places[0]);
      // Halfway between u 0 at w 1 and u 1 at w 3, this gives 1/6 over 2/3, so u is 0.25, not 0.5.
      const Vector3 value =
          overDepth[0] + weights.x * (overDepth[1] - overDepth[0]) + weights.y * (overDepth[2] - overDepth[0]);
      if (!(value.z > 0)) return std::nullopt;
      min = glm::min(min, Vector2(value) / value.z);
      max = glm::max(max, Vector2(value) / value.z);
    }
  }
  // Still the wrong way round where both triangles were skipped.
  if (!(min.x <= max.x && min.y <= max.y)) return std::nullopt;
  return Rect::FromCorners(min, max);
}

// An upper bound on the summed rates of u and v along x and y, in texels per unit of `toPixels`.
// With every w at 1, an upright 64 x 64 texture on 32 x 32 units gives 2 + 0 + 0 + 2 = 4.
float SteepestStep(std::span<const ProjectedVertex> corners, Vector2 textureSize, Vector2 toPixels) {
  constexpr float kLeastArea = 1e-6f;
  float steepest = 0;
  for (const std::array<size_t, 3> triangle : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
    std::array<Vector2, 3> places;
    std::array<Vector3, 3> overDepth;
    float farthest = 0;
    for (size_t at = 0; at < 3; ++at) {
      const ProjectedVertex& corner = corners[triangle[at]];
      if (!(corner.position.w > 0)) return std::numeric_limits<float>::infinity();
      places[at] = OnScreen(corner) * toPixels;
      overDepth[at] = Vector3(corner.uv * textureSize, 1) / corner.position.w;
      farthest = std::max(farthest, corner.position.w);
    }
    const glm::mat2 edges(places[1] - places[0], places[2] - places[0]);
    // A triangle without area draws nothing.
    if (!(std::abs(glm::determinant(edges)) > kLeastArea)) continue;
    const glm::mat2 toRates = glm::inverse(glm::transpose(edges));
    const auto rates = [&](int value) {
      return toRates * Vector2(overDepth[1][value] - overDepth[0][value], overDepth[2][value] - overDepth[0][value]);
    };
    const Vector2 uRates = rates(0);
    const Vector2 vRates = rates(1);
    const Vector2 depthRates = rates(2);
    for (const Vector3& corner : overDepth) {
      const Vector2 texel = Vector2(corner) / corner.z;
      // The true rate times one over w squared. This product changes evenly across the triangle,
      // so its size peaks at a corner, and the greatest w squared then bounds the rate everywhere.
      const Vector2 u = (uRates - texel.x * depthRates) * corner.z;
      const Vector2 v = (vRates - texel.y * depthRates) * corner.z;
      const float sum = std::abs(u.x) + std::abs(u.y) + std::abs(v.x) + std::abs(v.y);
      steepest = std::max(steepest, sum * farthest * farthest);
    }
  }
  return steepest;
}

Cover::Cover(std::span<const ProjectedVertex> corners, const Rect& clip, const Rect& box, Vector2 toPixels)
    : mToPixels(toPixels), mArea(box.width * box.height) {
  const Vector2 pixel = 2.0f / toPixels;
  // Sides that lie on the whole view's edge stay; the others move inwards by 2 scaled units.
  const Vector2 low = glm::mix(clip.min() + pixel, clip.min(), glm::equal(clip.min(), kWholeView.min()));
  const Vector2 high = glm::mix(clip.max() - pixel, clip.max(), glm::equal(clip.max(), kWholeView.max()));
  mClip = Rect::FromCorners(low, high);
  for (size_t corner = 0; corner < 4; ++corner) mCorners[corner] = OnScreen(corners[corner]) * toPixels;
  // One corner's turn stands for all four, which holds only for a convex quad.
  mTurn = Cross(mCorners[1] - mCorners[0], mCorners[2] - mCorners[0]) > 0 ? 1 : -1;
}

bool Cover::Hides(const Rect& box) const {
  if (!(mClip.x <= box.x && mClip.y <= box.y && box.max().x <= mClip.max().x && box.max().y <= mClip.max().y)) {
    return false;
  }
  for (size_t edge = 0; edge < 4; ++edge) {
    const Vector2 from = mCorners[edge];
    const Vector2 along = mCorners[(edge + 1) % 4] - from;
    const float length = glm::length(along);
    for (const Vector2& point : {box.min(), box.max(), Vector2(box.x, box.max().y), Vector2(box.max().x, box.y)}) {
      // The product is the edge's length times the point's distance inside it, so each box corner
      // must lie at least 1 scaled unit within.
      if (mTurn * Cross(along, point * mToPixels - from) < length) return false;
    }
  }
  return true;
}

}  // namespace jorvel
