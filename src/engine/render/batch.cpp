#include "engine/render/batch.h"

namespace jorvel {
namespace {

constexpr size_t kMaxLookBack = 16;

using Box = BatchList::Box;

bool Overlap(Vector2 min, Vector2 max, const QuadRun& run) {
  return run.min.x < max.x && min.x < run.max.x && run.min.y < max.y && min.y < run.max.y;
}

bool Overlap(const BatchList::Batch& batch, const QuadRun& run) {
  if (!Overlap(batch.min, batch.max, run)) return false;
  return std::any_of(batch.boxes.begin(), batch.boxes.begin() + batch.boxCount,
                     [&](const Box& box) { return Overlap(box.min, box.max, run); });
}

float Area(Vector2 min, Vector2 max) { return (max.x - min.x) * (max.y - min.y); }

bool Contains(const Box& box, Vector2 min, Vector2 max) {
  return box.min.x <= min.x && box.min.y <= min.y && max.x <= box.max.x && max.y <= box.max.y;
}

// Keeps the boxes few: when there are too many, the two whose union wastes least become one. Many small quads in one
// batch, as sprites scattered over the screen, soon fall inside a box that is there, and add none.
void Cover(BatchList::Batch& batch, Vector2 min, Vector2 max) {
  const auto boxes = std::span(batch.boxes).first(batch.boxCount);
  if (std::ranges::any_of(boxes, [&](const Box& box) { return Contains(box, min, max); })) return;
  batch.boxes[batch.boxCount++] = {min, max};
  if (batch.boxCount < BatchList::Batch::kMostBoxes) return;
  // Each box's own area once, rather than for each pair that it is in.
  std::array<float, BatchList::Batch::kMostBoxes> areas;
  for (size_t i = 0; i < batch.boxCount; ++i) areas[i] = Area(batch.boxes[i].min, batch.boxes[i].max);
  size_t keep = 0;
  size_t merged = 1;
  float leastWaste = std::numeric_limits<float>::max();
  for (size_t i = 0; i < batch.boxCount; ++i) {
    for (size_t j = i + 1; j < batch.boxCount; ++j) {
      const Box& a = batch.boxes[i];
      const Box& b = batch.boxes[j];
      const float waste = Area(glm::min(a.min, b.min), glm::max(a.max, b.max)) - areas[i] - areas[j];
      if (waste < leastWaste) {
        leastWaste = waste;
        keep = i;
        merged = j;
      }
    }
  }
  batch.boxes[keep] = {glm::min(batch.boxes[keep].min, batch.boxes[merged].min),
                       glm::max(batch.boxes[keep].max, batch.boxes[merged].max)};
  batch.boxes[merged] = batch.boxes[--batch.boxCount];
}

}  // namespace

void BatchList::Clear() {
  mVertexCount = 0;
  mBatchedVertexCount = 0;
  mLinks.clear();
  mBatches.clear();
  mCoverage = 0;
  mUsesStencil = false;
}

ProjectedVertex* BatchList::AddVertices(size_t count) {
  mVertexCount += count;
  if (mVertexCount > mVertices.size()) mVertices.resize(mVertexCount * 2);
  return mVertices.data() + mVertexCount - count;
}

BatchList::Batch* BatchList::FindBatch(const QuadRun& run) {
  for (size_t back = 1; back <= std::min(kMaxLookBack, mBatches.size()); ++back) {
    Batch& batch = mBatches[mBatches.size() - back];
    if (batch.state == run.state) return &batch;
    const bool bothPaint = batch.state.purpose == DrawState::Purpose::Paint && run.state.purpose == batch.state.purpose;
    if (!bothPaint || Overlap(batch, run)) break;
  }
  return nullptr;
}

void BatchList::Append(const QuadRun& run) {
  mBatchedVertexCount += run.vertexCount;
  mCoverage += (run.max.x - run.min.x) * (run.max.y - run.min.y) / (kWholeView.width * kWholeView.height);
  const auto newLink = static_cast<uint32_t>(mLinks.size());
  Batch* batch = FindBatch(run);
  if (!batch) {
    mUsesStencil |=
        run.state.purpose != DrawState::Purpose::Paint || run.state.maskInteraction != MaskInteraction::None;
    mBatches.push_back({run.state, run.vertexCount, run.min, run.max, run.tinted, newLink, newLink});
    Cover(mBatches.back(), run.min, run.max);
    mLinks.push_back({run.firstVertex, run.vertexCount, 0});
    return;
  }
  Cover(*batch, run.min, run.max);
  batch->vertexCount += run.vertexCount;
  batch->tinted |= run.tinted;
  batch->min = glm::min(batch->min, run.min);
  batch->max = glm::max(batch->max, run.max);
  Link& last = mLinks[batch->lastLink];
  if (last.firstVertex + last.vertexCount == run.firstVertex) {
    last.vertexCount += run.vertexCount;
  } else {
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
      if (link.firstVertex != next) return {};
      next += link.vertexCount;
      if (index == batch.lastLink) break;
    }
  }
  return std::span(mVertices).first(next);
}

}  // namespace jorvel
