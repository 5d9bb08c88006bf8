#include "engine/render/projected_quads.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/damage.h"
#include "engine/render/draw_plan.h"
#include "engine/render/quad_opacity.h"

namespace jorvel {
namespace {

constexpr Vector2 kToPixels{50, 50};

Vector2 OnScreen(const ProjectedVertex& corner) { return *ScreenPlaceOf(corner.position); }

// A plan's questions about pixels, of lists without textures.
struct NoAsking final : PixelAsking {
  void BeforeAsking(const Texture&) override {}
};

// A picture's rectangle in the world, turned and moved at random, as a camera of a wide field of view sees it.
std::array<ProjectedVertex, 4> SeenInPerspective(std::mt19937& random) {
  std::uniform_real_distribution<float> turn(-1.2f, 1.2f);
  std::uniform_real_distribution<float> place(-3, 3);
  std::uniform_real_distribution<float> distance(4, 40);
  const Matrix4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  Matrix4 toWorld = glm::translate(Matrix4(1), {place(random), place(random), distance(random)});
  toWorld = glm::rotate(toWorld, turn(random), {0, 1, 0});
  toWorld = glm::rotate(toWorld, turn(random), {1, 0, 0});
  const std::array<Vector2, 4> corners{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
  std::array<ProjectedVertex, 4> quad{};
  for (size_t corner = 0; corner < 4; ++corner) {
    quad[corner].position = projection * toWorld * Vector4(corners[corner] * 2.0f - 1.0f, 0, 1);
    quad[corner].uv = corners[corner];
  }
  return quad;
}

// The texel that a point on the screen of the triangle shows, as GL interpolates it: evenly in the texture coordinates
// over depth and in one over depth.
Vector2 TexelAt(Vector2 pixel, const std::array<const ProjectedVertex*, 3>& triangle, Vector2 textureSize) {
  std::array<Vector2, 3> at;
  for (size_t corner = 0; corner < 3; ++corner) at[corner] = OnScreen(*triangle[corner]) * kToPixels;
  const glm::mat2 edges(at[1] - at[0], at[2] - at[0]);
  const Vector2 weights = glm::inverse(edges) * (pixel - at[0]);
  const float share[3] = {1 - weights.x - weights.y, weights.x, weights.y};
  Vector2 uvOverDepth(0);
  float overDepth = 0;
  for (size_t corner = 0; corner < 3; ++corner) {
    uvOverDepth += share[corner] * triangle[corner]->uv / triangle[corner]->position.w;
    overDepth += share[corner] / triangle[corner]->position.w;
  }
  return uvOverDepth / overDepth * textureSize;
}

TEST(ProjectedQuads, TheSteepestStepBoundsTheStepsOfEveryPixelAndIsExactForAFlatQuad) {
  // A picture of 10 x 10 over 20 x 20 pixels steps half a texel each way, and as far turned an eighth.
  std::array<ProjectedVertex, 4> flat{};
  const std::array<Vector2, 4> corners{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
  for (const float angle : {0.0f, glm::quarter_pi<float>()}) {
    for (size_t corner = 0; corner < 4; ++corner) {
      const Vector2 side = corners[corner] * 0.4f;
      const Vector2 place(side.x * std::cos(angle) - side.y * std::sin(angle),
                          side.x * std::sin(angle) + side.y * std::cos(angle));
      flat[corner] = {.position = Vector4(place, 0, 1), .uv = corners[corner]};
    }
    EXPECT_NEAR(SteepestStep(flat, {10, 10}, kToPixels), 0.5f, 1e-4f);
  }

  std::mt19937 random(7);
  const Vector2 textureSize(256, 128);
  int seen = 0;
  for (int each = 0; each < 200; ++each) {
    const std::array<ProjectedVertex, 4> quad = SeenInPerspective(random);
    const float bound = SteepestStep(quad, textureSize, kToPixels);
    if (std::ranges::any_of(quad, [](const ProjectedVertex& corner) { return corner.position.w <= 0; })) {
      EXPECT_EQ(bound, std::numeric_limits<float>::infinity());
      continue;
    }
    ++seen;
    float steepest = 0;
    for (const std::array<size_t, 3> corners : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
      const std::array<const ProjectedVertex*, 3> triangle{&quad[corners[0]], &quad[corners[1]], &quad[corners[2]]};
      std::uniform_real_distribution<float> share(0, 1);
      for (int sample = 0; sample < 50; ++sample) {
        float a = share(random);
        float b = share(random);
        if (a + b > 1) std::tie(a, b) = std::pair(1 - a, 1 - b);
        const Vector2 pixel =
            (OnScreen(*triangle[0]) * (1 - a - b) + OnScreen(*triangle[1]) * a + OnScreen(*triangle[2]) * b) *
            kToPixels;
        constexpr float kStep = 1e-2f;
        const Vector2 alongX =
            (TexelAt(pixel + Vector2(kStep, 0), triangle, textureSize) - TexelAt(pixel, triangle, textureSize)) / kStep;
        const Vector2 alongY =
            (TexelAt(pixel + Vector2(0, kStep), triangle, textureSize) - TexelAt(pixel, triangle, textureSize)) / kStep;
        steepest = std::max({steepest, glm::length(alongX), glm::length(alongY)});
      }
    }
    EXPECT_GE(bound * 1.01f, steepest) << each;
  }
  EXPECT_GT(seen, 100);
}

// Corners that an orthographic camera projects have a w of 1, and their box is taken without dividing by it: it must be
// the box of the corners as divided, to the bit, and a quad with any other w is divided as before.
TEST(ProjectedQuads, AQuadWhoseCornersHaveAWOfOneHasTheBoxOfItsCornersAsDivided) {
  const auto dividedBox = [](const std::array<ProjectedVertex, 4>& quad, const Rect& clip) -> std::optional<Rect> {
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    for (const ProjectedVertex& corner : quad) {
      if (!(corner.position.w > 0)) return std::nullopt;
      min = glm::min(min, Vector2(corner.position) / corner.position.w);
      max = glm::max(max, Vector2(corner.position) / corner.position.w);
    }
    return Rect::FromCorners(glm::max(min, clip.min()), glm::min(max, clip.max()));
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(-1.5f, 1.5f);
  const struct {
    const char* quad;
    std::array<float, 4> w;
  } cases[] = {
      {"orthographic", {1, 1, 1, 1}},
      {"one corner farther", {1, 1, 2, 1}},
      {"one corner behind the eye", {1, -1, 1, 1}},
      {"in perspective", {3, 0.5f, 7, 2}},
  };
  for (const auto& each : cases) {
    for (int round = 0; round < 200; ++round) {
      std::array<ProjectedVertex, 4> quad{};
      for (size_t corner = 0; corner < 4; ++corner) {
        quad[corner].position = {place(random), place(random), place(random), each.w[corner]};
      }
      // Now and then a corner on the edge of the clip, or at a negative zero.
      if (round % 10 == 0) quad[round / 10 % 4].position.x = round % 20 == 0 ? -0.0f : -0.5f;
      const Rect clip = Rect::FromCorners({-0.5f, -1}, {1, place(random)});
      const std::optional<Rect> box = ScreenBoxOf(quad, clip);
      const std::optional<Rect> divided = dividedBox(quad, clip);
      ASSERT_EQ(box.has_value(), divided.has_value()) << each.quad << ", round " << round;
      if (!box) continue;
      using Bits = std::array<uint32_t, 4>;
      EXPECT_EQ(std::bit_cast<Bits>(*box), std::bit_cast<Bits>(*divided)) << each.quad << ", round " << round;
    }
  }
}

// A point has a place on the screen only where it lies before the eye at a w that GL draws and divides to a finite
// place; a cover's corner only within the guard band and the depth range too.
TEST(ProjectedQuads, APointHasAPlaceOnTheScreenOnlyWhereGlDrawsIt) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kLeastNormal = std::numeric_limits<float>::min();
  const struct {
    const char* point;
    Vector4 at;
    std::optional<Vector2> place;
    bool drawnWhereItFalls;
  } cases[] = {
      {"of a sprite", {0.5f, -0.25f, 0, 1}, Vector2(0.5f, -0.25f), true},
      {"in perspective", {1, -3, 1, 4}, Vector2(0.25f, -0.75f), true},
      {"at the guard band", {kGuardBand * 2, 0, 0, 2}, Vector2(kGuardBand, 0), true},
      {"beyond the guard band", {kGuardBand * 2.5f, 0, 0, 2}, Vector2(kGuardBand * 1.25f, 0), false},
      {"at 1e8", {1e8f, -1e8f, 0, 1}, Vector2(1e8f, -1e8f), false},
      {"at a w of 1e-37", {1e-37f, 0, 0, 1e-37f}, Vector2(1, 0), true},
      {"at a w a little above the smallest normal", {1.2e-38f, 0, 0, 1.2e-38f}, std::nullopt, false},
      {"at the smallest normal w", {kLeastNormal, 0, 0, kLeastNormal}, std::nullopt, false},
      {"at a w below it", {1e-38f, 0, 0, 1e-38f}, std::nullopt, false},
      {"on the eye's plane", {1, 1, 0, 0}, std::nullopt, false},
      {"behind the eye", {1, 1, 0, -1}, std::nullopt, false},
      {"at an infinite w", {1, 1, 0, kInfinity}, std::nullopt, false},
      {"at a w that is not a number", {1, 1, 0, kNaN}, std::nullopt, false},
      {"at an x that is not a number", {kNaN, 0, 0, 1}, std::nullopt, false},
      {"at an infinite y", {0, -kInfinity, 0, 1}, std::nullopt, false},
      {"that divides beyond the floats", {1e38f, 0, 0, 0.01f}, std::nullopt, false},
      {"at a depth that is not a number", {0, 0, kNaN, 1}, Vector2(0), false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(ScreenPlaceOf(each.at), each.place) << each.point;
    EXPECT_EQ(LiesWhereDrawn({.position = each.at}), each.drawnWhereItFalls) << each.point;
  }
}

// A clip turned inside out either way lets no pixel through, rather than a size below 0 that GL would refuse; one
// beyond the view, however far, lets the view through to its edges.
TEST(ProjectedQuads, AScissorIsNeverOfANegativeSizeNorBeyondTheView) {
  constexpr PixelRect kView{10, 20, 100, 100};
  const struct {
    Rect clip;
    PixelRect scissor;
  } cases[] = {
      {Rect{-0.5f, -0.5f, 1, 1}, {35, 45, 50, 50}},
      {Rect{0.5f, 0.5f, -1, -1}, {85, 95, 0, 0}},
      {Rect{-0.5f, 0.5f, 1, -1}, {35, 95, 50, 0}},
      {Rect{0.003f, -1, -0.002f, 2}, {60, 20, 0, 100}},
      {Rect{-1e10f, -1e10f, 2e10f, 2e10f}, {10, 20, 100, 100}},
      {Rect{-3, 0, 1e10f, 1e10f}, {10, 70, 100, 50}},
      {Rect{1e10f, -1e10f, 1, 1}, {110, 20, 0, 0}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(ScissorOf(each.clip, kView), each.scissor) << each.clip.x << ", " << each.clip.y;
  }
}

// GL cuts a quad at the near and the far planes, so one with a corner before the one or beyond the other paints only
// part of what lies between its corners: like one that reaches behind the eye, it is opaque to nothing that asks, the
// plan and its mask of small quads, the painter's covers and what they hide, within a view or from one above. Within
// the depth range, to its very planes, it hides the quad under it from each of them.
TEST(ProjectedQuads, AQuadThatGlCutsInDepthHidesNothingFromAnyone) {
  constexpr PixelRect kViewport{0, 0, 100, 100};
  // Of each corner, z and w.
  const struct {
    const char* quad;
    std::array<Vector2, 4> depths;
    bool hides;
  } cases[] = {
      {"within the depth range", {{{0, 1}, {0.99f, 1}, {-0.99f, 1}, {0.5f, 1}}}, true},
      {"on the near and the far planes", {{{-1, 1}, {1, 1}, {1, 1}, {-1, 1}}}, true},
      {"in perspective, within it", {{{1.9f, 2}, {-2, 2}, {0, 0.5f}, {0.5f, 1}}}, true},
      {"beyond the far plane", {{{1.5f, 1}, {1.5f, 1}, {1.5f, 1}, {1.5f, 1}}}, false},
      {"before the near plane", {{{-1.5f, 1}, {-1.5f, 1}, {-1.5f, 1}, {-1.5f, 1}}}, false},
      {"with a corner beyond the far plane", {{{0, 1}, {0, 1}, {1.01f, 1}, {0, 1}}}, false},
      {"in perspective, a corner before the near plane", {{{0, 2}, {-2.1f, 2}, {0, 0.5f}, {0, 1}}}, false},
      {"with a corner behind the eye", {{{0, 1}, {0, 1}, {0, -1}, {0, 1}}}, false},
  };
  // A picture under most of the view, moved, and the quad over it.
  const Rect cover = Rect::FromCorners(Vector2(-0.9f), Vector2(0.9f));
  const Rect inside = Rect::FromCorners(Vector2(-0.5f), Vector2(0.5f));
  const auto listOf = [&](const std::array<ProjectedVertex, 4>& quad, float pictureAt) {
    BatchList list;
    const std::array<Vector2, 4> places{Vector2(pictureAt, -0.6f), Vector2(pictureAt + 1, -0.6f),
                                        Vector2(pictureAt + 1, 0.4f), Vector2(pictureAt, 0.4f)};
    ProjectedVertex* picture = list.AddVertices(4);
    for (size_t corner = 0; corner < 4; ++corner) {
      picture[corner] = {.position = Vector4(places[corner], 0, 1), .color = {255, 0, 0, 200}};
    }
    list.Append({.firstVertex = 0, .vertexCount = 4, .min = places[0], .max = places[2], .tinted = true});
    std::ranges::copy(quad, list.AddVertices(4));
    list.Append({.firstVertex = 4, .vertexCount = 4, .min = cover.min(), .max = cover.max()});
    return list;
  };
  for (const auto& each : cases) {
    const std::array<Vector2, 4> places{cover.min(), Vector2(cover.max().x, cover.y), cover.max(),
                                        Vector2(cover.x, cover.max().y)};
    std::array<ProjectedVertex, 4> quad{};
    for (size_t corner = 0; corner < 4; ++corner) {
      const Vector2 depth = each.depths[corner];
      quad[corner] = {.position = Vector4(places[corner] * depth.y, depth), .color = {255, 255, 255, 255}};
    }
    EXPECT_EQ(IsConvex(quad), each.hides) << each.quad;
    EXPECT_EQ(SquareBoxOf(quad).has_value(), each.hides) << each.quad;
    EXPECT_EQ(OpaqueBox({}, quad, kToPixels).has_value(), each.hides) << each.quad;
    EXPECT_EQ(Hides({}, quad, inside, kToPixels), each.hides) << each.quad;
    CoverMask mask;
    mask.Reset({kViewport.width, kViewport.height});
    mask.Add(quad, kWholeView, kToPixels);
    EXPECT_EQ(mask.Hides(inside, kToPixels), each.hides) << each.quad;
    // The plan leaves the picture out, and the clear of a limit inside the quad.
    const BatchList before = listOf(quad, -0.7f);
    const BatchList after = listOf(quad, -0.5f);
    NoAsking asking;
    DrawPlan plan;
    plan.Make({.list = after, .viewport = kViewport, .limit = PixelRect{30, 30, 40, 40}, .clear = true}, asking);
    EXPECT_EQ(plan.counts().hiddenQuads, each.hides ? 1u : 0u) << each.quad;
    EXPECT_EQ(plan.clears(), !each.hides) << each.quad;
    // The painter takes the picture moved as hidden, and the quad as a cover to a view under it.
    PaintedList was;
    PaintedList now;
    was.Take(before);
    now.Take(after);
    EXPECT_EQ(now.MayHide(1).has_value(), each.hides) << each.quad;
    std::vector<Rect> covers;
    now.AddCovers(0.5f, kToPixels, covers);
    EXPECT_EQ(covers.size(), each.hides ? 1u : 0u) << each.quad;
    ChangeFinder finder;
    std::vector<PixelRect> found;
    finder.Find(was, now, kViewport, [&](const PixelRect& pixels) { found.push_back(pixels); });
    const bool repaintsMiddle = std::ranges::any_of(found, [](const PixelRect& rect) {
      return rect.x <= 50 && 50 < rect.x + rect.width && rect.y <= 45 && 45 < rect.y + rect.height;
    });
    EXPECT_EQ(repaintsMiddle, !each.hides) << each.quad;
  }
}

TEST(ProjectedQuads, ABoxThatACoverHidesHasEveryPixelInsideIt) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-1.2f, 1.2f);
  std::uniform_real_distribution<float> corner(-1, 0.95f);
  int hidden = 0;
  for (int each = 0; each < 300; ++each) {
    const std::array<ProjectedVertex, 4> quad = SeenInPerspective(random);
    if (!IsConvex(quad)) continue;
    const Rect clip = Rect::FromCorners({-1, place(random) * 0.5f - 0.5f}, {1, 1});
    const std::optional<Rect> box = ScreenBoxOf(quad, clip);
    if (!box || !(box->width > 0 && box->height > 0)) continue;
    const Cover cover(quad, clip, *box, kToPixels);
    for (int tried = 0; tried < 100; ++tried) {
      const Vector2 a(corner(random), corner(random));
      const Rect inside = Rect::FromCorners(a, a + 0.05f);
      if (!cover.Hides(inside)) continue;
      ++hidden;
      // Every corner of the box lies inside the clip and on the inner side of each of the quad's edges.
      for (const Vector2& point :
           {inside.min(), inside.max(), Vector2(inside.x, inside.max().y), Vector2(inside.max().x, inside.y)}) {
        EXPECT_TRUE(clip.x <= point.x && point.x <= clip.max().x && clip.y <= point.y && point.y <= clip.max().y);
        int side = 0;
        for (size_t edge = 0; edge < 4; ++edge) {
          const Vector2 from = OnScreen(quad[edge]);
          const Vector2 along = OnScreen(quad[(edge + 1) % 4]) - from;
          const Vector2 to = point - from;
          const int turn = along.x * to.y - along.y * to.x > 0 ? 1 : -1;
          side += turn;
        }
        EXPECT_EQ(std::abs(side), 4) << each;
      }
    }
  }
  EXPECT_GT(hidden, 20);
}

// What a quad shows over a box inside it, as GL interpolates it in the triangle that holds each pixel, lies in the part
// of the texture that is found for the box.
TEST(ProjectedQuads, ThePartOfTheTextureUnderABoxHoldsEveryTexelShownInIt) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> corner(-1, 0.9f);
  std::uniform_real_distribution<float> share(0, 1);
  int checked = 0;
  for (int each = 0; each < 300; ++each) {
    std::array<ProjectedVertex, 4> quad = SeenInPerspective(random);
    // Half of them do not lay the texture out as a flat picture would, so that each triangle shows it otherwise.
    if (each % 2) quad[2].uv += Vector2(share(random), share(random)) * 0.3f;
    const std::optional<Rect> box = ScreenBoxOf(quad, kWholeView);
    if (!IsConvex(quad) || !box) continue;
    const Cover cover(quad, kWholeView, *box, kToPixels);
    for (int tried = 0; tried < 50; ++tried) {
      const Vector2 a(corner(random), corner(random));
      const Rect inside = Rect::FromCorners(a, a + 0.1f);
      if (!cover.Hides(inside)) continue;
      const std::optional<Rect> part = TexturePartUnder(quad, inside);
      ASSERT_TRUE(part) << each;
      for (int point = 0; point < 20; ++point) {
        const Vector2 pixel = (inside.min() + Vector2(share(random), share(random)) * inside.size()) * kToPixels;
        for (const std::array<const ProjectedVertex*, 3>& triangle :
             {std::array<const ProjectedVertex*, 3>{&quad[0], &quad[1], &quad[2]},
              std::array<const ProjectedVertex*, 3>{&quad[0], &quad[2], &quad[3]}}) {
          std::array<Vector2, 3> at;
          for (size_t i = 0; i < 3; ++i) at[i] = OnScreen(*triangle[i]) * kToPixels;
          const Vector2 weights = glm::inverse(glm::mat2(at[1] - at[0], at[2] - at[0])) * (pixel - at[0]);
          if (weights.x < 0 || weights.y < 0 || weights.x + weights.y > 1) continue;
          const Vector2 texel = TexelAt(pixel, triangle, Vector2(1));
          constexpr float kRounding = 1e-4f;
          EXPECT_TRUE(part->x - kRounding <= texel.x && texel.x <= part->max().x + kRounding &&
                      part->y - kRounding <= texel.y && texel.y <= part->max().y + kRounding)
              << each;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 500);
}

// What is surely painted inside a box lies a margin inside each of its sides but those at the view's own edges or
// beyond them, in view coordinates as a clip is taken and in whole pixels as the painter takes a quad's box; a box
// narrower than twice the margin has nothing inside. In a view of 100 x 100 pixels, with a margin of 2 pixels.
TEST(ProjectedQuads, WhatIsPaintedInsideABoxLiesAMarginInsideButAtTheViewsOwnEdges) {
  constexpr PixelRect kView{0, 0, 100, 100};
  const auto inView = [](Vector2 min, Vector2 max) {
    return Rect::FromCorners(min / 50.0f - 1.0f, max / 50.0f - 1.0f);
  };
  const struct {
    const char* box;
    Vector2 min;
    Vector2 max;
    // In pixels: inside the box in view coordinates, and its whole pixels inside.
    std::optional<Rect> inside;
    PixelRect pixels;
  } cases[] = {
      {"the whole view", {0, 0}, {100, 100}, Rect{0, 0, 100, 100}, {0, 0, 100, 100}},
      {"a pixel in from each edge", {1, 1}, {99, 99}, Rect{3, 3, 94, 94}, {3, 3, 94, 94}},
      {"at the left and lower edges", {0, 0}, {75, 50}, Rect{0, 0, 73, 48}, {0, 0, 73, 48}},
      {"at the right and upper edges", {25, 12.5f}, {100, 100}, Rect{27, 14.5f, 73, 85.5f}, {27, 15, 73, 85}},
      {"beyond the view's edges across", {-10, 25}, {110, 75}, Rect{-10, 27, 120, 46}, {0, 27, 100, 46}},
      {"between pixels", {12.5f, 37.5f}, {87.5f, 62.5f}, Rect{14.5f, 39.5f, 71, 21}, {15, 40, 70, 20}},
      {"narrower than twice the margin", {25, 25}, {28, 75}, std::nullopt, {}},
  };
  for (const auto& each : cases) {
    const Rect box = inView(each.min, each.max);
    const Rect inside = InsideButAtTheViewsEdges(box, Vector2(kClipMargin) / 50.0f);
    if (each.inside) {
      const Rect wanted = inView(each.inside->min(), each.inside->max());
      EXPECT_NEAR(inside.x, wanted.x, 1e-5f) << each.box;
      EXPECT_NEAR(inside.y, wanted.y, 1e-5f) << each.box;
      EXPECT_NEAR(inside.max().x, wanted.max().x, 1e-5f) << each.box;
      EXPECT_NEAR(inside.max().y, wanted.max().y, 1e-5f) << each.box;
    } else {
      EXPECT_FALSE(inside.width > 0 && inside.height > 0) << each.box;
    }
    EXPECT_EQ(PixelsInside(box, kView, static_cast<int>(kClipMargin)), each.pixels) << each.box;
  }
}

// Of tiles square to a view of 200 x 120 pixels, at random places and sizes and in random clips, a box that the mask
// says hidden has every pixel that it reaches, and one beyond, painted by a tile as GL fills it: its centre inside the
// tile and inside the scissor that the clip rounds to. Tiles that meet hide what lies within them.
TEST(ProjectedQuads, WhatACoverMaskHidesIsPaintedWholeByItsTiles) {
  const Vector2Int size{200, 120};
  const Vector2 toPixels = Vector2(size) * 0.5f;
  const auto quadOf = [](const Rect& rect) {
    std::array<ProjectedVertex, 4> quad{};
    const std::array<Vector2, 4> corners{rect.min(), Vector2(rect.x, rect.max().y), rect.max(),
                                         Vector2(rect.max().x, rect.y)};
    for (size_t corner = 0; corner < 4; ++corner) quad[corner].position = Vector4(corners[corner], 0, 1);
    return quad;
  };
  struct Tile {
    Rect rect;
    Rect clip;
  };
  const auto painted = [&](const std::vector<Tile>& tiles, Vector2Int pixel) {
    const Vector2 centre = Vector2(pixel) + 0.5f;
    return std::ranges::any_of(tiles, [&](const Tile& tile) {
      const Vector2 low = (tile.rect.min() + 1.0f) * toPixels;
      const Vector2 high = (tile.rect.max() + 1.0f) * toPixels;
      const Vector2 scissorLow = glm::round((tile.clip.min() + 1.0f) * toPixels);
      const Vector2 scissorHigh = glm::round((tile.clip.max() + 1.0f) * toPixels);
      return glm::all(glm::greaterThan(centre, glm::max(low, scissorLow))) &&
             glm::all(glm::lessThan(centre, glm::min(high, scissorHigh)));
    });
  };
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(-1.1f, 1);
  std::uniform_real_distribution<float> side(0.05f, 0.6f);
  const Vector2 overlap = 0.1f / toPixels;
  CoverMask mask;
  int hidden = 0;
  for (int round = 0; round < 200; ++round) {
    mask.Reset(size);
    std::vector<Tile> tiles;
    // Now and then a grid of tiles that overlap a little, as a board's cells do, whose union holds the box
    // inside it.
    const bool grid = round % 4 == 0;
    const Vector2 origin(place(random), place(random));
    const Vector2 pitch(side(random) / 2, side(random) / 2);
    for (int each = 0; each < 6; ++each) {
      const Rect rect = grid ? Rect(origin.x + each % 3 * pitch.x, origin.y + each / 3 * pitch.y, pitch.x + overlap.x,
                                    pitch.y + overlap.y)
                             : Rect(place(random), place(random), side(random), side(random));
      const Rect clip = each % 3 == 2 ? Rect::FromCorners({place(random), -1}, {1, 1}) : kWholeView;
      tiles.push_back({rect, grid ? kWholeView : clip});
      mask.Add(quadOf(tiles.back().rect), tiles.back().clip, toPixels);
    }
    if (grid) {
      const Rect inside(origin.x + pitch.x * 0.5f, origin.y + pitch.y * 0.5f, pitch.x * 2, pitch.y);
      const bool onScreen = inside.x > -1 && inside.y > -1 && inside.max().x < 1 && inside.max().y < 1;
      if (onScreen && pitch.x * toPixels.x > 4 && pitch.y * toPixels.y > 4) {
        EXPECT_TRUE(mask.Hides(inside, toPixels)) << round;
      }
    }
    for (int tried = 0; tried < 100; ++tried) {
      const Vector2 a(place(random), place(random));
      const Rect box = Rect::FromCorners(a, a + Vector2(side(random), side(random)) * 0.3f);
      if (!mask.Hides(box, toPixels)) continue;
      ++hidden;
      const Vector2Int low = glm::max(Vector2Int(glm::floor((box.min() + 1.0f) * toPixels)) - 1, Vector2Int(0));
      const Vector2Int high = glm::min(Vector2Int(glm::ceil((box.max() + 1.0f) * toPixels)) + 1, size);
      for (int y = low.y; y < high.y; ++y) {
        for (int x = low.x; x < high.x; ++x) ASSERT_TRUE(painted(tiles, {x, y})) << round << ": " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(hidden, 100);
  // A tile turned, even a little, is not taken.
  mask.Reset(size);
  std::array<ProjectedVertex, 4> turned = quadOf({-0.5f, -0.5f, 1, 1});
  turned[1].position.x += 0.01f;
  mask.Add(turned, kWholeView, toPixels);
  EXPECT_FALSE(mask.Hides({-0.1f, -0.1f, 0.2f, 0.2f}, toPixels));
}

}  // namespace
}  // namespace jorvel
