#include "engine/render/draw_plan.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "engine/render/gl/gpu.h"
#include "engine/render/quad_opacity.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "support/allocations.h"

namespace jorvel {
namespace {

// A view of 100 x 100 pixels.
constexpr PixelRect kView{0, 0, 100, 100};
constexpr Color32 kWhite{255, 255, 255, 255};

// Notes the textures that a plan asks about, as the GPU would send them.
struct Asking final : PixelAsking {
  void BeforeAsking(const Texture& texture) override { asked.push_back(&texture); }
  std::vector<const Texture*> asked;
};

// Adds a quad over those pixels of the view, showing `uv` of its texture.
void AddQuad(BatchList& list, const DrawState& state, const Rect& pixels, Color32 color = kWhite,
             const Rect& uv = {0, 0, 1, 1}) {
  const Vector2 min = pixels.min() / 50.0f - 1.0f;
  const Vector2 max = pixels.max() / 50.0f - 1.0f;
  ProjectedVertex* vertices = list.AddVertices(4);
  const std::array<Vector2, 4> at{min, Vector2(max.x, min.y), max, Vector2(min.x, max.y)};
  const std::array<Vector2, 4> read{uv.min(), Vector2(uv.max().x, uv.min().y), uv.max(),
                                    Vector2(uv.min().x, uv.max().y)};
  for (size_t corner = 0; corner < 4; ++corner) {
    vertices[corner] = {.position = Vector4(at[corner], 0, 1), .uv = read[corner], .color = color};
  }
  list.Append({.state = state,
               .firstVertex = list.vertexCount() - 4,
               .vertexCount = 4,
               .min = min,
               .max = max,
               .tinted = color != kWhite});
}

// The quads that the plan draws, by where they start on the screen in pixels, each with whether it is sampled from
// its picture's mipmaps.
std::vector<std::pair<Vector2, bool>> QuadsDrawn(const DrawPlan& plan) {
  std::vector<std::pair<Vector2, bool>> drawn;
  for (const DrawPlan::Run& run : plan.runs()) {
    for (uint32_t quad = run.firstQuad; quad < run.firstQuad + run.quads; ++quad) {
      drawn.emplace_back(glm::round((Vector2(plan.vertices()[quad * 4].position) + 1.0f) * 50.0f), run.mipmaps);
    }
  }
  return drawn;
}

// What each plan decides, counted as the GPU reports its draw, and whether the textures asked about are only those of
// the batches drawn.
TEST(DrawPlan, LeavesOutWhatIsHiddenOrOutsideAndClearsOnlyWhatShows) {
  const Texture opaque(Bitmap(16, 16, Color32{0, 255, 0, 255}));
  const Texture clear(Bitmap(16, 16, Color32{0, 0, 0, 0}));
  const Texture target(Bitmap(100, 100));
  Bitmap stripes(64, 64, Color32{0, 0, 0, 255});
  for (int x = 0; x < 64; x += 2) stripes.Paste(Bitmap(1, 64, kWhite), x, 0);
  const Texture mipmapped(stripes, {.mipmaps = true});
  const DrawState masked{.maskDepth = 1};
  const DrawState opening{.purpose = DrawState::Purpose::OpenMask};
  const DrawState closing{.purpose = DrawState::Purpose::CloseMask, .maskDepth = 1};
  const struct {
    const char* name;
    std::function<void(BatchList&)> add;
    std::optional<PixelRect> limit;
    QuadRange range;
    bool clear;
    DrawCounts want;
    std::vector<const Texture*> asked;
  } cases[] = {
      {"a quad under an opaque one",
       [&](BatchList& list) {
         AddQuad(list, {}, {40, 40, 20, 20}, {255, 0, 0, 255});
         AddQuad(list, {.texture = &opaque}, {30, 30, 40, 40});
       },
       {},
       {},
       false,
       {.drawnQuads = 1, .hiddenQuads = 1, .unblendedBatches = 1, .draws = 1},
       {&opaque}},
      {"a quad under a clear one",
       [&](BatchList& list) {
         AddQuad(list, {}, {40, 40, 20, 20}, {255, 0, 0, 255});
         AddQuad(list, {.texture = &clear}, {30, 30, 40, 40});
       },
       {},
       {},
       false,
       {.drawnQuads = 2, .unblendedBatches = 1, .draws = 2},
       {&clear}},
      {"a quad half off the limit and one outside it, of one batch",
       [&](BatchList& list) {
         AddQuad(list, {}, {40, 40, 20, 20}, {255, 0, 0, 128});
         AddQuad(list, {}, {80, 80, 10, 10}, {255, 0, 0, 128});
       },
       PixelRect{0, 0, 50, 50},
       {},
       false,
       {.drawnQuads = 1, .draws = 1},
       {}},
      {"a batch that lies outside the limit, of a picture never asked about",
       [&](BatchList& list) {
         AddQuad(list, {}, {0, 0, 20, 20}, {255, 0, 0, 128});
         AddQuad(list, {.texture = &opaque}, {70, 70, 20, 20});
       },
       PixelRect{0, 0, 30, 30},
       {},
       false,
       {.drawnQuads = 1, .draws = 1},
       {}},
      {"a batch that samples the target",
       [&](BatchList& list) {
         AddQuad(list, {}, {40, 40, 20, 20}, {255, 0, 0, 255});
         AddQuad(list, {.texture = &target}, {30, 30, 40, 40});
       },
       {},
       {},
       false,
       {.drawnQuads = 1, .unblendedBatches = 1, .draws = 1},
       {}},
      {"a range that starts after an open mask",
       [&](BatchList& list) {
         AddQuad(list, opening, {0, 0, 100, 100});
         AddQuad(list, masked, {40, 40, 20, 20}, {255, 0, 0, 255});
         AddQuad(list, closing, {0, 0, 100, 100});
       },
       {},
       {.first = 1, .end = 2},
       false,
       {.drawnQuads = 1, .clearedStencil = true, .draws = 1},
       {}},
      {"a limit that no mask reaches",
       [&](BatchList& list) {
         AddQuad(list, opening, {0, 0, 20, 20});
         AddQuad(list, masked, {5, 5, 10, 10}, {255, 0, 0, 255});
         AddQuad(list, closing, {0, 0, 20, 20});
         AddQuad(list, {}, {60, 60, 20, 20}, {255, 0, 0, 128});
       },
       PixelRect{50, 50, 40, 40},
       {},
       false,
       {.drawnQuads = 1, .draws = 1},
       {}},
      {"a clear that a backdrop hides",
       [&](BatchList& list) { AddQuad(list, {.texture = &opaque}, {0, 0, 100, 100}); },
       PixelRect{10, 10, 20, 20},
       {},
       true,
       {.drawnQuads = 1, .unblendedBatches = 1, .draws = 1},
       {&opaque}},
      {"a clear that a translucent backdrop shows",
       [&](BatchList& list) { AddQuad(list, {}, {0, 0, 100, 100}, {0, 0, 255, 254}); },
       PixelRect{10, 10, 20, 20},
       {},
       true,
       {.drawnQuads = 1, .cleared = true, .draws = 1},
       {}},
      {"a clear of the whole view, which is always made",
       [&](BatchList& list) { AddQuad(list, {.texture = &opaque}, {0, 0, 100, 100}); },
       {},
       {},
       true,
       {.drawnQuads = 1, .unblendedBatches = 1, .cleared = true, .draws = 1},
       {&opaque}},
      {"a clear with nothing to draw", [](BatchList&) {}, PixelRect{10, 10, 20, 20}, {}, true, {.cleared = true}, {}},
      {"a mipmapped quad minified, with one at its size too small for a draw of its own",
       [&](BatchList& list) {
         AddQuad(list, {.texture = &mipmapped}, {0, 0, 16, 16});
         AddQuad(list, {.texture = &mipmapped}, {30, 30, 64, 64});
       },
       {},
       {},
       false,
       {.drawnQuads = 2, .unblendedBatches = 1, .mipmappedQuads = 1, .draws = 1},
       {&mipmapped}},
  };
  DrawPlan plan;
  for (const auto& each : cases) {
    BatchList list;
    each.add(list);
    Asking asking;
    plan.Make({.list = list,
               .viewport = kView,
               .limit = each.limit,
               .target = &target,
               .range = each.range,
               .clear = each.clear},
              asking);
    const DrawCounts& counts = plan.counts();
    EXPECT_EQ(counts.drawnQuads, each.want.drawnQuads) << each.name;
    EXPECT_EQ(counts.hiddenQuads, each.want.hiddenQuads) << each.name;
    EXPECT_EQ(counts.unblendedBatches, each.want.unblendedBatches) << each.name;
    EXPECT_EQ(counts.mipmappedQuads, each.want.mipmappedQuads) << each.name;
    EXPECT_EQ(plan.clears(), each.want.cleared) << each.name;
    EXPECT_EQ(plan.clearsStencil(), each.want.clearedStencil) << each.name;
    EXPECT_EQ(counts.draws, each.want.draws) << each.name;
    EXPECT_EQ(plan.runs().size(), counts.draws) << each.name;
    EXPECT_EQ(asking.asked, each.asked) << each.name;
    // The runs take the vertices sent in order, each batch blended or not as a whole, and what they draw is counted.
    uint32_t next = 0;
    size_t quads = 0;
    std::set<uint32_t> unblended;
    for (const DrawPlan::Run& run : plan.runs()) {
      EXPECT_GE(run.firstQuad, next) << each.name;
      next = run.firstQuad + run.quads;
      quads += run.quads;
      if (!run.blended) unblended.insert(run.batch);
    }
    EXPECT_LE(size_t{next} * 4, plan.vertices().size()) << each.name;
    EXPECT_EQ(quads, counts.drawnQuads) << each.name;
    EXPECT_EQ(unblended.size(), counts.unblendedBatches) << each.name;
  }
}

// Where nothing is left out, the plan sends the list's own vertices; where some are, the rest keep their order.
TEST(DrawPlan, SendsTheListsOwnVerticesUnlessSomeAreLeftOut) {
  BatchList list;
  AddQuad(list, {}, {10, 10, 20, 20}, {255, 0, 0, 128});
  AddQuad(list, {}, {40, 40, 20, 20}, {0, 255, 0, 128});
  AddQuad(list, {}, {70, 70, 20, 20}, {0, 0, 255, 128});
  Asking asking;
  DrawPlan plan;
  plan.Make({.list = list, .viewport = kView}, asking);
  EXPECT_EQ(plan.vertices().data(), list.batchedInPlace().data());
  EXPECT_EQ(plan.vertices().size(), 12u);
  plan.Make({.list = list, .viewport = kView, .range = {.first = 1}}, asking);
  ASSERT_EQ(plan.vertices().size(), 8u);
  EXPECT_NE(plan.vertices().data(), list.batchedInPlace().data());
  EXPECT_TRUE(std::ranges::equal(std::as_bytes(plan.vertices()), std::as_bytes(list.batchedInPlace().subspan(4))));
}

// A quad is sampled from its picture alone, limited or not, only where it shrinks it less than half, so that a part
// repainted shows what the whole shows: under any limit, each quad that the limit keeps is sampled from the mipmaps
// where the whole view samples it from them, and a quad that needs them always is.
TEST(DrawPlan, EachQuadIsSampledUnderALimitAsWithout) {
  Bitmap stripes(64, 64, Color32{0, 0, 0, 255});
  for (int x = 0; x < 64; x += 2) stripes.Paste(Bitmap(1, 64, kWhite), x, 0);
  const Texture picture(stripes, {.mipmaps = true});
  BatchList list;
  // Shrunk by four, at its size, shrunk by 1.8, shrunk by four, and at its size again, all of one batch.
  const struct {
    Rect at;
    bool needsMipmaps;
  } quads[] = {{{0, 0, 16, 16}, true},
               {{20, 0, 64, 64}, false},
               {{0, 70, 35.5f, 35.5f}, false},
               {{86, 0, 8, 8}, true},
               {{40, 66, 60, 34}, false}};
  for (const auto& quad : quads) AddQuad(list, {.texture = &picture}, quad.at, {255, 255, 255, 128});
  const auto needsMipmaps = [&](Vector2 at) {
    return std::ranges::find_if(quads, [&](const auto& quad) { return glm::round(quad.at.min()) == at; })->needsMipmaps;
  };
  Asking asking;
  DrawPlan whole;
  whole.Make({.list = list, .viewport = kView}, asking);
  ASSERT_EQ(QuadsDrawn(whole).size(), std::size(quads));
  EXPECT_EQ(whole.counts().mipmappedQuads, 2u);
  DrawPlan limited;
  for (const std::optional<PixelRect> limit :
       {std::optional<PixelRect>(), std::optional(PixelRect{0, 0, 18, 18}), std::optional(PixelRect{10, 0, 80, 20}),
        std::optional(PixelRect{0, 60, 50, 40}), std::optional(PixelRect{80, 0, 20, 100})}) {
    limited.Make({.list = list, .viewport = kView, .limit = limit}, asking);
    const PixelRect shown = limit.value_or(kView);
    const std::string named = fmt::format("under {} {} {} {}", shown.x, shown.y, shown.width, shown.height);
    for (const auto& [at, mipmaps] : QuadsDrawn(limited)) {
      EXPECT_TRUE(mipmaps || !needsMipmaps(at)) << named << " at " << at.x << ", " << at.y;
    }
  }
}

// A list of tiles under a cover, a mask and a picture with mipmaps, drawn under a limit and cleared first.
void AddBusyList(BatchList& list, const Texture& opaque, const Texture& mipmapped) {
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      AddQuad(list, {.texture = &opaque}, {column * 20.0f, row * 20.0f, 20, 20});
    }
  }
  AddQuad(list, {.purpose = DrawState::Purpose::OpenMask}, {30, 30, 40, 40});
  AddQuad(list, {.maskDepth = 1}, {45, 45, 10, 10}, {255, 0, 0, 200});
  AddQuad(list, {.purpose = DrawState::Purpose::CloseMask, .maskDepth = 1}, {30, 30, 40, 40});
  AddQuad(list, {.texture = &mipmapped}, {20, 60, 16, 16});
  AddQuad(list, {.texture = &mipmapped}, {60, 60, 64, 64});
  AddQuad(list, {.texture = &opaque}, {10, 10, 50, 40});
}

