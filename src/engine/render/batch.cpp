/*
 * Gathers runs of quads into batches while keeping the picture that painting order gives. Append
 * looks back for a batch that the run may join, and otherwise starts a new one. Vertices stay
 * where AddVertices put them; each batch is a chain of links into that array, which is copied out
 * at the end or used in place. The boxes that decide overlap lag behind in a queue, and BoxesOf
 * brings them up to date before they are read.
 */
#include "engine/render/batch.h"

namespace jorvel {
namespace {

// Bounds the search for each run; a matching batch further back is not found, which costs a draw
// call but leaves the picture right.
constexpr size_t kMaxLookBack = 16;

using Box = BatchList::Box;

bool Overlap(Vector2 min, Vector2 max, const QuadRun& run) {
  // Strict comparisons, so boxes that merely share an edge do not overlap.
  return run.min.x < max.x && min.x < run.max.x && run.min.y < max.y && min.y < run.max.y;
}

float Area(Vector2 min, Vector2 max) { return (max.x - min.x) * (max.y - min.y); }

bool Contains(const Box& box, Vector2 min, Vector2 max) {
  return box.min.x <= min.x && box.min.y <= min.y && max.x <= box.max.x && max.y <= box.max.y;
}

}  // namespace

// Keeps the boxes few: when there are too many, the two whose union wastes least become one. Many small quads in one
// batch, as sprites scattered over the screen, soon fall inside a box that is there, and add none.
void BatchList::Boxes::Cover(const Box& added) {
  if (std::ranges::any_of(shown(), [&](const Box& box) { return Contains(box, added.min, added.max); })) return;
  // There is always a free slot: each call ends with fewer than kMost boxes, as reaching kMost
  // merges two.
  boxes[count++] = added;
  if (count < kMost) return;
  // Each box's own area once, rather than for each pair that it is in.
  std::array<float, kMost> areas;
  for (size_t i = 0; i < count; ++i) areas[i] = Area(boxes[i].min, boxes[i].max);
  size_t keep = 0;
  size_t merged = 1;
  float leastWaste = std::numeric_limits<float>::max();
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      // Two 1 x 1 boxes with a gap of 1 between them have a union of 3 x 1, so the waste is 3 - 1
      // - 1 = 1. Overlapping boxes can give a negative waste, and are then preferred.
      const float waste = Area(glm::min(a.min, b.min), glm::max(a.max, b.max)) - areas[i] - areas[j];
      if (waste < leastWaste) {
        leastWaste = waste;
        keep = i;
        merged = j;
      }
    }
  }
  boxes[keep] = {glm::min(boxes[keep].min, boxes[merged].min), glm::max(boxes[keep].max, boxes[merged].max)};
  // The last box fills the gap. `keep` is less than `merged`, so the union just stored is never
  // the one moved.
  boxes[merged] = boxes[--count];
}

void BatchList::Clear() {
  // Only the count is reset: mVertices keeps its size, so the next list reuses the storage.
  mVertexCount = 0;
  mBatchedVertexCount = 0;
  mLinks.clear();
  mBatches.clear();
  mBoxes.clear();
  mUncovered.clear();
  mCoverage = 0;
  mUsesStencil = false;
}

ProjectedVertex* BatchList::AddVertices(size_t count) {
  mVertexCount += count;
  // Growing may move the array, which ends earlier pointers into it. Doubling the needed size
  // keeps this rare.
  if (mVertexCount > mVertices.size()) mVertices.resize(mVertexCount * 2);
  return mVertices.data() + mVertexCount - count;
}

std::span<const Box> BatchList::BoxesOf(size_t batch) const {
  if (!mUncovered.empty()) CoverRuns();
  return mBoxes[batch].shown();
}

void BatchList::CoverRuns() const {
  // Each batch takes its runs' boxes in the order they came, as it would have taken each as it came.
  for (const Uncovered& run : mUncovered) mBoxes[run.batch].Cover(run.box);
  mUncovered.clear();
}

