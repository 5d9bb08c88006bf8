#include "engine/render/damage.h"

#include <cstring>

#include "engine/render/projected_quads.h"
#include "engine/render/quad_opacity.h"
#include "engine/render/texture.h"

namespace jorvel {
namespace {

// How far ahead in either list a mismatch looks for the next pair of quads that agree. A quad added or removed among
// thousands is found at once; beyond this, the quads are taken as changed in pairs.
constexpr size_t kLookAhead = 16;

// A quad hides only what lies a pixel inside its edges (`Cover::Hides`); one more is left for their rounding.
constexpr int kCoverMargin = 2;

int64_t Area(const PixelRect& rect) { return int64_t{rect.width} * rect.height; }

// Where a quad lays its texture: the place of the texture's (0, 0) and the steps of 1 in u and in v, in view
// coordinates. Only for a flat parallelogram that shows a part of its texture without repeating it.
struct Layout {
  Vector2 origin;
  Vector2 u;
  Vector2 v;
};

std::optional<Layout> LayoutOf(std::span<const ProjectedVertex> corners) {
  // Within a float's rounding; a quad that is not such is taken as changed all over.
  constexpr float kFlatness = 1e-4f;
  constexpr float kLeastArea = 1e-12f;
  for (const ProjectedVertex& corner : corners) {
    if (corner.position.w != 1 || glm::any(glm::lessThan(corner.uv, Vector2(-kFlatness))) ||
        glm::any(glm::greaterThan(corner.uv, Vector2(1 + kFlatness)))) {
      return std::nullopt;
    }
  }
  // The affine map that takes the corners' texture coordinates to their places, found from three of them.
  const Vector2 origin(corners[0].position);
  const glm::mat2 uvs(corners[1].uv - corners[0].uv, corners[3].uv - corners[0].uv);
  const glm::mat2 places(Vector2(corners[1].position) - origin, Vector2(corners[3].position) - origin);
  if (!(std::abs(glm::determinant(uvs)) > kLeastArea)) return std::nullopt;
  const glm::mat2 map = places * glm::inverse(uvs);
  const auto place = [&](Vector2 uv) { return origin + map * (uv - corners[0].uv); };
  if (!(glm::distance(place(corners[2].uv), Vector2(corners[2].position)) <= kFlatness)) return std::nullopt;
  return Layout{place({0, 0}), map[0], map[1]};
}

}  // namespace

PaintedList& PaintedList::operator=(const PaintedList& other) {
  if (this == &other) return *this;
  mCopied.assign(other.mVertices.begin(), other.mVertices.end());
  mVertices = mCopied;
  mLooks = other.mLooks;
  mQuadLooks = other.mQuadLooks;
  return *this;
}

void PaintedList::Take(const BatchList& list) {
  mVertices = list.batchedInPlace();
  if (mVertices.size() != list.batchedVertexCount()) {
    mCopied.resize(list.batchedVertexCount());
    list.CopyBatchedVertices(mCopied.data());
    mVertices = mCopied;
  }
  mLooks.clear();
  mQuadLooks.clear();
  for (const BatchList::Batch& batch : list.batches()) {
    Look look{.state = batch.state, .source = batch.state.texture};
    if (batch.state.texture) look.texture = batch.state.texture->revision();
    if (const Material* material = batch.state.material) {
      if (material->mask) look.mask = material->mask->revision();
      look.color = material->color;
      look.amount = material->amount;
    }
    mQuadLooks.insert(mQuadLooks.end(), batch.vertexCount / 4, static_cast<uint32_t>(mLooks.size()));
    mLooks.push_back(look);
  }
}

bool PaintedList::Look::LaysOutLike(const Look& other) const {
  // Textures and materials are told apart by what they hold: an address may be taken again by another. Whether the
  // batch is tinted does not count: a quad that is not opaque white makes both tinted, and one that is paints alike
  // either way, so that one sprite recoloured does not seem to change all that shares its batch.
  const DrawState& a = state;
  const DrawState& b = other.state;
  return a.clip == b.clip && a.shader == b.shader && a.purpose == b.purpose && a.maskInteraction == b.maskInteraction &&
         a.maskDepth == b.maskDepth && (a.material == nullptr) == (b.material == nullptr) && mask == other.mask &&
         color == other.color && amount == other.amount;
}

bool PaintedList::SameCorners(size_t quad, const PaintedList& other, size_t otherQuad) const {
  return std::memcmp(&mVertices[quad * 4], &other.mVertices[otherQuad * 4], 4 * sizeof(ProjectedVertex)) == 0;
}

bool PaintedList::SameQuad(size_t quad, const PaintedList& other, size_t otherQuad) const {
  return SameCorners(quad, other, otherQuad) && mLooks[mQuadLooks[quad]] == other.mLooks[other.mQuadLooks[otherQuad]];
}

std::optional<Rect> PaintedList::ChangedPart(size_t quad, const PaintedList& before, size_t beforeQuad) const {
  const Look& look = mLooks[mQuadLooks[quad]];
  const Look& was = before.mLooks[before.mQuadLooks[beforeQuad]];
  if (!look.source || look.state.sampled() != look.state.texture || !look.LaysOutLike(was) ||
      !SameCorners(quad, before, beforeQuad)) {
    return std::nullopt;
  }
  const std::optional<Rect> changed = look.source->ChangedSince(was.texture);
  if (!changed) return std::nullopt;
  const std::span<const ProjectedVertex> corners = mVertices.subspan(quad * 4, 4);
  const std::optional<Layout> layout = LayoutOf(corners);
  if (!layout) return std::nullopt;
  // The changed part of the texture that the quad shows, carried to its place.
  Vector2 uvMin(1);
  Vector2 uvMax(0);
  for (const ProjectedVertex& corner : corners) {
    uvMin = glm::min(uvMin, corner.uv);
    uvMax = glm::max(uvMax, corner.uv);
  }
  const Rect shown = changed->Intersection(Rect::FromCorners(uvMin, uvMax));
  if (shown.width <= 0 || shown.height <= 0) return Rect();
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const Vector2& uv :
       {shown.min(), shown.max(), Vector2(shown.x, shown.max().y), Vector2(shown.max().x, shown.y)}) {
    const Vector2 at = layout->origin + layout->u * uv.x + layout->v * uv.y;
    min = glm::min(min, at);
    max = glm::max(max, at);
  }
  return Rect::FromCorners(min, max).Intersection(look.state.clip);
}

