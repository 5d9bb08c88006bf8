#include "engine/render/damage.h"

#include <cstring>

#include "engine/render/gl/gpu.h"

namespace jorvel {
namespace {

// How far ahead in either list a mismatch looks for the next pair of quads that agree. A quad added or removed among
// thousands is found at once; beyond this, the quads are taken as changed in pairs.
constexpr size_t kLookAhead = 16;

// The pixels of a box reach a little past it where its edges fall between pixels.
constexpr int kSparePixels = 1;

int64_t Area(const PixelRect& rect) { return int64_t{rect.width} * rect.height; }

}  // namespace

void PaintedList::Take(const BatchList& list) {
  mVertices.resize(list.batchedVertexCount());
  list.CopyBatchedVertices(mVertices.data());
  mLooks.clear();
  mQuadLooks.clear();
  Gpu& gpu = Gpu::Get();
  for (const BatchList::Batch& batch : list.batches()) {
    Look look{.state = batch.state, .tinted = batch.tinted};
    if (batch.state.texture) look.texture = gpu.RevisionOf(*batch.state.texture);
    if (const Material* material = batch.state.material) {
      if (material->mask) look.mask = gpu.RevisionOf(*material->mask);
      look.color = material->color;
      look.amount = material->amount;
    }
    mQuadLooks.insert(mQuadLooks.end(), batch.vertexCount / 4, static_cast<uint32_t>(mLooks.size()));
    mLooks.push_back(look);
  }
}

bool PaintedList::Look::operator==(const Look& other) const {
  // Textures and materials are told apart by what they hold: an address may be taken again by another.
  const DrawState& a = state;
  const DrawState& b = other.state;
  return a.clip == b.clip && a.shader == b.shader && a.purpose == b.purpose && a.maskInteraction == b.maskInteraction &&
         a.maskDepth == b.maskDepth && (a.material == nullptr) == (b.material == nullptr) && texture == other.texture &&
         mask == other.mask && color == other.color && amount == other.amount && tinted == other.tinted;
}

bool PaintedList::SameQuad(size_t quad, const PaintedList& other, size_t otherQuad) const {
  return std::memcmp(&mVertices[quad * 4], &other.mVertices[otherQuad * 4], 4 * sizeof(ProjectedVertex)) == 0 &&
         mLooks[mQuadLooks[quad]] == other.mLooks[other.mQuadLooks[otherQuad]];
}

void PaintedList::VisitQuads(size_t first, size_t count, const ViewBoxVisitor& visit) const {
  for (size_t quad = first; quad < first + count; ++quad) {
    const Rect& clip = mLooks[mQuadLooks[quad]].state.clip;
    Vector2 min = clip.max();
    Vector2 max = clip.min();
    bool behind = false;
    for (const ProjectedVertex& vertex : std::span(mVertices).subspan(quad * 4, 4)) {
      behind |= !(vertex.position.w > 0);
      const Vector2 onScreen = Vector2(vertex.position) / vertex.position.w;
      min = glm::min(min, onScreen);
      max = glm::max(max, onScreen);
    }
    // A quad that reaches behind the eye may cover anything that its clip lets through.
    if (behind) {
      min = clip.min();
      max = clip.max();
    }
    visit(glm::max(min, clip.min()), glm::min(max, clip.max()));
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

void FindChanges(const PaintedList& before, const PaintedList& after, const ViewBoxVisitor& changed) {
  size_t i = 0;
  size_t j = 0;
  while (i < before.quadCount() && j < after.quadCount()) {
    if (before.SameQuad(i, after, j)) {
      ++i;
      ++j;
      continue;
    }
    const auto skip = NextAgreement(before, i, after, j).value_or(std::pair<size_t, size_t>(1, 1));
    before.VisitQuads(i, skip.first, changed);
    after.VisitQuads(j, skip.second, changed);
    i += skip.first;
    j += skip.second;
  }
  before.VisitQuads(i, before.quadCount() - i, changed);
  after.VisitQuads(j, after.quadCount() - j, changed);
}

bool PaintAlike(const PaintedList& a, const PaintedList& b) {
  if (a.quadCount() != b.quadCount()) return false;
  for (size_t quad = 0; quad < a.quadCount(); ++quad) {
    if (!a.SameQuad(quad, b, quad)) return false;
  }
  return true;
}

PixelRect PixelsOf(Vector2 min, Vector2 max, const PixelRect& viewport) {
  const Vector2 half = Vector2(viewport.width, viewport.height) * 0.5f;
  const Vector2Int low = Vector2Int(glm::floor((min + 1.0f) * half)) - kSparePixels;
  const Vector2Int high = Vector2Int(glm::ceil((max + 1.0f) * half)) + kSparePixels;
  const PixelRect box{viewport.x + low.x, viewport.y + low.y, high.x - low.x, high.y - low.y};
  return box.Intersection(viewport);
}

void DamageRects::Add(const PixelRect& rect) {
  if (rect.empty()) return;
  PixelRect grown = rect;
  for (size_t i = 0; i < mRects.size();) {
    if (mRects[i].Intersection(grown).empty()) {
      ++i;
      continue;
    }
    grown = grown.Union(mRects[i]);
    mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  mRects.push_back(grown);
  if (mRects.size() <= kMost) return;
  size_t keep = 0;
  size_t merged = 1;
  int64_t leastWaste = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < mRects.size(); ++i) {
    for (size_t j = i + 1; j < mRects.size(); ++j) {
      const int64_t waste = Area(mRects[i].Union(mRects[j])) - Area(mRects[i]) - Area(mRects[j]);
      if (waste < leastWaste) {
        leastWaste = waste;
        keep = i;
        merged = j;
      }
    }
  }
  mRects[keep] = mRects[keep].Union(mRects[merged]);
  mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(merged));
}

int64_t DamageRects::area() const {
  int64_t sum = 0;
  for (const PixelRect& rect : mRects) sum += Area(rect);
  return sum;
}

}  // namespace jorvel
