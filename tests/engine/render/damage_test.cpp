#include "engine/render/damage.h"

#include <gmock/gmock.h>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/texture.h"

namespace jorvel {
namespace {

bool Holds(std::span<const PixelRect> rects, int x, int y) {
  return std::ranges::any_of(rects, [&](const PixelRect& rect) {
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
  });
}

// Each case adds its rectangles, with a pass counted as 100 pixels, and must come to those it names; every pixel added
// is held, whatever they become.
TEST(DamageRects, TwoBecomeOneOnlyWhereTheirBoxCostsNoMoreThanBothApart) {
  constexpr int64_t kPass = 100;
  const PixelRect corner{0, 0, 40, 10};
  const PixelRect side{0, 5, 10, 35};
  std::vector<PixelRect> row;
  for (int x = 0; x <= static_cast<int>(DamageRects::kMost); ++x) row.push_back({x * 30, 0, 10, 10});
  std::vector<PixelRect> rowJoined(row.begin() + 2, row.end());
  rowJoined.push_back({0, 0, 40, 10});
  // With the first kept whole, the next two become one instead.
  std::vector<PixelRect> rowJoinedBeside(row.begin() + 3, row.end());
  rowJoinedBeside.insert(rowJoinedBeside.end(), {row[0], {30, 0, 40, 10}});
  const PixelRect first{0, 0, 15, 10};
  const struct {
    const char* added;
    std::vector<PixelRect> rects;
    std::vector<PixelRect> kept;
    // The part kept whole.
    std::optional<PixelRect> whole = {};
  } cases[] = {
      {"far apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"one inside the other", {{0, 0, 30, 30}, {5, 5, 10, 10}}, {{0, 0, 30, 30}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      {"a gap that costs less than a pass", {{0, 0, 10, 10}, {0, 12, 10, 10}}, {{0, 0, 10, 22}}},
      {"a gap that costs more", {{0, 0, 10, 10}, {0, 25, 10, 10}}, {{0, 0, 10, 10}, {0, 25, 10, 10}}},
      {"overlapping in a corner, whose box would hold much that neither does", {corner, side}, {corner, side}},
      {"overlapping mostly", {{0, 0, 20, 20}, {2, 2, 20, 20}}, {{0, 0, 22, 22}}},
      {"a third that joins two that were apart", {{0, 0, 10, 10}, {25, 0, 10, 10}, {10, 0, 15, 10}}, {{0, 0, 35, 10}}},
      {"more than the most, of which the nearest two become one", row, rowJoined},
      {"side by side, one in a part kept whole and one reaching into it",
       {{0, 0, 10, 10}, {10, 0, 10, 10}},
       {{0, 0, 15, 10}, {15, 0, 5, 10}},
       first},
      {"one reaching into a part kept whole and beyond it every way",
       {{-5, -5, 25, 20}},
       {{0, 0, 15, 10}, {-5, -5, 25, 5}, {-5, 10, 25, 5}, {-5, 0, 5, 10}, {15, 0, 5, 10}},
       first},
      {"side by side in a part kept whole",
       {{0, 0, 10, 10}, {10, 0, 10, 10}},
       {{0, 0, 20, 10}},
       PixelRect{0, 0, 30, 30}},
      {"one inside another that lies in a part kept whole", {{0, 0, 15, 10}, {5, 5, 5, 5}}, {{0, 0, 15, 10}}, first},
      {"more than the most, the nearest two of them beside a part kept whole", row, rowJoinedBeside, first},
  };
  for (const auto& each : cases) {
    DamageRects damage(kPass);
    damage.KeepWhole(each.whole);
    for (const PixelRect& rect : each.rects) damage.Add(rect);
    EXPECT_THAT(std::vector(damage.rects().begin(), damage.rects().end()),
                testing::UnorderedElementsAreArray(each.kept))
        << each.added;
    for (const PixelRect& rect : each.rects) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) EXPECT_TRUE(Holds(damage.rects(), x, y)) << each.added;
      }
    }
  }
}

// A painted list sees its list's quads in the order in which the GPU is given them, whether it reads them where they
// lie or copies them, and a copy of it keeps them when that list is built again.
TEST(PaintedList, HoldsTheQuadsInBatchOrderAndACopyKeepsThemThroughTheNextBuild) {
  // Two states, told apart by their clips, which hold every quad.
  const Rect clips[] = {kWholeView, {-1, -1, 2, 1.5f}};
  struct Run {
    int clip;
    float x;
  };
  const auto build = [&](BatchList& list, std::span<const Run> runs, float shift) {
    list.Clear();
    for (const Run& run : runs) {
      const Vector2 min(run.x + shift, 0);
      const Vector2 max = min + 0.1f;
      const QuadRun quad{.state = {.clip = clips[run.clip]},
                         .firstVertex = list.vertexCount(),
                         .vertexCount = 4,
                         .min = min,
                         .max = max};
      ProjectedVertex* corners = list.AddVertices(4);
      for (const Vector2& corner : {min, Vector2(min.x, max.y), max, Vector2(max.x, min.y)}) {
        (corners++)->position = {corner, 0, 1};
      }
      list.Append(quad);
    }
  };
  const struct {
    const char* list;
    std::vector<Run> runs;
    // The runs' places, as the GPU is given them.
    std::vector<float> painted;
  } cases[] = {
      {"in batch order", {{0, 0}, {0, 0.2f}, {1, 0.4f}}, {0, 0.2f, 0.4f}},
      {"a run that joins a batch over another", {{0, 0}, {1, 0.4f}, {0, 0.8f}}, {0, 0.8f, 0.4f}},
  };
  constexpr float kShift = 0.05f;
  for (const auto& each : cases) {
    BatchList list;
    build(list, each.runs, 0);
    PaintedList painted;
    painted.Take(list);
    const PaintedList kept = painted;
    build(list, each.runs, kShift);
    painted.Take(list);
    ASSERT_EQ(painted.quadCount(), each.painted.size()) << each.list;
    ASSERT_EQ(kept.quadCount(), each.painted.size()) << each.list;
    for (size_t quad = 0; quad < each.painted.size(); ++quad) {
      EXPECT_FLOAT_EQ(kept.BoxOf(quad).x, each.painted[quad]) << each.list << ", quad " << quad;
      EXPECT_FLOAT_EQ(painted.BoxOf(quad).x, each.painted[quad] + kShift) << each.list << ", quad " << quad;
      EXPECT_FALSE(painted.SameQuad(quad, kept, quad)) << each.list << ", quad " << quad;
    }
  }
}

