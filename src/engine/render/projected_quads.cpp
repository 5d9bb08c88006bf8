/*
 * Works out where projected quads fall on the screen, what part of a texture they show and which
 * boxes they cover. Positions are in view coordinates, from -1 to 1, until `toPixels` scales them
 * to pixels. A corner that has no place on the screen gives none, false or an infinite step, so
 * that callers fall back on the costlier way. `Cover` tests a box against one convex quad, while
 * `CoverMask` gathers upright quads as bits, and so finds what only several of them hide together.
 * The mask takes its size from `Reset`, which has to come before `Add` and `Hides`.
 */
#include "engine/render/projected_quads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jorvel {
namespace {

// Twice the signed area of the triangle that both span: positive where `b` lies anticlockwise of
// `a`, zero where they are parallel.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Where a corner that GL draws where it falls (`LiesWhereDrawn`) lies on the screen.
Vector2 OnScreen(const ProjectedVertex& corner) { return *ScreenPlaceOf(corner.position); }

// The part of a clip in view coordinates where a pixel is surely painted.
Rect InnerClip(const Rect& clip, Vector2 toPixels) { return InsideButAtTheViewsEdges(clip, kClipMargin / toPixels); }

// The bits of a row of 64-bit words from `first` to `end`, a word at a time.
template <typename Each>
void ForWordsOf(int first, int end, Each each) {
  constexpr int kBits = 64;
  // From 60 to 70, word 0 gets its bits 60 to 63 and word 1 its bits 0 to 5. `each` returns false
  // to end the walk early.
  for (int word = first / kBits; word * kBits < end; ++word) {
    const int from = std::max(first - word * kBits, 0);
    const int to = std::min(end - word * kBits, kBits);
    // Shifting a 64-bit value by 64 is undefined, so a word filled to its end gets its mask apart.
    const uint64_t high = to == kBits ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
    if (!each(static_cast<size_t>(word), high & ~((uint64_t{1} << from) - 1))) return;
  }
}

}  // namespace

