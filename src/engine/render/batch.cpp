#include "engine/render/batch.h"

namespace jorvel {
namespace {

constexpr size_t kMaxLookBack = 16;

bool Overlap(const BatchList::Batch& batch, const QuadRun& run) {
  return run.min.x < batch.max.x && batch.min.x < run.max.x && run.min.y < batch.max.y && batch.min.y < run.max.y;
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
    mLinks.push_back({run.firstVertex, run.vertexCount, 0});
    return;
  }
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

}  // namespace jorvel