// A view of 100 x 100 pixels, drawn from two lists a frame apart: a picture, and over it, in some cases, a cover across
// most of the view. What differs is found from the lists and what their textures' pixel facts say, with no GL context.
TEST(ChangeFinder, FindsWhatPaintsOtherwiseFromTheListsAloneBesideWhatACoverHides) {
  constexpr Color32 kGreen{0, 255, 0, 255};
  constexpr Color32 kRed{255, 0, 0, 255};
  Gpu::Close();
  const PixelRect viewport{0, 0, 100, 100};
  struct Scene {
    // In view coordinates: pixels 10 to 50 each way.
    Rect picture{-0.8f, -0.8f, 0.8f, 0.8f};
    std::optional<Color32> cover;
  };
  struct Built {
    DrawList list;
    PaintedList painted;
  };
  const auto build = [&](Built& built, const Scene& scene, const Texture& picture) {
    built.list.Reset({});
    built.list.BeginItem(0, {});
    Mesh mesh;
    mesh.AddRect(scene.picture, {0, 0, 1, 1});
    built.list.Add(mesh, Matrix4(1), {.texture = &picture});
    if (scene.cover) {
      Mesh cover;
      cover.AddRect({-0.9f, -0.9f, 1.8f, 1.8f}, {0, 0, 1, 1}, *scene.cover);
      built.list.BeginItem(1, {});
      built.list.Add(cover, Matrix4(1), {});
    }
    built.painted.Take(built.list.Finish());
  };
  const struct {
    const char* change;
    Scene before;
    Scene after;
    // Done to the picture's pixels between the two lists.
    std::function<void(Texture&)> touch;
    // Pixels, from the lower left, that must be found, and that must not.
    std::vector<Vector2Int> found;
    std::vector<Vector2Int> kept;
  } cases[] = {
      {"nothing", {}, {}, {}, {}, {{30, 30}, {5, 5}}},
      {"the picture moved right", {}, {.picture = {-0.6f, -0.8f, 0.8f, 0.8f}}, {}, {{12, 30}, {55, 30}}, {{80, 80}}},
      {"the picture's top left pixels changed",
       {},
       {},
       [&](Texture& picture) { picture.Update(Bitmap(8, 8, kRed), 0, 0); },
       {{11, 48}},
       {{40, 20}, {20, 20}, {40, 45}}},
      {"the picture replaced",
       {},
       {},
       [&](Texture& picture) { picture.SetPixels(Bitmap(64, 64, kRed)); },
       {{11, 48}, {40, 20}},
       {{80, 80}}},
      {"the picture moved under an opaque cover",
       {.cover = kGreen},
       {.picture = {-0.6f, -0.8f, 0.8f, 0.8f}, .cover = kGreen},
       {},
       {},
       {{12, 30}, {55, 30}}},
      {"the picture moved under a cover that lets it show",
       {.cover = Color32{0, 255, 0, 128}},
       {.picture = {-0.6f, -0.8f, 0.8f, 0.8f}, .cover = Color32{0, 255, 0, 128}},
       {},
       {{12, 30}, {55, 30}},
       {}},
  };
  for (const auto& each : cases) {
    Texture picture(Bitmap(64, 64, kGreen));
    Built before;
    Built after;
    build(before, each.before, picture);
    if (each.touch) each.touch(picture);
    build(after, each.after, picture);
    ChangeFinder finder;
    std::vector<PixelRect> found;
    finder.Find(before.painted, after.painted, viewport, [&](const PixelRect& pixels) { found.push_back(pixels); });
    for (const Vector2Int& pixel : each.found) {
      EXPECT_TRUE(Holds(found, pixel.x, pixel.y)) << each.change << ": " << pixel.x << ", " << pixel.y;
    }
    for (const Vector2Int& pixel : each.kept) {
      EXPECT_FALSE(Holds(found, pixel.x, pixel.y)) << each.change << ": " << pixel.x << ", " << pixel.y;
    }
  }
  EXPECT_FALSE(Gpu::IsOpen()) << "nothing of it asks the GPU";
}

}  // namespace
}  // namespace jorvel