// Made again for the same list, a plan asks for no memory, and neither does the GPU's draw of it: a steady frame
// allocates nothing to draw.
TEST(DrawPlan, MadeAgainItAsksForNoMemory) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "a sanitizer brings its own allocator";
  const Texture opaque(Bitmap(16, 16, Color32{0, 255, 0, 255}));
  const Texture mipmapped(Bitmap(64, 64, Color32{0, 0, 255, 255}), {.mipmaps = true});
  BatchList list;
  AddBusyList(list, opaque, mipmapped);
  Asking asking;
  DrawPlan plan;
  const DrawPlan::Asked limited{.list = list, .viewport = kView, .limit = PixelRect{20, 20, 40, 40}, .clear = true};
  const auto makeBoth = [&] {
    asking.asked.clear();
    plan.Make(limited, asking);
    plan.Make({.list = list, .viewport = kView}, asking);
  };
  makeBoth();
  ASSERT_GT(plan.counts().hiddenQuads, 0u);
  const AllocationCount count;
  makeBoth();
  makeBoth();
  EXPECT_EQ(count.made(), 0);
}

TEST(DrawPlanOnTheGpu, ASteadyDrawAsksForNoMemory) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "a sanitizer brings its own allocator";
  Gpu& gpu = Gpu::Get();
  const Texture opaque(Bitmap(16, 16, Color32{0, 255, 0, 255}));
  const Texture mipmapped(Bitmap(64, 64, Color32{0, 0, 255, 255}), {.mipmaps = true});
  const RenderTexture target(kView.width, kView.height);
  BatchList list;
  AddBusyList(list, opaque, mipmapped);
  const Color backdrop{0.5f, 0.5f, 0.5f, 1};
  const auto draw = [&] {
    gpu.Draw({&target}, list, kView, {}, backdrop);
    gpu.Draw({&target, PixelRect{20, 20, 40, 40}}, list, kView, {}, backdrop);
    gpu.Draw({&target, PixelRect{60, 0, 40, 40}}, list, kView, {}, backdrop);
  };
  draw();
  const AllocationCount count;
  draw();
  EXPECT_EQ(count.made(), 0);
}

