#include "engine/render/batch.h"

#include <random>

#include <gtest/gtest.h>

namespace jorvel {
namespace {

// Stand-ins for the textures that tell the runs' states apart; the batches only compare them.
const std::array<char, 3> kTextures{};

bool Overlap(const QuadRun& a, const QuadRun& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const BatchList::Box& box, const QuadRun& run) {
  return box.min.x <= run.min.x && box.min.y <= run.min.y && run.max.x <= box.max.x && run.max.y <= box.max.y;
}

// A quad of one of the textures, large or small, somewhere in the view; its vertices carry its number.
QuadRun AddRun(BatchList& list, std::mt19937& random, int number) {
  std::uniform_real_distribution<float> place(-1, 1);
  const float side = std::uniform_int_distribution(0, 3)(random) == 0 ? 0.6f : 0.05f;
  QuadRun run;
  run.state.texture = reinterpret_cast<const Texture*>(&kTextures[std::uniform_int_distribution(0, 2)(random)]);
  run.min = {place(random), place(random)};
  run.max = run.min + side;
  run.firstVertex = list.vertexCount();
  run.vertexCount = 4;
  for (ProjectedVertex& vertex : std::span(list.AddVertices(4), 4)) vertex.uv.x = static_cast<float>(number);
  list.Append(run);
  return run;
}

// Many small quads fall inside boxes that their batch already has, and batches gather more runs than they keep boxes.
TEST(BatchListTest, NoRunIsPaintedBeforeOneThatItOverlapsAndEveryRunLiesInABoxOfItsBatch) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    BatchList list;
    std::vector<QuadRun> runs;
    for (int number = 0; number < 300; ++number) runs.push_back(AddRun(list, random, number));

    std::vector<ProjectedVertex> painted(list.batchedVertexCount());
    list.CopyBatchedVertices(painted.data());
    ASSERT_EQ(painted.size(), runs.size() * 4);
    std::vector<size_t> paintedAt(runs.size());
    std::vector<size_t> batchOf(runs.size());
    size_t batch = 0;
    for (size_t vertex = 0, batchEnd = list.batches()[0].vertexCount; vertex < painted.size(); vertex += 4) {
      while (vertex >= batchEnd) batchEnd += list.batches()[++batch].vertexCount;
      const auto number = static_cast<size_t>(painted[vertex].uv.x);
      paintedAt[number] = vertex / 4;
      batchOf[number] = batch;
    }

    for (size_t later = 0; later < runs.size(); ++later) {
      for (size_t earlier = 0; earlier < later; ++earlier) {
        if (Overlap(runs[earlier], runs[later])) {
          ASSERT_LT(paintedAt[earlier], paintedAt[later]) << "round " << round << ", runs " << earlier << ", " << later;
        }
      }
      const BatchList::Batch& its = list.batches()[batchOf[later]];
      const auto boxes = std::span(its.boxes).first(its.boxCount);
      ASSERT_TRUE(std::ranges::any_of(boxes, [&](const BatchList::Box& box) { return Inside(box, runs[later]); }))
          << "round " << round << ", run " << later;
    }
  }
}

}  // namespace
}  // namespace jorvel