Rect PaintedList::BoxOf(size_t quad) const {
  const Rect& clip = mLooks[mQuadLooks[quad]].state.clip;
  Vector2 min = clip.max();
  Vector2 max = clip.min();
  for (const ProjectedVertex& vertex : mVertices.subspan(quad * 4, 4)) {
    // A quad with a corner that has no place on the screen, as one that reaches behind the eye, may cover anything
    // that its clip lets through.
    const std::optional<Vector2> onScreen = ScreenPlaceOf(vertex.position);
    if (!onScreen) return clip;
    min = glm::min(min, *onScreen);
    max = glm::max(max, *onScreen);
  }
  return Rect::FromCorners(glm::max(min, clip.min()), glm::min(max, clip.max()));
}

bool PaintedList::Masks(size_t quad) const {
  return mLooks[mQuadLooks[quad]].state.purpose != DrawState::Purpose::Paint;
}

std::optional<Rect> PaintedList::MayHide(size_t quad) const {
  if (!MayPaintOpaquely(mLooks[mQuadLooks[quad]].state, mVertices.subspan(quad * 4, 4))) {
    return std::nullopt;
  }
  return BoxOf(quad);
}

bool PaintedList::Hides(size_t quad, const Rect& box, Vector2 toPixels) const {
  return jorvel::Hides(mLooks[mQuadLooks[quad]].state, mVertices.subspan(quad * 4, 4), box, toPixels);
}

void PaintedList::AddCovers(float leastArea, Vector2 toPixels, std::vector<Rect>& covers) const {
  for (size_t quad = 0; quad < quadCount(); ++quad) {
    // Its box holds whatever it paints opaquely: a quad too small to be a cover is not asked about its pixels, which
    // every frame would ask again of most quads on the screen.
    const Rect reach = BoxOf(quad);
    if (reach.width * reach.height < leastArea) continue;
    const std::optional<Rect> box = OpaqueBox(mLooks[mQuadLooks[quad]].state, mVertices.subspan(quad * 4, 4), toPixels);
    if (box && box->width * box->height >= leastArea) covers.push_back(*box);
  }
}