// Drawn as its plan says and drawn whole, every quad blended in a draw a batch, a list shows the same pixels to the
// bit: over the whole picture, and in parts under a limit, cleared first. Of a view of 400 x 400, so that the small
// tiles hide together what lies under them.
TEST(DrawPlanOnTheGpu, APlannedDrawShowsToTheBitWhatTheWholeListShows) {
  Gpu& gpu = Gpu::Get();
  constexpr PixelRect kPicture{0, 0, 400, 400};
  const Texture green(Bitmap(16, 16, Color32{0, 200, 0, 255}));
  Bitmap stripes(64, 64, Color32{0, 0, 0, 255});
  for (int x = 0; x < 64; x += 2) stripes.Paste(Bitmap(1, 64, Color32{250, 240, 10, 255}), x, 0);
  const Texture mipmapped(stripes, {.mipmaps = true});
  Bitmap rimmed(32, 32);
  rimmed.Paste(Bitmap(24, 24, Color32{20, 20, 220, 255}), 4, 4);
  const Texture framed(rimmed);
  BatchList list;
  AddQuad(list, {}, {0, 0, 100, 100}, {120, 40, 40, 255});
  AddQuad(list, {}, {10, 10, 30, 30}, {200, 0, 0, 180});
  // Under the tiles, and under the cover.
  AddQuad(list, {}, {55, 55, 15, 15}, {250, 100, 0, 255});
  AddQuad(list, {}, {65, 10, 20, 20}, {250, 100, 0, 200});
  // Tiles of 40 pixels that hide together what lies under them, and a picture of a clear rim over them.
  for (int tile = 0; tile < 9; ++tile) {
    AddQuad(list, {.texture = &green}, {50.0f + tile % 3 * 10, 50.0f + tile / 3 * 10, 10, 10});
  }
  AddQuad(list, {.texture = &framed}, {55, 55, 20, 20});
  // A picture with mipmaps at its size, a little shrunk, and shrunk far.
  AddQuad(list, {.texture = &mipmapped}, {2, 60, 16, 16});
  AddQuad(list, {.texture = &mipmapped}, {20, 60, 9, 9});
  AddQuad(list, {.texture = &mipmapped}, {30, 60, 3, 3}, {255, 255, 255, 200});
  // What a mask opens, and an opaque cover over part of the picture.
  AddQuad(list, {.purpose = DrawState::Purpose::OpenMask}, {5, 80, 30, 15});
  AddQuad(list, {.maskDepth = 1}, {0, 75, 50, 25}, {0, 120, 200, 255});
  AddQuad(list, {.purpose = DrawState::Purpose::CloseMask, .maskDepth = 1}, {5, 80, 30, 15});
  AddQuad(list, {}, {60, 5, 35, 40}, {230, 230, 230, 255});
  // The whole, then each part drawn again over it.
  RenderTexture planned(kPicture.width, kPicture.height);
  RenderTexture drawnWhole(kPicture.width, kPicture.height);
  DrawPlan whole;
  whole.MakeWhole(list);
  const Color backdrop{0.2f, 0.3f, 0.4f, 1};
  gpu.Draw({&planned}, list, kPicture, {}, backdrop);
  gpu.ClearAll({&drawnWhole}, backdrop);
  gpu.DrawAsPlanned({&drawnWhole}, list, kPicture, whole);
  ASSERT_GT(gpu.lastDraw().drawnQuads, 0u);
  EXPECT_TRUE(gpu.ReadPixels(planned) == gpu.ReadPixels(drawnWhole));
  const Color cleared{0.9f, 0.1f, 0.5f, 1};
  size_t hidden = 0;
  for (const PixelRect part : {PixelRect{190, 190, 100, 100}, PixelRect{0, 230, 160, 60}, PixelRect{245, 25, 120, 140},
                               PixelRect{30, 310, 100, 70}, PixelRect{215, 215, 70, 70}}) {
    gpu.Draw({&planned, part}, list, kPicture, {}, cleared);
    hidden += gpu.lastDraw().hiddenQuads;
    gpu.ClearAll({&drawnWhole, part}, cleared);
    gpu.DrawAsPlanned({&drawnWhole, part}, list, kPicture, whole);
    EXPECT_TRUE(gpu.ReadPixels(planned) == gpu.ReadPixels(drawnWhole))
        << "under " << part.x << ", " << part.y << ", " << part.width << " x " << part.height;
  }
  EXPECT_GT(hidden, 0u);
}

