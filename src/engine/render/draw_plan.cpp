#include "engine/render/draw_plan.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <ranges>

#include "engine/render/quad_opacity.h"
#include "engine/render/texture.h"

namespace jorvel {
namespace {

// Opaque quads at least this share of the view hide what was drawn under them before; the largest few are kept.
constexpr float kLeastCoverShare = 1.0f / 64;
constexpr size_t kMostCovers = 8;
// Smaller opaque quads hide what lies under them together, such as a board's tiles, down to this many pixels: fewer
// would seldom hide enough to pay for asking whether they are opaque.
constexpr float kLeastMaskedPixels = 1024;
// A draw costs Mesa's software renderer, on the thread that asks for it, about as much as choosing a mipmap for this
// many pixels costs its drawing threads.
constexpr float kPixelsADrawCosts = 16384;

// The pixels of `area`, with those to spare each way, in view coordinates of `viewport`.
BatchList::Box ViewBoxOf(const PixelRect& area, const PixelRect& viewport) {
  const Vector2 origin(viewport.x, viewport.y);
  const Vector2 toView = 2.0f / Vector2(viewport.width, viewport.height);
  return {(Vector2(area.x - kSparePixels, area.y - kSparePixels) - origin) * toView - 1.0f,
          (Vector2(area.x + area.width + kSparePixels, area.y + area.height + kSparePixels) - origin) * toView - 1.0f};
}

bool Overlap(const BatchList::Box& a, const BatchList::Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Reaches(const BatchList& list, size_t batch, const BatchList::Box& area) {
  const BatchList::Batch& its = list.batches()[batch];
  return Overlap({its.min, its.max}, area) &&
         std::ranges::any_of(list.BoxesOf(batch), [&](const BatchList::Box& box) { return Overlap(box, area); });
}

}  // namespace

bool HeedsStencil(const DrawState& state) {
  return state.purpose != DrawState::Purpose::Paint || state.maskDepth > 0 ||
         state.maskInteraction != MaskInteraction::None;
}

void DrawPlan::Make(const Asked& asked, PixelAsking& asking) {
  const BatchList& list = asked.list;
  const PixelRect& viewport = asked.viewport;
  mCounts = {};
  mRuns.clear();
  mSent = {};
  if (list.batches().empty()) {
    mCounts.cleared = asked.clear;
    return;
  }
  // Under a limit, what lies wholly outside it is not given to the GPU at all, which would otherwise transform it
  // only to cut it away.
  const std::optional<BatchList::Box> limit =
      asked.limit ? std::optional(ViewBoxOf(*asked.limit, viewport)) : std::nullopt;
  // The list's own vertices where they lie in order already, as a frame of sprites' do; a copy only otherwise.
  mSent = list.batchedInPlace();
  if (mSent.size() != list.batchedVertexCount()) {
    mVertices.resize(list.batchedVertexCount());
    list.CopyBatchedVertices(mVertices.data());
    mSent = mVertices;
  }
  if (LeaveOutHidden(asked, asking, mSent, limit)) mSent = mVertices;
  mCounts.cleared = asked.clear && !(limit && mLimitHidden);

  const auto isDrawn = [&](size_t index) {
    return mDrawn[index].quads > 0 && (!limit || Reaches(list, index, *limit));
  };
  // Under a limit that no mask reaches, nor anything drawn through one, nothing writes or reads the stencil there. The
  // software renderer clears a part of it by drawing a quad over the part, in every repainted rectangle.
  const auto heedsStencil = [&](size_t index) { return isDrawn(index) && HeedsStencil(list.batches()[index].state); };
  mCounts.clearedStencil =
      list.usesStencil() && std::ranges::any_of(std::views::iota(size_t{0}, list.batches().size()), heedsStencil);
  for (size_t index = 0; index < list.batches().size(); ++index) {
    const DrawState& state = list.batches()[index].state;
    const DrawnBatch& drawn = mDrawn[index];
    // A camera may see the very picture that it draws into; GL cannot read and write it at once.
    if (!isDrawn(index) || (state.sampled() && state.sampled() == asked.target)) continue;
    // Over an opaque pixel, blending gives what is painted, and the software renderer is spared reading what lies
    // beneath; it also drops what it had yet to draw under a tile that such a quad covers whole.
    Run run{.batch = static_cast<uint32_t>(index), .blended = !drawn.opaque};
    // A picture with mipmaps is sampled as its quads need, in runs.
    const bool mipmaps = state.sampled() && state.sampled()->sampling().mipmaps;
    const uint32_t end = drawn.firstQuad + drawn.quads;
    for (uint32_t first = drawn.firstQuad; first < end;) {
      uint32_t last = end;
      if (mipmaps) {
        const SampledRun sampled = RunFrom(drawn.firstQuad, first, end);
        last = sampled.end;
        run.mipmaps = !sampled.wholeOnly;
        mCounts.mipmappedQuads += std::count(mWholeOnly.begin() + first, mWholeOnly.begin() + last, false);
      }
      run.firstQuad = first;
      run.quads = last - first;
      mRuns.push_back(run);
      first = last;
    }
    mCounts.drawnQuads += drawn.quads;
    mCounts.unblendedBatches += drawn.opaque;
  }
  mCounts.draws = mRuns.size();
}

void DrawPlan::MakeWhole(const BatchList& list) {
  mCounts = {};
  mRuns.clear();
  mSent = list.batchedInPlace();
  if (mSent.size() != list.batchedVertexCount()) {
    mVertices.resize(list.batchedVertexCount());
    list.CopyBatchedVertices(mVertices.data());
    mSent = mVertices;
  }
  mCounts.clearedStencil = list.usesStencil();
  uint32_t firstQuad = 0;
  for (size_t index = 0; index < list.batches().size(); ++index) {
    const BatchList::Batch& batch = list.batches()[index];
    const Texture* sampled = batch.state.sampled();
    const bool mipmaps = sampled && sampled->sampling().mipmaps;
    mRuns.push_back({.batch = static_cast<uint32_t>(index),
                     .firstQuad = firstQuad,
                     .quads = batch.vertexCount / 4,
                     .mipmaps = mipmaps});
    firstQuad += batch.vertexCount / 4;
    mCounts.drawnQuads += batch.vertexCount / 4;
    mCounts.mipmappedQuads += mipmaps ? batch.vertexCount / 4 : 0;
  }
  mCounts.draws = mRuns.size();
}

bool DrawPlan::LeaveOutHidden(const Asked& asked, PixelAsking& asking, std::span<const ProjectedVertex> vertices,
                              const std::optional<BatchList::Box>& limit) {
  const BatchList& list = asked.list;
  const PixelRect& viewport = asked.viewport;
  const QuadRange range = asked.range;
  const std::span<const BatchList::Batch> batches = list.batches();
  mDrawn.resize(batches.size());
  uint32_t firstQuad = 0;
  for (size_t index = 0; index < batches.size(); ++index) {
    mDrawn[index] = {.firstQuad = firstQuad, .quads = batches[index].vertexCount / 4};
    firstQuad += mDrawn[index].quads;
  }
  mHidden.assign(firstQuad, false);
  mWholeOnly.assign(firstQuad, false);
  mQuadPixels.resize(firstQuad);
  std::array<Cover, kMostCovers> covers;
  size_t coverCount = 0;
  const Vector2 toPixels = Vector2(viewport.width, viewport.height) * 0.5f;
  const float leastCover = kLeastCoverShare * kWholeView.width * kWholeView.height;
  const float leastMasked = kLeastMaskedPixels / (toPixels.x * toPixels.y);
  mCoverMask.Reset({viewport.width, viewport.height});
  uint32_t outside = 0;
  uint32_t hidden = 0;
  for (size_t index = batches.size(); index-- > 0;) {
    DrawnBatch& drawn = mDrawn[index];
    const DrawState& state = batches[index].state;
    const bool paints = state.purpose == DrawState::Purpose::Paint;
    // A batch that reads its own target is not drawn, nor one outside the limit, and such hide nothing. The texture is
    // sent to the GPU only for a batch that is drawn, and only when its pixels are asked about.
    const bool drawnAtAll =
        paints && !(state.sampled() && state.sampled() == asked.target) && (!limit || Reaches(list, index, *limit));
    const Texture* sampled = state.sampled();
    const bool mipmaps = sampled && sampled->sampling().mipmaps;
    // The texture is sent before its pixels are asked about, which finds its opaque squares from what it sends.
    bool sent = false;
    // A field of sprites shows one part of its picture again and again: a part that is not opaque even read from the
    // picture alone is not opaque from its mipmaps either, and is asked about once a batch.
    std::optional<Rect> clearPart;
    const auto paintsOpaquely = [&](std::span<const ProjectedVertex> corners, bool noMipmap) {
      if (!sent && state.texture && state.shader == Shader::Default) {
        asking.BeforeAsking(*state.texture);
        sent = true;
      }
      if (!sent) return state.texture == nullptr && PaintsOpaquely(state, corners, noMipmap);
      if (!MayPaintOpaquely(state, corners)) return false;
      const Rect part = PartSampled(corners);
      if (part == clearPart) return false;
      if (PaintsOpaquely(state, corners, noMipmap)) return true;
      if (!state.texture->IsOpaque(part, true)) clearPart = part;
      return false;
    };
    drawn.opaque = drawnAtAll;
    for (uint32_t quad = drawn.firstQuad + drawn.quads; quad-- > drawn.firstQuad;) {
      if (quad < range.first || quad >= range.end) {
        mHidden[quad] = true;
        ++outside;
        continue;
      }
      const std::span<const ProjectedVertex> corners = vertices.subspan(size_t{quad} * 4, 4);
      const std::optional<Rect> box = ScreenBoxOf(corners, state.clip);
      // Of a batch that reaches the limit, a quad that lies outside it would be transformed only to be cut away.
      if (limit && box && !Overlap({box->min(), box->max()}, *limit)) {
        mHidden[quad] = true;
        ++outside;
        continue;
      }
      const auto hides = [&](const Cover& cover) { return cover.Hides(*box); };
      if (paints && box &&
          (std::any_of(covers.begin(), covers.begin() + coverCount, hides) || mCoverMask.Hides(*box, toPixels))) {
        mHidden[quad] = true;
        ++hidden;
        continue;
      }
      // From the quad alone, whatever else is left out, so that a part is sampled as a whole repaint samples it. Drawn
      // from the picture itself, such a quad spares Mesa's software renderer choosing a mipmap for every pixel, which
      // costs a busy board a sixth of its frame, and a repaint of the city a third of each layer's pixel.
      if (mipmaps) {
        mWholeOnly[quad] = SamplesNoMipmap(state, corners, toPixels);
        mQuadPixels[quad] = box ? box->width * box->height * toPixels.x * toPixels.y : kPixelsADrawCosts;
      }
      const bool mayCover = box && box->width > 0 && box->height > 0 && box->width * box->height >= leastCover;
      const bool mayMask = !mayCover && box && box->width * box->height >= leastMasked;
      const bool opaque =
          drawnAtAll && (drawn.opaque || mayCover || mayMask) && paintsOpaquely(corners, !mipmaps || mWholeOnly[quad]);
      drawn.opaque &= opaque;
      if (opaque && mayMask) mCoverMask.Add(corners, state.clip, toPixels);
      if (!opaque || !mayCover) continue;
      const Cover cover(corners, state.clip, *box, toPixels);
      if (coverCount < kMostCovers) {
        covers[coverCount++] = cover;
        continue;
      }
      Cover& smallest = *std::ranges::min_element(covers, {}, &Cover::area);
      if (smallest.area() < cover.area()) smallest = cover;
    }
  }
  mCounts.hiddenQuads = hidden;
  mLimitHidden = false;
  if (limit) {
    // The limit's own pixels, without those to spare each way that `limit` has, and their centres.
    const BatchList::Box spared = ViewBoxOf(asked.limit->Intersection(viewport), viewport);
    const Vector2 pixel = 2.0f / Vector2(viewport.width, viewport.height);
    const Vector2 spare = static_cast<float>(kSparePixels) * pixel;
    const Rect box = Rect::FromCorners(spared.min + spare, spared.max - spare);
    const Rect centres = Rect::FromCorners(box.min() + pixel / 2.0f, box.max() - pixel / 2.0f);
    mLimitHidden = std::any_of(covers.begin(), covers.begin() + coverCount,
                               [&](const Cover& cover) { return cover.PaintsCentres(centres); }) ||
                   mCoverMask.Hides(box, toPixels);
  }
  if (hidden + outside == 0) return false;
  // Each batch's quads that are left, in the same order, one batch after another. Where `vertices` are `mVertices`
  // themselves, each quad moves forwards, over one already moved.
  const size_t keptVertices = size_t{firstQuad - hidden - outside} * 4;
  const bool inPlace = vertices.data() == mVertices.data();
  if (!inPlace) mVertices.resize(keptVertices);
  uint32_t kept = 0;
  for (DrawnBatch& drawn : mDrawn) {
    const uint32_t first = std::exchange(drawn.firstQuad, kept);
    for (uint32_t quad = first; quad < first + drawn.quads; ++quad) {
      if (mHidden[quad]) continue;
      if (kept != quad || !inPlace) std::copy_n(&vertices[size_t{quad} * 4], 4, mVertices.data() + size_t{kept} * 4);
      mWholeOnly[kept] = mWholeOnly[quad];
      mQuadPixels[kept] = mQuadPixels[quad];
      ++kept;
    }
    drawn.quads = kept - drawn.firstQuad;
  }
  mVertices.resize(keptVertices);
  return true;
}

DrawPlan::SampledRun DrawPlan::RunFrom(uint32_t batchFirst, uint32_t first, uint32_t end) const {
  // The end of the quads from `from` on that need the same sampling.
  const auto alike = [&](uint32_t from) {
    uint32_t to = from + 1;
    while (to < end && mWholeOnly[to] == mWholeOnly[from]) ++to;
    return to;
  };
  // Whether the quads of [from, to), which need no mipmap, are too few pixels for a draw of their own.
  const auto few = [&](uint32_t from, uint32_t to) {
    return std::accumulate(mQuadPixels.begin() + from, mQuadPixels.begin() + to, 0.0f) < kPixelsADrawCosts;
  };
  uint32_t last = alike(first);
  if (mWholeOnly[first] && ((first == batchFirst && last == end) || !few(first, last))) return {last, true};
  // Sampled from the mipmaps, with the few pixels after it that need none.
  while (last < end) {
    const uint32_t next = alike(last);
    if (mWholeOnly[last] && !few(last, next)) break;
    last = next;
  }
  return {last, false};
}

}  // namespace jorvel