[[gnu::noinline]] std::optional<Vector2> DividedByW(const Vector4& point) {
  // Asked in the positive and then negated, so that a NaN fails too.
  if (!(point.w >= kLeastDrawnW && point.w <= std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  const Vector2 place = Vector2(point) / point.w;
  // A large coordinate over a small `w` can still overflow.
  if (!(std::isfinite(place.x) && std::isfinite(place.y))) return std::nullopt;
  return place;
}

ViewEdges AtTheViewsEdges(const Rect& box) {
  return {glm::lessThanEqual(box.min(), kWholeView.min()), glm::greaterThanEqual(box.max(), kWholeView.max())};
}

Rect InsideButAtTheViewsEdges(const Rect& box, Vector2 margin) {
  // Nothing is painted beyond the view, so an edge at or past it needs no margin. `mix` with a
  // bool vector picks its second value where the bool is true, for each axis alone.
  const ViewEdges edges = AtTheViewsEdges(box);
  return Rect::FromCorners(glm::mix(box.min() + margin, box.min(), edges.low),
                           glm::mix(box.max() - margin, box.max(), edges.high));
}

PixelRect ScissorOf(const Rect& clip, const PixelRect& viewport) {
  const Vector2 half = Vector2(viewport.width, viewport.height) / 2.0f;
  // Beyond the view it lets nothing more through, and far beyond it the pixels would not fit an int.
  const auto inView = [](Vector2 edge) { return glm::clamp(edge, kWholeView.min(), kWholeView.max()); };
  // In a viewport 200 wide, a clip from -0.5 to 0.5 goes from pixel 50 to pixel 150.
  const Vector2Int min = glm::round((inView(clip.min()) + 1.0f) * half);
  const Vector2Int max = glm::round((inView(clip.max()) + 1.0f) * half);
  // A clip turned inside out becomes an empty scissor, as GL refuses a negative size.
  return {viewport.x + min.x, viewport.y + min.y, std::max(max.x - min.x, 0), std::max(max.y - min.y, 0)};
}

bool IsConvex(std::span<const ProjectedVertex> corners) {
  // Has to come first, since `OnScreen` takes the place without asking whether there is one.
  if (!std::ranges::all_of(corners, LiesWhereDrawn)) return false;
  float turns[4];
  for (size_t corner = 0; corner < 4; ++corner) {
    const Vector2 at = OnScreen(corners[corner]);
    // The turn from this corner by the next to the one after. A quad that crosses itself has turns
    // of both signs, and one with three corners in a line has a zero, so neither passes below.
    turns[corner] = Cross(OnScreen(corners[(corner + 1) % 4]) - at, OnScreen(corners[(corner + 2) % 4]) - at);
  }
  return std::ranges::all_of(turns, [](float turn) { return turn > 0; }) ||
         std::ranges::all_of(turns, [](float turn) { return turn < 0; });
}

std::optional<Rect> SquareBoxOf(std::span<const ProjectedVertex> corners) {
  // From the corners themselves: a box's far edge, its corner plus its size, may be a rounding away from them.
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const ProjectedVertex& corner : corners) {
    if (!LiesWhereDrawn(corner)) return std::nullopt;
    min = glm::min(min, OnScreen(corner));
    max = glm::max(max, OnScreen(corner));
  }
  // The extremes are known only after all corners were seen, hence a second pass. The comparison
  // is exact: a quad turned by the least angle has no such box.
  for (const ProjectedVertex& corner : corners) {
    const Vector2 place = OnScreen(corner);
    if ((place.x != min.x && place.x != max.x) || (place.y != min.y && place.y != max.y)) return std::nullopt;
  }
  return Rect::FromCorners(min, max);
}

// Looks at the state and the corners alone; the alpha of the texture is for the caller to judge.
// The count is tested before `IsConvex`, which reads four corners.
bool MayPaintOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners) {
  // An additive quad has no alpha at all.
  return state.shader == Shader::Default && state.purpose == DrawState::Purpose::Paint &&
         state.maskInteraction == MaskInteraction::None && state.maskDepth == 0 && corners.size() == 4 &&
         std::ranges::all_of(corners, [](const ProjectedVertex& corner) { return corner.color.a == 255; }) &&
         IsConvex(corners);
}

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
      const std::optional<Vector2> place = ScreenPlaceOf(corner.position);
      if (!place) return std::nullopt;
      places[at] = *place;
      overDepth[at] = Vector3(corner.uv, 1) / corner.position.w;
    }
    const glm::mat2 edges(places[1] - places[0], places[2] - places[0]);
    // A triangle without area shows nothing.
    if (!(std::abs(glm::determinant(edges)) > kLeastArea)) continue;
    // The columns of `edges` are two sides of the triangle, so the inverse turns an offset from
    // its first corner into the weights of the other two.
    const glm::mat2 toWeights = glm::inverse(edges);
    // Texture coordinates are a quotient of two even changes, so while the divisor stays positive
    // their extremes over the box lie at its corners. Both triangles are extended over the whole
    // box, which can make the part larger than what shows, but not smaller.
    for (const Vector2& point : {box.min(), box.max(), Vector2(box.x, box.max().y), Vector2(box.max().x, box.y)}) {
      const Vector2 weights = toWeights * (point - places[0]);
      const Vector3 value =
          overDepth[0] + weights.x * (overDepth[1] - overDepth[0]) + weights.y * (overDepth[2] - overDepth[0]);
      // One over depth reaches zero at the triangle's horizon, beyond which the quotient means
      // nothing.
      if (!(value.z > 0)) return std::nullopt;
      min = glm::min(min, Vector2(value) / value.z);
      max = glm::max(max, Vector2(value) / value.z);
    }
  }
  // Both triangles were without area, and the limits still stand as they began.
  if (!(min.x <= max.x && min.y <= max.y)) return std::nullopt;
  return Rect::FromCorners(min, max);
}