// Adds a quad of those corners, in clip coordinates, as a batch of its own, showing the whole of its texture.
void AddCorners(BatchList& list, const DrawState& state, const std::array<Vector4, 4>& corners,
                Color32 color = kWhite) {
  const std::array<Vector2, 4> uvs{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
  ProjectedVertex* vertices = list.AddVertices(4);
  for (size_t corner = 0; corner < 4; ++corner) {
    vertices[corner] = {.position = corners[corner], .uv = uvs[corner], .color = color};
  }
  // A quad that reaches behind the eye may paint anywhere in its clip.
  const std::optional<Rect> box = ScreenBoxOf(std::span(vertices, 4), state.clip);
  const Rect shown = box.value_or(state.clip);
  list.Append({.state = state,
               .firstVertex = list.vertexCount() - 4,
               .vertexCount = 4,
               .min = shown.min(),
               .max = shown.max(),
               .tinted = color != kWhite});
}

// Drawn as planned and drawn whole, in a viewport of the picture and under each limit in turn, cleared to another
// colour each time, the list shows the same pixels to the bit, up to the first draw that differs. Gives the quads
// that the plans left out, and the limits whose clear they left out.
std::pair<size_t, size_t> ExpectDrawnAsWhole(const BatchList& list, const PixelRect& viewport,
                                             std::span<const PixelRect> limits, const RenderTexture& planned,
                                             const RenderTexture& drawnWhole, const std::string& named) {
  Gpu& gpu = Gpu::Get();
  DrawPlan whole;
  whole.MakeWhole(list);
  size_t hidden = 0;
  size_t clearsLeftOut = 0;
  const auto drawnAlike = [&](std::optional<PixelRect> limit, Color cleared) {
    gpu.Draw({&planned, limit}, list, viewport, {}, cleared);
    hidden += gpu.lastDraw().hiddenQuads;
    clearsLeftOut += limit && !gpu.lastDraw().cleared;
    gpu.Clear({&drawnWhole, limit}, viewport, cleared);
    gpu.DrawAsPlanned({&drawnWhole, limit}, list, viewport, whole);
    const PixelRect shown = limit.value_or(viewport);
    const bool alike = gpu.ReadPixels(planned) == gpu.ReadPixels(drawnWhole);
    EXPECT_TRUE(alike) << named << ", under " << shown.x << ", " << shown.y << ", " << shown.width << " x "
                       << shown.height;
    return alike;
  };
  if (!drawnAlike(std::nullopt, {0.2f, 0.3f, 0.4f, 1})) return {hidden, clearsLeftOut};
  for (size_t each = 0; each < limits.size(); ++each) {
    if (!drawnAlike(limits[each], {0.9f, 0.1f * static_cast<float>(each % 8), 0.5f, 1})) break;
  }
  return {hidden, clearsLeftOut};
}

// GL cuts away what lies before the near plane or beyond the far one: an opaque quad over the whole view with a corner
// there hides nothing of the translucent red quad under it and leaves no clear out, whole or under a limit, as one
// that reaches behind the eye; within the depth range it hides the red quad and the clears.
TEST(DrawPlanOnTheGpu, AQuadThatGlCutsAtTheNearOrTheFarPlaneHidesNothing) {
  const RenderTexture planned(kView.width, kView.height);
  const RenderTexture drawnWhole(kView.width, kView.height);
  // Of each corner, z and w.
  const struct {
    const char* cover;
    std::array<Vector2, 4> depths;
    size_t hidden;
  } cases[] = {
      {"beyond the far plane", {{{1.5f, 1}, {1.5f, 1}, {1.5f, 1}, {1.5f, 1}}}, 0},
      {"before the near plane", {{{-1.5f, 1}, {-1.5f, 1}, {-1.5f, 1}, {-1.5f, 1}}}, 0},
      {"with a corner beyond the far plane", {{{0, 1}, {0, 1}, {3, 1}, {0, 1}}}, 0},
      {"with a corner behind the eye", {{{0, 1}, {0, 1}, {0, 1}, {0, -1}}}, 0},
      {"within the depth range", {{{0.99f, 1}, {-0.99f, 1}, {0, 1}, {0.5f, 1}}}, 1},
  };
  const std::array<Vector2, 4> places{Vector2(-1), Vector2(1, -1), Vector2(1), Vector2(-1, 1)};
  const std::array<PixelRect, 2> limits{PixelRect{20, 20, 30, 30}, PixelRect{0, 0, 100, 100}};
  for (const auto& each : cases) {
    BatchList list;
    AddQuad(list, {}, {10, 10, 80, 80}, {200, 0, 0, 200});
    std::array<Vector4, 4> corners;
    for (size_t corner = 0; corner < 4; ++corner) {
      corners[corner] = Vector4(places[corner] * each.depths[corner].y, each.depths[corner]);
    }
    AddCorners(list, {}, corners);
    const auto [hidden, clearsLeftOut] = ExpectDrawnAsWhole(list, kView, limits, planned, drawnWhole, each.cover);
    EXPECT_EQ(hidden, each.hidden * 3) << each.cover;
    EXPECT_EQ(clearsLeftOut, each.hidden * 2) << each.cover;
  }
}

// Beyond what is drawn and reckoned exactly, an opaque quad over a translucent red one hides nothing and leaves no
// clear out, whole or under limits that hug its edge, in a view of 100 or of 1,080 pixels: at 1e8 view units llvmpipe
// paints only one of its triangles, at 1e6 the float test of a box against a slanted edge errs by many pixels, with a
// w below the smallest normal float, or a little above it, nothing is painted, and of a corner that is not a finite
// number nothing can be told. Within reach, the same slanted quad hides the red one and the clears under the limits
// inside it, and so does a square at a w of 1e-37, or in a clip that reaches far beyond the view.
TEST(DrawPlanOnTheGpu, AQuadBeyondWhatGlDrawsExactlyHidesNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // A square as far out as that each way, and one cut by a slanted edge at x = 0.3 + 0.1 y.
  const auto square = [](float far, float w = 1) {
    return std::array<Vector4, 4>{Vector4(-far * w, -far * w, 0, w), Vector4(far * w, -far * w, 0, w),
                                  Vector4(far * w, far * w, 0, w), Vector4(-far * w, far * w, 0, w)};
  };
  const auto slanted = [](float far) {
    return std::array<Vector4, 4>{Vector4(-far, -far, 0, 1), Vector4(0.3f - 0.1f * far, -far, 0, 1),
                                  Vector4(0.3f + 0.1f * far, far, 0, 1), Vector4(-far, far, 0, 1)};
  };
  const auto with = [](std::array<Vector4, 4> corners, size_t corner, Vector4 at) {
    corners[corner] = at;
    return corners;
  };
  const struct {
    const char* cover;
    std::array<Vector4, 4> corners;
    bool hides;
    Rect clip = kWholeView;
  } cases[] = {
      {"a square at 1e8", square(1e8f), false},
      {"a slanted edge at 1e6", slanted(1e6f), false},
      {"a w below the smallest normal float", square(1, 1e-38f), false},
      {"a corner that is not a number", with(square(2), 2, {kNaN, 2, 0, 1}), false},
      {"a corner at infinity", with(square(2), 2, {kInfinity, kInfinity, 0, 1}), false},
      {"a w at the smallest normal float", square(1, std::numeric_limits<float>::min()), false},
      {"a w a little above the smallest normal float", square(0.9f, 1.2e-38f), false},
      {"a w of 1e-37", square(0.9f, 1e-37f), true},
      {"a slanted edge at 1,000", slanted(1000), true},
      {"a square in a clip to 1e10", square(2), true, Rect{-1e10f, -1e10f, 2e10f, 2e10f}},
  };
  for (const int size : {100, 1080}) {
    const PixelRect view{0, 0, size, size};
    const RenderTexture planned(size, size);
    const RenderTexture drawnWhole(size, size);
    const float pixel = static_cast<float>(size) / 100;
    // Limits a tenth of the view high along the slanted edge, each a little more than half a pixel inside it at its
    // lowest right corner, and one inside the red quad.
    std::vector<PixelRect> limits{{static_cast<int>(20 * pixel), static_cast<int>(20 * pixel),
                                   static_cast<int>(20 * pixel), static_cast<int>(20 * pixel)}};
    for (int row = 0; row < 10; ++row) {
      const int y = row * size / 10;
      limits.push_back(
          {static_cast<int>(std::floor(0.6f * static_cast<float>(size) + y / 10.0f)) - 4, y, 4, size / 10});
    }
    for (const auto& each : cases) {
      BatchList list;
      // Placed as in a view of 100 pixels, whatever its size.
      AddQuad(list, {}, {10, 10, 30, 80}, {200, 0, 0, 200});
      const auto named = fmt::format("{} in {} pixels", each.cover, size);
      AddCorners(list, {.clip = each.clip}, each.corners);
      const auto [hidden, clearsLeftOut] = ExpectDrawnAsWhole(list, view, limits, planned, drawnWhole, named);
      if (each.hides) {
        EXPECT_GT(hidden, 0u) << named;
        EXPECT_GT(clearsLeftOut, 0u) << named;
      } else {
        EXPECT_EQ(hidden, 0u) << named;
        EXPECT_EQ(clearsLeftOut, 0u) << named;
      }
    }
  }
}

// A clip that is turned inside out lets nothing through, as GL would refuse a scissor of a negative size and keep the
// last: a quad in it paints nothing, over a picture drawn in part before.
TEST(DrawPlanOnTheGpu, AQuadInAClipTurnedInsideOutPaintsNothing) {
  Gpu& gpu = Gpu::Get();
  const RenderTexture target(kView.width, kView.height);
  const Rect inverted{0.5f, 0.5f, -1, -1};
  BatchList list;
  AddQuad(list, {.clip = Rect{-1, -1, 1, 1}}, {0, 0, 100, 100}, {0, 0, 200, 255});
  AddQuad(list, {.clip = inverted}, {0, 0, 100, 100}, {200, 0, 0, 255});
  gpu.Draw({&target}, list, kView, {}, Color{0, 0, 0, 1});
  const Bitmap painted = gpu.ReadPixels(target);
  int blue = 0;
  int black = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      blue += painted.Pixel(x, y) == Color32{0, 0, 200, 255};
      black += painted.Pixel(x, y) == Color32{0, 0, 0, 255};
    }
  }
  EXPECT_EQ(blue, 50 * 50);
  EXPECT_EQ(black, 100 * 100 - 50 * 50);
}

