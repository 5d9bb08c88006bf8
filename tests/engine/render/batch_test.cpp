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
  // One list for every round, as a frame's lists are kept: nothing of a round may reach the next.
  BatchList list;
  for (int round = 0; round < 40; ++round) {
    list.Clear();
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
      const std::span<const BatchList::Box> boxes = list.BoxesOf(batchOf[later]);
      ASSERT_TRUE(std::ranges::any_of(boxes, [&](const BatchList::Box& box) { return Inside(box, runs[later]); }))
          << "round " << round << ", run " << later;
    }
  }
}

// The list's vertices stand for the copy in batch order only where they lie in that order: a run that joins an earlier
// batch over another that it does not overlap is painted before that one, but lies after it.
TEST(BatchListTest, TheVerticesAreHandedOverInPlaceOnlyWhereTheyLieInBatchOrder) {
  const auto* a = reinterpret_cast<const Texture*>(&kTextures[0]);
  const auto* b = reinterpret_cast<const Texture*>(&kTextures[1]);
  struct Run {
    const Texture* texture;
    float x;
  };
  const struct {
    const char* list;
    std::vector<Run> runs;
    bool inPlace;
  } cases[] = {
      {"one texture", {{a, 0}, {a, 0.5f}, {a, 0}}, true},
      {"each texture's runs together", {{a, 0}, {a, 0.2f}, {b, 0.4f}, {b, 0.6f}}, true},
      {"a run that joins a batch over another", {{a, 0}, {b, 0.4f}, {a, 0.8f}}, false},
      {"a run over another of its texture's", {{a, 0}, {b, 0.05f}, {a, 0.1f}}, true},
      {"nothing", {}, true},
  };
  for (const auto& each : cases) {
    BatchList list;
    for (const Run& run : each.runs) {
      QuadRun quad{.state = {.texture = run.texture}, .firstVertex = list.vertexCount(), .vertexCount = 4};
      quad.min = {run.x, 0};
      quad.max = {run.x + 0.1f, 0.1f};
      for (ProjectedVertex& vertex : std::span(list.AddVertices(4), 4))
        vertex.uv.x = static_cast<float>(list.vertexCount());
      list.Append(quad);
    }
    std::vector<ProjectedVertex> copied(list.batchedVertexCount());
    list.CopyBatchedVertices(copied.data());
    const std::span<const ProjectedVertex> inPlace = list.batchedInPlace();
    EXPECT_EQ(inPlace.size() == copied.size(), each.inPlace) << each.list;
    if (inPlace.size() != copied.size()) {
      EXPECT_TRUE(inPlace.empty()) << each.list;
      continue;
    }
    // An empty list's vertices may lie nowhere, which no comparison of memory may be given.
    if (!inPlace.empty()) EXPECT_EQ(std::memcmp(inPlace.data(), copied.data(), inPlace.size_bytes()), 0) << each.list;
  }
}

}  // namespace
}  // namespace jorvel