// An upper bound of the texels passed from one pixel to the next, along a row or a column. 100
// texels over 50 pixels, seen flat, give 2.
float SteepestStep(std::span<const ProjectedVertex> corners, Vector2 textureSize, Vector2 toPixels) {
  constexpr float kLeastArea = 1e-6f;
  float steepest = 0;
  for (const std::array<size_t, 3> triangle : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
    std::array<Vector2, 3> places;
    std::array<Vector3, 3> overDepth;
    float farthest = 0;
    for (size_t at = 0; at < 3; ++at) {
      const ProjectedVertex& corner = corners[triangle[at]];
      const std::optional<Vector2> place = ScreenPlaceOf(corner.position);
      if (!place) return std::numeric_limits<float>::infinity();
      places[at] = *place * toPixels;
      overDepth[at] = Vector3(corner.uv * textureSize, 1) / corner.position.w;
      farthest = std::max(farthest, corner.position.w);
    }
    const glm::mat2 edges(places[1] - places[0], places[2] - places[0]);
    // A triangle without area draws nothing.
    if (!(std::abs(glm::determinant(edges)) > kLeastArea)) continue;
    // The difference along each side is that side times the gradient; solving the two equations
    // gives the change per pixel in x and y.
    const glm::mat2 toRates = glm::inverse(glm::transpose(edges));
    const auto rates = [&](int value) {
      return toRates * Vector2(overDepth[1][value] - overDepth[0][value], overDepth[2][value] - overDepth[0][value]);
    };
    const Vector2 uRates = rates(0);
    const Vector2 vRates = rates(1);
    const Vector2 depthRates = rates(2);
    for (const Vector3& corner : overDepth) {
      const Vector2 texel = Vector2(corner) / corner.z;
      // By the quotient rule the true rate is this over the square of `corner.z`. This numerator
      // changes evenly across the triangle, so its greatest length is at a corner; multiplying by
      // the square of the farthest `w` then bounds the rate everywhere between.
      const Vector2 u = (uRates - texel.x * depthRates) * corner.z;
      const Vector2 v = (vRates - texel.y * depthRates) * corner.z;
      // Along a row, then along a column.
      const float longer = std::max(u.x * u.x + v.x * v.x, u.y * u.y + v.y * v.y);
      steepest = std::max(steepest, std::sqrt(longer) * farthest * farthest);
    }
  }
  return steepest;
}

Cover::Cover(std::span<const ProjectedVertex> corners, const Rect& clip, const Rect& box, Vector2 toPixels)
    : mClip(InnerClip(clip, toPixels)), mToPixels(toPixels), mArea(box.width * box.height) {
  // Scaled but not moved: the origin stays in the middle of the view, as it does for the points
  // that `Inside` compares with these.
  for (size_t corner = 0; corner < 4; ++corner) mCorners[corner] = OnScreen(corners[corner]) * toPixels;
  // For a convex quad the first three corners tell which way all of it turns.
  mTurn = Cross(mCorners[1] - mCorners[0], mCorners[2] - mCorners[0]) > 0 ? 1 : -1;
}

bool Cover::Hides(const Rect& box) const {
  // A triangle's edge may leave the pixels along it to what is under them.
  constexpr float kEdgeMargin = 1;
  return Inside(box, kEdgeMargin);
}

bool Cover::PaintsCentres(const Rect& centres) const {
  // Less than in `Hides`, because GL paints a pixel by its centre, and these boxes span centres
  // rather than whole pixels.
  constexpr float kBeyondTheGrid = 0.25f;
  return Inside(centres, kBeyondTheGrid);
}

bool Cover::Inside(const Rect& box, float pixels) const {
  if (!(mClip.x <= box.x && mClip.y <= box.y && box.max().x <= mClip.max().x && box.max().y <= mClip.max().y)) {
    return false;
  }
  // The quad is convex, so a box with all four corners inside lies inside altogether.
  for (size_t edge = 0; edge < 4; ++edge) {
    const Vector2 from = mCorners[edge];
    const Vector2 along = mCorners[(edge + 1) % 4] - from;
    const float length = glm::length(along);
    for (const Vector2& point : {box.min(), box.max(), Vector2(box.x, box.max().y), Vector2(box.max().x, box.y)}) {
      // The cross product is the distance from the edge times its length, so no division is
      // needed. For an edge from (0, 0) to (10, 0) and the point (4, 3) it is 30, which is 3
      // pixels inside.
      if (mTurn * Cross(along, point * mToPixels - from) < pixels * length) return false;
    }
  }
  return true;
}