// Random lists, drawn as planned and drawn whole, show the same pixels to the bit: in viewports set anywhere in the
// picture, whole and under many limits, some over the viewport's edges or outside it. Over translucent quads lie
// opaque covers, square, turned and in perspective, bands that run over the view's edges, and tiles that hide together
// what lies under them, some in clips, some with corners before the near plane or beyond the far one.
TEST(DrawPlanOnTheGpu, RandomListsDrawnAsPlannedShowWhatTheyShowDrawnWhole) {
  constexpr PixelRect kPicture{0, 0, 320, 320};
  constexpr int kLists = 40;
  constexpr int kLimits = 12;
  const Texture green(Bitmap(16, 16, Color32{0, 200, 0, 255}));
  Bitmap rimmed(32, 32);
  rimmed.Paste(Bitmap(24, 24, Color32{20, 20, 220, 255}), 4, 4);
  const Texture framed(rimmed);
  const RenderTexture planned(kPicture.width, kPicture.height);
  const RenderTexture drawnWhole(kPicture.width, kPicture.height);
  std::mt19937 random(29);
  const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto chance = [&](float share) { return uniform(0, 1) < share; };
  // Most quads lie within the depth range; some wholly before the near plane or beyond the far one, some with a corner
  // there, as z over w of each corner.
  const auto depths = [&] {
    std::array<float, 4> depth{};
    for (float& each : depth) each = uniform(-0.99f, 0.99f);
    const int kind = whole(0, 5);
    if (kind == 0) depth.fill(chance(0.5f) ? 1.5f : -1.5f);
    if (kind == 1) depth[static_cast<size_t>(whole(0, 3))] = chance(0.5f) ? uniform(1.01f, 4) : uniform(-4, -1.01f);
    return depth;
  };
  const auto flat = [&](const std::array<Vector2, 4>& places) {
    const std::array<float, 4> depth = depths();
    std::array<Vector4, 4> corners;
    for (size_t corner = 0; corner < 4; ++corner) corners[corner] = Vector4(places[corner], depth[corner], 1);
    return corners;
  };
  const auto rectangle = [&](const Rect& box) {
    return flat({box.min(), Vector2(box.max().x, box.y), box.max(), Vector2(box.x, box.max().y)});
  };
  const auto turned = [&](Vector2 centre, Vector2 half, float angle) {
    const Vector2 along(std::cos(angle), std::sin(angle));
    const Vector2 up(-along.y, along.x);
    return flat({centre - along * half.x - up * half.y, centre + along * half.x - up * half.y,
                 centre + along * half.x + up * half.y, centre - along * half.x + up * half.y});
  };
  // A rectangle of the world turned about the upright, as a camera with a field of view of 90 degrees, its near plane
  // at 1 and its far one at 10, sees it from `distance` away: the nearest or farthest corners may lie beyond either.
  const auto inPerspective = [&](Vector2 centre, Vector2 half, float angle, float distance) {
    const Matrix4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
    std::array<Vector4, 4> corners;
    const std::array<Vector2, 4> sides{Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)};
    for (size_t corner = 0; corner < 4; ++corner) {
      const Vector2 side = sides[corner] * half * distance;
      const Vector3 world(centre.x * distance + side.x * std::cos(angle), centre.y * distance + side.y,
                          distance + side.x * std::sin(angle));
      corners[corner] = projection * Vector4(world, 1);
    }
    return corners;
  };
  // Each draw from `random` in its own statement, or in braces, which take them in order, so that a seed gives the same
  // lists whatever order a compiler gives a call's arguments.
  const auto place = [&] { return Vector2{uniform(-1.1f, 1.1f), uniform(-1.1f, 1.1f)}; };
  const auto clipOf = [&] {
    if (!chance(0.3f)) return kWholeView;
    const Vector2 a{uniform(-1, 1), uniform(-1, 1)};
    const Vector2 b{uniform(-1, 1), uniform(-1, 1)};
    // Now and then at the view's own edges.
    const Vector2 min = chance(0.3f) ? Vector2(-1) : glm::min(a, b);
    const Vector2 max = chance(0.3f) ? Vector2(1) : glm::max(a, b);
    return Rect::FromCorners(min, max);
  };
  const auto boxOf = [&](Vector2 least, Vector2 most) {
    const Vector2 at = place();
    return Rect::FromCorners(at, at + Vector2{uniform(least.x, most.x), uniform(least.y, most.y)});
  };
  const auto opaqueState = [&] {
    const int kind = whole(0, 3);
    const Texture* texture = kind == 1 ? &green : kind == 2 ? &framed : nullptr;
    return DrawState{.texture = texture, .clip = clipOf()};
  };
  const auto translucent = [&](BatchList& list) {
    const Color32 colour{static_cast<uint8_t>(whole(100, 255)), static_cast<uint8_t>(whole(0, 100)),
                         static_cast<uint8_t>(whole(0, 100)), static_cast<uint8_t>(whole(60, 250))};
    const DrawState state{.clip = clipOf()};
    AddCorners(list, state, rectangle(boxOf(Vector2(0.05f), Vector2(1.2f))), colour);
  };
  size_t hidden = 0;
  size_t clearsLeftOut = 0;
  for (int round = 0; round < kLists; ++round) {
    const PixelRect viewport{whole(0, 80), whole(0, 80), whole(120, 240), whole(120, 240)};
    const Vector2 toPixels = Vector2(viewport.width, viewport.height) * 0.5f;
    BatchList list;
    for (int quad = whole(6, 14); quad-- > 0;) {
      enum Kind { kTranslucent, kSquare, kTurned, kInPerspective, kBand, kTiles };
      const auto kind = static_cast<Kind>(whole(kTranslucent, kTiles));
      // Tiles lie over a translucent quad.
      if (kind == kTranslucent || kind == kTiles) translucent(list);
      if (kind == kTranslucent) continue;
      const DrawState state = opaqueState();
      const Color32 colour{static_cast<uint8_t>(whole(0, 255)), static_cast<uint8_t>(whole(0, 255)),
                           static_cast<uint8_t>(whole(0, 255)), 255};
      if (kind == kSquare) AddCorners(list, state, rectangle(boxOf(Vector2(0.3f), Vector2(2.2f))), colour);
      if (kind == kTurned) {
        const Vector2 centre = place() * 0.6f;
        const Vector2 half{uniform(0.3f, 1.2f), uniform(0.3f, 1.2f)};
        AddCorners(list, state, turned(centre, half, uniform(-1.5f, 1.5f)), colour);
      }
      if (kind == kInPerspective) {
        const Vector2 centre = place() * 0.5f;
        const Vector2 half{uniform(0.2f, 0.9f), uniform(0.2f, 0.9f)};
        const float angle = uniform(-1.2f, 1.2f);
        AddCorners(list, state, inPerspective(centre, half, angle, uniform(1.2f, 9.5f)), colour);
      }
      if (kind == kBand) {
        // Across the view or up it, over its edges at both ends.
        const float from = uniform(-1.2f, 0.8f);
        const float to = from + uniform(0.2f, 0.8f);
        const Rect band =
            chance(0.5f) ? Rect::FromCorners({-1.3f, from}, {1.3f, to}) : Rect::FromCorners({from, -1.3f}, {to, 1.3f});
        AddCorners(list, state, rectangle(band), colour);
      }
      if (kind == kTiles) {
        // Of at least 1,024 pixels, side by side, each perhaps cut in depth.
        const Vector2 side = glm::ceil(Vector2(33 + uniform(0, 8))) / toPixels;
        const Vector2 from = place() - side;
        const int count = whole(2, 4);
        for (int tile = 0; tile < count * count; ++tile) {
          const Vector2 at = from + side * Vector2(tile % count, tile / count);
          AddCorners(list, state, rectangle(Rect::FromCorners(at, at + side)), colour);
        }
      }
    }
    std::vector<PixelRect> limits;
    for (int limit = 0; limit < kLimits; ++limit) {
      const int x = whole(-20, kPicture.width);
      const int y = whole(-20, kPicture.height);
      limits.push_back({x, y, whole(1, 160), whole(1, 160)});
    }
    // Each round starts from the same pixels in both, whatever the last left outside its viewport.
    Gpu::Get().ClearAll({&planned}, Color::Clear());
    Gpu::Get().ClearAll({&drawnWhole}, Color::Clear());
    const auto [roundHidden, roundClears] =
        ExpectDrawnAsWhole(list, viewport, limits, planned, drawnWhole, fmt::format("list {}", round));
    hidden += roundHidden;
    clearsLeftOut += roundClears;
  }
  EXPECT_GT(hidden, 0u);
  EXPECT_GT(clearsLeftOut, 0u);
}