namespace {

// The nearest pair of quads at or after (i, j) that agree, as the quads to skip in each; none within the look-ahead.
std::optional<std::pair<size_t, size_t>> NextAgreement(const PaintedList& before, size_t i, const PaintedList& after,
                                                       size_t j) {
  for (size_t distance = 1; distance <= 2 * kLookAhead; ++distance) {
    for (size_t skipBefore = 0; skipBefore <= distance; ++skipBefore) {
      const size_t skipAfter = distance - skipBefore;
      if (skipBefore > kLookAhead || skipAfter > kLookAhead) continue;
      if (i + skipBefore < before.quadCount() && j + skipAfter < after.quadCount() &&
          before.SameQuad(i + skipBefore, after, j + skipAfter)) {
        return std::pair(skipBefore, skipAfter);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void ChangeFinder::Find(const PaintedList& before, const PaintedList& after, const PixelRect& viewport,
                        const PixelVisitor& changed, std::optional<size_t> split) {
  mChanges.clear();
  mAlike.clear();
  mFound.clear();
  mUnderSplit.clear();
  mSplitAfter.reset();
  bool spanned = split && *split > before.quadCount();
  // Whether what lies between the quads of the earlier list from `first` up to `end` is under the split; at it, it
  // lies over.
  const auto under = [&](size_t first, size_t end) {
    if (split && first < *split && *split < end) spanned = true;
    return split && first < *split && end <= *split;
  };
  // Quads added at the split lie over it.
  const auto reach = [&](size_t i, size_t j) {
    if (split && i == *split && !mSplitAfter) mSplitAfter = j;
  };
  size_t i = 0;
  size_t j = 0;
  while (i < before.quadCount() && j < after.quadCount()) {
    reach(i, j);
    if (before.SameQuad(i, after, j)) {
      mAlike.push_back(j);
      ++i;
      ++j;
      continue;
    }
    if (const std::optional<Rect> part = after.ChangedPart(j, before, i)) {
      if (part->width > 0 && part->height > 0) {
        if (const PixelRect pixels = PixelsOf(part->min(), part->max(), viewport); !pixels.empty()) {
          mChanges.push_back({pixels, j + 1, j, under(i, i + 1)});
        }
      }
      ++i;
      ++j;
      continue;
    }
    const auto skip = NextAgreement(before, i, after, j).value_or(std::pair<size_t, size_t>(1, 1));
    for (size_t quad = i; quad < i + skip.first; ++quad) {
      Add(before, quad, {.coveredFrom = j, .place = j, .underSplit = under(quad, quad + 1)}, viewport, changed);
    }
    const bool added = under(i, i + skip.first);
    for (size_t quad = j; quad < j + skip.second; ++quad) {
      Add(after, quad, {.coveredFrom = quad + 1, .place = quad, .underSplit = added}, viewport, changed);
    }
    i += skip.first;
    j += skip.second;
  }
  reach(i, j);
  for (; i < before.quadCount(); ++i) {
    reach(i, j);
    Add(before, i, {.coveredFrom = after.quadCount(), .place = j, .underSplit = under(i, i + 1)}, viewport, changed);
  }
  reach(i, j);
  for (; j < after.quadCount(); ++j) Add(after, j, {.coveredFrom = j + 1, .place = j}, viewport, changed);
  if (spanned) mSplitAfter.reset();
  if (mChanges.empty()) return;
  FindCovers(after, viewport);
  for (const Change& change : mChanges) {
    CutHidden(change, after, viewport);
    for (const PixelRect& piece : mPieces) {
      changed(piece);
      mFound.push_back({piece, change.place});
      if (change.underSplit) mUnderSplit.push_back(piece);
    }
  }
}

void ChangeFinder::Add(const PaintedList& list, size_t quad, Change change, const PixelRect& viewport,
                       const PixelVisitor& changed) {
  const Rect box = list.BoxOf(quad);
  change.pixels = PixelsOf(box.min(), box.max(), viewport);
  if (change.pixels.empty()) return;
  if (list.Masks(quad)) {
    changed(change.pixels);
    mFound.push_back({change.pixels, change.place});
    if (change.underSplit) mUnderSplit.push_back(change.pixels);
  } else {
    mChanges.push_back(change);
  }
}

void ChangeFinder::FindCovers(const PaintedList& after, const PixelRect& viewport) {
  // A quad smaller than this hides little, and is not worth the look-up: at 540 x 1080, some 24 x 24 pixels.
  constexpr float kLeastShareOfView = 1.0f / 1024;
  const float leastArea = kLeastShareOfView * kWholeView.width * kWholeView.height;
  mCovers.clear();
  for (const size_t quad : mAlike) {
    const std::optional<Rect> box = after.MayHide(quad);
    if (box && box->width * box->height >= leastArea)
      mCovers.push_back({quad, *box, PixelsInside(*box, viewport, kCoverMargin)});
  }
}

void ChangeFinder::CutHidden(const Change& change, const PaintedList& after, const PixelRect& viewport) {
  const Vector2 toPixels = Vector2(viewport.width, viewport.height) * 0.5f;
  const auto passPixels = static_cast<int64_t>(DamageRects::kRepaintPassShare * static_cast<double>(Area(viewport)));
  mPieces.clear();
  mUncut.assign(1, change.pixels);
  const auto firstCover = std::ranges::lower_bound(mCovers, change.coveredFrom, {}, &OpaqueQuad::quad);
  // Each piece is held against every cover, those before the one that cut it out too: the window's edge drawn before
  // its middle hides the sliver that the middle leaves, though it was not worth cutting out of the whole change.
  while (!mUncut.empty()) {
    const PixelRect piece = mUncut.back();
    mUncut.pop_back();
    bool cut = false;
    for (auto cover = firstCover; cover != mCovers.end() && !cut; ++cover) {
      const PixelRect hidden = piece.Intersection(cover->inside);
      std::array<PixelRect, 4> left;
      const int count = hidden.empty() ? 0 : CutAround(piece, hidden, left);
      if (hidden.empty() || !WorthCutting(piece, hidden, count, passPixels)) continue;
      const Vector2 min = Vector2(hidden.x - viewport.x, hidden.y - viewport.y) / toPixels - 1.0f;
      const Rect box{min.x, min.y, static_cast<float>(hidden.width) / toPixels.x,
                     static_cast<float>(hidden.height) / toPixels.y};
      if (!after.Hides(cover->quad, box, toPixels)) continue;
      cut = true;
      mUncut.insert(mUncut.end(), left.begin(), left.begin() + count);
      // What a quad under the split hides is as it was under the split too.
      if (change.underSplit && (!mSplitAfter || cover->quad >= *mSplitAfter)) mUnderSplit.push_back(hidden);
    }
    if (!cut) mPieces.push_back(piece);
  }
}

bool PaintAlike(const PaintedList& a, const PaintedList& b) {
  if (a.quadCount() != b.quadCount()) return false;
  for (size_t quad = 0; quad < a.quadCount(); ++quad) {
    if (!a.SameQuad(quad, b, quad)) return false;
  }
  return true;
}

int CutAround(const PixelRect& rect, const PixelRect& hole, std::array<PixelRect, 4>& pieces) {
  const PixelRect inner = rect.Intersection(hole);
  if (inner.empty()) {
    pieces[0] = rect;
    return 1;
  }
  int count = 0;
  const auto keep = [&](const PixelRect& piece) {
    if (!piece.empty()) pieces[count++] = piece;
  };
  const int innerTop = inner.y + inner.height;
  const int innerRight = inner.x + inner.width;
  keep({rect.x, rect.y, rect.width, inner.y - rect.y});
  keep({rect.x, innerTop, rect.width, rect.y + rect.height - innerTop});
  keep({rect.x, inner.y, inner.x - rect.x, inner.height});
  keep({innerRight, inner.y, rect.x + rect.width - innerRight, inner.height});
  return count;
}

bool WorthCutting(const PixelRect& rect, const PixelRect& hidden, int pieces, int64_t passPixels) {
  const PixelRect inner = rect.Intersection(hidden);
  return !inner.empty() && Area(inner) > int64_t{pieces - 1} * passPixels;
}

PixelRect PixelsOf(Vector2 min, Vector2 max, const PixelRect& viewport) {
  const Vector2 half = Vector2(viewport.width, viewport.height) * 0.5f;
  const Vector2Int low = Vector2Int(glm::floor((min + 1.0f) * half)) - kSparePixels;
  const Vector2Int high = Vector2Int(glm::ceil((max + 1.0f) * half)) + kSparePixels;
  const PixelRect box{viewport.x + low.x, viewport.y + low.y, high.x - low.x, high.y - low.y};
  return box.Intersection(viewport);
}

PixelRect PixelsInside(const Rect& box, const PixelRect& viewport, int margin) {
  const Vector2 half = Vector2(viewport.width, viewport.height) * 0.5f;
  const ViewEdges edges = AtTheViewsEdges(box);
  const Vector2Int low = glm::mix(Vector2Int(glm::ceil((box.min() + 1.0f) * half)) + margin, Vector2Int(0), edges.low);
  const Vector2Int high = glm::mix(Vector2Int(glm::floor((box.max() + 1.0f) * half)) - margin,
                                   Vector2Int(viewport.width, viewport.height), edges.high);
  const PixelRect inside{viewport.x + low.x, viewport.y + low.y, high.x - low.x, high.y - low.y};
  return inside.empty() ? PixelRect{} : inside.Intersection(viewport);
}

DamageRects DamageRects::ForRepaints(Vector2Int size) {
  return DamageRects(static_cast<int64_t>(kRepaintPassShare * size.x * size.y));
}

void DamageRects::Add(const PixelRect& rect) {
  if (rect.empty()) return;
  if (mWhole && rect.Intersection(*mWhole) != rect && !rect.Intersection(*mWhole).empty()) {
    // What reaches into the part kept whole joins what lies there, and the rest is added apart: below it, above it,
    // and beside it.
    Add(rect.Intersection(*mWhole));
    std::array<PixelRect, 4> pieces;
    const int count = CutAround(rect, *mWhole, pieces);
    for (int piece = 0; piece < count; ++piece) Add(pieces[piece]);
    return;
  }
  Join(rect);
  while (mRects.size() > kMost) {
    size_t first = 0;
    size_t second = 1;
    // Two that keep the part whole come first, whatever they add.
    std::pair<bool, int64_t> leastAdded(true, std::numeric_limits<int64_t>::max());
    for (size_t i = 0; i < mRects.size(); ++i) {
      for (size_t j = i + 1; j < mRects.size(); ++j) {
        const std::pair added(Breaks(mRects[i], mRects[j]),
                              Area(mRects[i].Union(mRects[j])) - Area(mRects[i]) - Area(mRects[j]));
        if (added < leastAdded) {
          leastAdded = added;
          first = i;
          second = j;
        }
      }
    }
    const PixelRect both = mRects[first].Union(mRects[second]);
    mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(second));
    mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(first));
    Join(both);
  }
}

bool DamageRects::Breaks(const PixelRect& a, const PixelRect& b) const {
  if (!mWhole) return false;
  const auto inside = [&](const PixelRect& rect) { return mWhole->Intersection(rect) == rect; };
  const PixelRect both = a.Union(b);
  // One that holds the other costs nothing more.
  return (inside(a) || inside(b)) && !inside(both) && both != a && both != b;
}

void DamageRects::Join(PixelRect rect) {
  for (size_t i = 0; i < mRects.size();) {
    const PixelRect both = mRects[i].Union(rect);
    if (Area(both) > Area(mRects[i]) + Area(rect) + mPassPixels || Breaks(mRects[i], rect)) {
      ++i;
      continue;
    }
    rect = both;
    mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  mRects.push_back(rect);
}

bool DamageRects::CostAsMuchAs(const PixelRect& whole) const {
  return area() + (static_cast<int64_t>(mRects.size()) - 1) * mPassPixels >= Area(whole);
}

int64_t DamageRects::area() const {
  int64_t sum = 0;
  for (const PixelRect& rect : mRects) sum += Area(rect);
  return sum;
}

}  // namespace jorvel