void CoverMask::Reset(Vector2Int size) {
  if (size != mSize) {
    mSize = size;
    mWordsARow = (size.x + kWordBits - 1) / kWordBits;
    mBits.assign(static_cast<size_t>(mWordsARow) * size.y, 0);
  } else if (mTakenRows.first < mTakenRows.end) {
    // Bits are set only in the taken rows, so clearing those is enough.
    std::fill(mBits.begin() + static_cast<std::ptrdiff_t>(mTakenRows.first) * mWordsARow,
              mBits.begin() + static_cast<std::ptrdiff_t>(mTakenRows.end) * mWordsARow, 0);
  }
  mTakenRows = {};
}

CoverMask::Span CoverMask::Inside(float low, float high, int count) {
  // The renderer rounds a corner to a 256th of a pixel.
  constexpr float kRounding = 1.0f / 64;
  // Pixel `i` has its centre at `i` + 0.5. From 2 to 5 the pixels 2, 3 and 4 are inside; from 2.5
  // on, pixel 2 is left out, as rounding could move the edge past its centre.
  const float first = std::ceil(low + kRounding - 0.5f);
  const float end = std::floor(high - kRounding - 0.5f) + 1;
  // Clamped while still a float, since converting one that does not fit an int is undefined.
  return {static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(count))),
          static_cast<int>(std::clamp(end, 0.0f, static_cast<float>(count)))};
}

void CoverMask::Add(std::span<const ProjectedVertex> corners, const Rect& clip, Vector2 toPixels) {
  const std::optional<Rect> box = SquareBoxOf(corners);
  // Any other shape is left out: the mask may miss something covered, which costs only drawing.
  if (!box) return;
  const Rect inClip = box->Intersection(InnerClip(clip, toPixels));
  const Vector2 low = (inClip.min() + 1.0f) * toPixels;
  const Vector2 high = (inClip.max() + 1.0f) * toPixels;
  const Span columns = Inside(low.x, high.x, mSize.x);
  const Span rows = Inside(low.y, high.y, mSize.y);
  // Returns before the taken rows are widened by a quad that covers no pixel.
  if (columns.first >= columns.end || rows.first >= rows.end) return;
  for (int row = rows.first; row < rows.end; ++row) {
    uint64_t* words = mBits.data() + static_cast<size_t>(row) * mWordsARow;
    ForWordsOf(columns.first, columns.end, [&](size_t word, uint64_t bits) { return (words[word] |= bits, true); });
  }
  const bool none = mTakenRows.first >= mTakenRows.end;
  mTakenRows = {none ? rows.first : std::min(mTakenRows.first, rows.first),
                none ? rows.end : std::max(mTakenRows.end, rows.end)};
}

bool CoverMask::Hides(const Rect& box, Vector2 toPixels) const {
  if (mTakenRows.first >= mTakenRows.end) return false;
  // Every pixel that the box reaches, and those to spare each way.
  const Vector2 low = glm::floor((box.min() + 1.0f) * toPixels) - static_cast<float>(kSparePixels);
  const Vector2 high = glm::ceil((box.max() + 1.0f) * toPixels) + static_cast<float>(kSparePixels);
  const int firstColumn = std::max(static_cast<int>(low.x), 0);
  const int endColumn = std::min(static_cast<int>(high.x), mSize.x);
  const int firstRow = std::max(static_cast<int>(low.y), 0);
  const int endRow = std::min(static_cast<int>(high.y), mSize.y);
  // A box wholly outside the mask is not called hidden; of one partly outside, only the part
  // within is tested.
  if (firstColumn >= endColumn || firstRow >= endRow) return false;
  // A row that was never added to has no bits, so the words need not be read.
  if (firstRow < mTakenRows.first || endRow > mTakenRows.end) return false;
  for (int row = firstRow; row < endRow; ++row) {
    const uint64_t* words = mBits.data() + static_cast<size_t>(row) * mWordsARow;
    bool taken = true;
    // The assignment is also the answer to the walk, which ends at the first word with a pixel
    // uncovered.
    ForWordsOf(firstColumn, endColumn,
               [&](size_t word, uint64_t bits) { return taken = (words[word] & bits) == bits; });
    if (!taken) return false;
  }
  return true;
}

}  // namespace jorvel