// A quad that `SamplesNoMipmap` says samples no mipmap of its picture shows, drawn with the mipmaps, what the picture
// alone shows, square, turned, slanted or in perspective, and is opaque where the picture is opaque a texel beyond what
// it shows: the plan leaves out what it hides. A little past half its size, the driver takes the mipmaps, and their
// texels take in the picture's clear rim. A slanted quad's edges shrink its picture less than its columns do.
TEST(DrawPlanOnTheGpu, AQuadThatSamplesNoMipmapShowsWhatThePictureAloneShows) {
  Gpu& gpu = Gpu::Get();
  // Noise, opaque from the 8th texel to the 56th, clear around it, as squares of 4 x 4 are told opaque; quads show it
  // from the 9th to the 55th.
  std::mt19937 random(3);
  Bitmap pixels(64, 64);
  for (int y = 8; y < 56; ++y) {
    for (int x = 8; x < 56; ++x)
      pixels.SetPixel(x, y, std::bit_cast<Color32>(static_cast<uint32_t>(random()) | 0xff000000u));
  }
  const Texture mipmapped(pixels, {.mipmaps = true});
  const Texture alone(pixels);
  const Rect shown = Rect::FromCorners(Vector2(9 / 64.0f), Vector2(55 / 64.0f));
  constexpr float kShown = 46;
  const auto turned = [](Vector2 side, float degrees) {
    const float angle = glm::radians(degrees);
    return Vector2(side.x * std::cos(angle) - side.y * std::sin(angle),
                   side.x * std::sin(angle) + side.y * std::cos(angle));
  };
  const struct {
    const char* quad;
    // In pixels: along the picture's rows, along its columns, and the depth of the corners at the end of its rows.
    Vector2 along;
    Vector2 up;
    float farDepth;
    bool noMipmap;
  } cases[] = {
      {"square, shrunk by 1.88", {kShown / 1.88f, 0}, {0, kShown / 1.88f}, 1, true},
      {"square, shrunk by 2.1", {kShown / 2.1f, 0}, {0, kShown / 2.1f}, 1, false},
      {"turned, shrunk by 1.88", turned({kShown / 1.88f, 0}, 30), turned({0, kShown / 1.88f}, 30), 1, true},
      {"turned, shrunk by 2.1", turned({kShown / 2.1f, 0}, 30), turned({0, kShown / 2.1f}, 30), 1, false},
      // Its edges shrink it by 1.5 and 1.6, its columns by 2.5.
      {"slanted", {kShown / 1.5f, 0}, {22.09f, kShown / 2.5f}, 1, false},
      {"in perspective, its near side shrunk by 1.6", {30, 0}, {0, 30}, 1.06f, true},
  };
  constexpr PixelRect kView{0, 0, 100, 100};
  const Vector2 toPixels(50);
  const RenderTexture target(kView.width, kView.height);
  const Color backdrop{0.2f, 0.3f, 0.4f, 1};
  for (const auto& each : cases) {
    const Vector2 origin(20, 20);
    const std::array<Vector2, 4> places{origin, origin + each.along, origin + each.along + each.up, origin + each.up};
    const std::array<Vector2, 4> uvs{shown.min(), Vector2(shown.max().x, shown.y), shown.max(),
                                     Vector2(shown.x, shown.max().y)};
    std::array<ProjectedVertex, 4> corners{};
    for (size_t corner = 0; corner < 4; ++corner) {
      const float depth = corner == 1 || corner == 2 ? each.farDepth : 1;
      corners[corner] = {.position = Vector4((places[corner] / toPixels - 1.0f) * depth, 0, depth),
                         .uv = uvs[corner],
                         .color = kWhite};
    }
    // A red patch under its middle, then the quad.
    const Vector2 middle = origin + (each.along + each.up) / 2.0f;
    const auto listOf = [&](const Texture& picture) {
      BatchList list;
      AddQuad(list, {}, {middle.x - 2, middle.y - 2, 4, 4}, {255, 0, 0, 255});
      std::ranges::copy(corners, list.AddVertices(4));
      list.Append(
          {.state = {.texture = &picture}, .firstVertex = 4, .vertexCount = 4, .min = Vector2(-1), .max = Vector2(1)});
      return list;
    };
    const BatchList withMipmaps = listOf(mipmapped);
    const BatchList fromAlone = listOf(alone);
    const auto drawnWhole = [&](const BatchList& list) {
      DrawPlan whole;
      whole.MakeWhole(list);
      gpu.ClearAll({&target}, backdrop);
      gpu.DrawAsPlanned({&target}, list, kView, whole);
      return gpu.ReadPixels(target);
    };
    const Bitmap sampled = drawnWhole(withMipmaps);
    EXPECT_EQ(SamplesNoMipmap({.texture = &mipmapped}, corners, toPixels), each.noMipmap) << each.quad;
    EXPECT_EQ(sampled == drawnWhole(fromAlone), each.noMipmap) << each.quad;
    EXPECT_EQ(mipmapped.IsOpaque(shown, each.noMipmap), each.noMipmap) << each.quad;
    gpu.Draw({&target}, withMipmaps, kView, {}, backdrop);
    EXPECT_EQ(gpu.lastDraw().hiddenQuads, each.noMipmap ? 1u : 0u) << each.quad;
    EXPECT_EQ(gpu.lastDraw().mipmappedQuads, each.noMipmap ? 0u : 1u) << each.quad;
    EXPECT_TRUE(gpu.ReadPixels(target) == sampled) << each.quad;
  }
}

}  // namespace
}  // namespace jorvel