BatchList::Batch* BatchList::FindBatch(const QuadRun& run) {
  for (size_t back = 1; back <= std::min(kMaxLookBack, mBatches.size()); ++back) {
    const size_t index = mBatches.size() - back;
    Batch& batch = mBatches[index];
    // Tested before overlap, since a run may cover the batch that it joins: its vertices go last
    // there and still paint on top.
    if (batch.state == run.state) return &batch;
    const bool bothPaint = batch.state.purpose == DrawState::Purpose::Paint && run.state.purpose == batch.state.purpose;
    // Nothing is moved across a mask's opening, closing or sprite, whether or not they overlap, as
    // what is painted depends on being before or after it.
    if (!bothPaint) break;
    const auto overlaps = [&](const Box& box) { return Overlap(box.min, box.max, run); };
    // The bounds are tried first, so that the queued boxes are worked out only when the bounds
    // cannot rule out an overlap.
    if (Overlap(batch.min, batch.max, run) && std::ranges::any_of(BoxesOf(index), overlaps)) break;
  }
  return nullptr;
}

void BatchList::Append(const QuadRun& run) {
  mBatchedVertexCount += run.vertexCount;
  // The view's area is 4, so a 1 x 2 run adds 0.5. Overlapping runs count again, and the sum may
  // pass 1.
  mCoverage += (run.max.x - run.min.x) * (run.max.y - run.min.y) / (kWholeView.width * kWholeView.height);
  const auto newLink = static_cast<uint32_t>(mLinks.size());
  Batch* batch = FindBatch(run);
  if (!batch) {
    mUsesStencil |=
        run.state.purpose != DrawState::Purpose::Paint || run.state.maskInteraction != MaskInteraction::None;
    mUncovered.push_back({static_cast<uint32_t>(mBatches.size()), {run.min, run.max}});
    mBatches.push_back({run.state, run.vertexCount, run.min, run.max, run.tinted, newLink, newLink});
    mBoxes.emplace_back();
    mLinks.push_back({run.firstVertex, run.vertexCount, 0});
    return;
  }
  mUncovered.push_back({static_cast<uint32_t>(batch - mBatches.data()), {run.min, run.max}});
  batch->vertexCount += run.vertexCount;
  batch->tinted |= run.tinted;
  batch->min = glm::min(batch->min, run.min);
  batch->max = glm::max(batch->max, run.max);
  Link& last = mLinks[batch->lastLink];
  // Runs of vertices 0 to 3 and 4 to 7 become one link of 8, and newLink goes unused.
  if (last.firstVertex + last.vertexCount == run.firstVertex) {
    last.vertexCount += run.vertexCount;
  } else {
    // A last link's `next` of 0 marks no end, since 0 is a valid link; walks must stop at
    // lastLink.
    batch->lastLink = last.next = newLink;
    mLinks.push_back({run.firstVertex, run.vertexCount, 0});
  }
}

void BatchList::CopyBatchedVertices(ProjectedVertex* out) const {
  for (const Batch& batch : mBatches) {
    for (uint32_t index = batch.firstLink;; index = mLinks[index].next) {
      const Link& link = mLinks[index];
      out = std::copy_n(&mVertices[link.firstVertex], link.vertexCount, out);
      if (index == batch.lastLink) break;
    }
  }
}

std::span<const ProjectedVertex> BatchList::batchedInPlace() const {
  uint32_t next = 0;
  for (const Batch& batch : mBatches) {
    for (uint32_t index = batch.firstLink;; index = mLinks[index].next) {
      const Link& link = mLinks[index];
      // Any gap or step back ends it: a batch at 0 to 3 and 8 to 11, with another at 4 to 7, fails
      // at its second link.
      if (link.firstVertex != next) return {};
      next += link.vertexCount;
      if (index == batch.lastLink) break;
    }
  }
  return std::span(mVertices).first(next);
}

}  // namespace jorvel
