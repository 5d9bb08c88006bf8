// Scenes are drawn on a screen of 100 x 100, whose centre is the world's origin, and their pixels are read back.

#include <malloc.h>

#include <future>
#include <numeric>
#include <random>

#include "engine/async/workers.h"
#include "engine/render/atlas_baking.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/quad_opacity.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_painter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap.h"
#include "engine/scene/agenda.h"
#include "support/allocations.h"
#include "support/gl_refusals.h"
#include "support/logged_errors.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite = Color32::White();
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

MATCHER_P(IsAbout, want, fmt::format("is about ({}, {}, {}, {})", want.r, want.g, want.b, want.a)) {
  return std::abs(arg.r - want.r) <= 3 && std::abs(arg.g - want.g) <= 3 && std::abs(arg.b - want.b) <= 3 &&
         std::abs(arg.a - want.a) <= 3;
}

// Draws on the overlay whatever a test tells it to.
class Sketch final : public Drawable {
 public:
  explicit Sketch(std::function<void(DrawList&)> draw) : mDraw(std::move(draw)) { RenderSystem::Get().Add(this); }
  ~Sketch() { RenderSystem::Get().Remove(this); }

  void Draw(DrawList& list) override {
    if (!list.isOverlay()) return;
    list.BeginItem(0, {});
    mDraw(list);
  }

 private:
  std::function<void(DrawList&)> mDraw;
};

// Whether the painter's last paint repainted the pixel.
bool Repainted(const ScreenPainter& painter, Vector2Int pixel) {
  return std::ranges::any_of(painter.repainted(), [&](const PixelRect& rect) {
    return rect.x <= pixel.x && pixel.x < rect.x + rect.width && rect.y <= pixel.y && pixel.y < rect.y + rect.height;
  });
}

Mesh Box(const Rect& rect, Color32 color = kWhite) {
  Mesh mesh;
  mesh.AddRect(rect, {0, 0, 1, 1}, color);
  return mesh;
}

// Counts the lists that it is asked to draw in, and draws nothing.
class CountingRenderer final : public Renderer {
 public:
  Bounds bounds() const override { return {}; }

  mutable int cameraLists = 0;
  mutable int overlayLists = 0;

 private:
  bool IsDrawnIn(const DrawList& list) const override {
    ++(list.isOverlay() ? overlayLists : cameraLists);
    return false;
  }
  void AddMeshes(DrawList&) override {}
};

class Drawing : public PrefabTest {
 protected:
  Drawing() : PrefabTest({.deterministic = true, .screenSize = {100, 100}}) {
    // A red patch near the top left of a transparent picture, and a white square in a red frame.
    Bitmap corner(40, 40);
    corner.Paste(Bitmap(10, 10, kRed), 5, 5);
    Bitmap frame(24, 24, kRed);
    frame.Paste(Bitmap(8, 8, kWhite), 8, 8);
    const std::vector<SpriteSource> sprites{
        {"White", Bitmap(20, 20, kWhite)}, {"Corner", corner}, {"Frame", frame, {0.5f, 0.5f}, {4, 4, 4, 4}, 2}};
    mAssets.AddStored("atlas", "a", BakeAtlas(sprites));
    for (const SpriteSource& each : sprites) mAssets.AddStored("sprite", "a/" + each.name, BakeSprite("a", each.name));
    mAssets.Add("Other", Sprite::Create(std::make_shared<Texture>(Bitmap(20, 20, kGreen))));
  }

  // The camera, followed by these objects.
  void Show(const std::string& children) {
    Build("children:\n    Camera: {tag: MainCamera, at: [0, 0, -10], Camera: {orthographicSize: 50}}" + children);
  }

  static Color32 PixelAt(int x, int y) {
    return RenderSystem::Get().ReadScreen({x + 50.0f, y + 50.0f, 1, 1}).Pixel(0, 0);
  }

  struct RepaintCase {
    const char* change;
    std::function<void()> make;
    bool repaints;
  };
  // Makes each change in turn, a frame apart, and paints only what it changed, the picture always what a whole repaint
  // shows; `check` is given the painter, whether it repainted anything, and the case.
  void PaintEachChange(ScreenPainter& painter, const auto& cases, const auto& check) {
    for (const auto& each : cases) {
      each.make();
      StepFrames();
      const bool repainted = painter.Paint({100, 100});
      check(painter, repainted, each);
      EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)))
          << each.change;
    }
  }
  // Whether anything is repainted for each change.
  void ExpectRepaints(std::span<const RepaintCase> cases) {
    ScreenPainter painter;
    painter.Paint({100, 100});
    PaintEachChange(painter, cases, [](const ScreenPainter&, bool repainted, const RepaintCase& each) {
      EXPECT_EQ(repainted, each.repaints) << each.change;
    });
  }

  const Matrix4 mFlat{1};
};

TEST_F(Drawing, TrimmedSpritesKeepTheirPlaceWhenFlippedOrSeenFromBehind) {
  Show(R"(
    Sprite: {scale: [1, 1, 0], SpriteRenderer: {sprite: a/Corner}})");
  EXPECT_EQ(PixelAt(-15, 14), kRed);
  EXPECT_EQ(PixelAt(-6, 5), kRed);
  EXPECT_EQ(PixelAt(-16, 14), kBlack);
  EXPECT_EQ(PixelAt(-6, 4), kBlack);

  At<SpriteRenderer>("Sprite")->SetFlipY(true);
  EXPECT_EQ(PixelAt(-10, -10), kRed);
  At("Sprite")->SetLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(PixelAt(10, -10), kRed);
}

TEST_F(Drawing, SlicedBordersKeepTheirSizeAndTilesRepeat) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/Frame, drawMode: Sliced, size: [80, 40]}})");
  EXPECT_EQ(PixelAt(37, 0), kRed);
  EXPECT_EQ(PixelAt(28, 0), kWhite);
  EXPECT_EQ(PixelAt(0, 17), kRed);
  EXPECT_EQ(PixelAt(41, 0), kBlack);

  At<SpriteRenderer>("Sprite")->SetDrawMode(SpriteDrawMode::Tiled);
  RenderSystem::Get().CaptureScreen();
  EXPECT_EQ(RenderSystem::Get().stats().quads, (2 + 18) * (2 + 8));
}

TEST_F(Drawing, SortsByOrderThenDepth) {
  Show(R"(
    Near: {SpriteRenderer: {sprite: a/White, color: "#F00"}}
    Far: {at: [0, 0, 5], SpriteRenderer: {sprite: Other}})");
  EXPECT_EQ(PixelAt(0, 0), kRed);
  At<SpriteRenderer>("Far")->SetSortingOrder(1);
  EXPECT_EQ(PixelAt(0, 0), kGreen);
  At("Far")->sceneObject().SetActive(false);
  StepFrames();
  EXPECT_EQ(PixelAt(0, 0), kRed);
}

TEST_F(Drawing, BatchesAcrossTexturesOnlyWhereNothingOverlaps) {
  Show(R"(
    A: {at: [-30, 0], SpriteRenderer: {sprite: a/White}}
    LabelA: {at: [-30, 0], SpriteRenderer: {sprite: Other}}
    B: {at: [30, 0], SpriteRenderer: {sprite: a/White, material: {shader: Additive}}}
    LabelB: {at: [30, 0], SpriteRenderer: {sprite: Other}}
    Outside: {at: [300, 0], SpriteRenderer: {sprite: a/White, material: {shader: Greyscale}}})");
  EXPECT_EQ(PixelAt(30, 0), kGreen);
  EXPECT_EQ(RenderSystem::Get().stats().drawCalls, 2);
  At("B")->SetLocalPosition({-30, 0, 0});
  EXPECT_EQ(PixelAt(-30, 0), kWhite);
  EXPECT_EQ(RenderSystem::Get().stats().drawCalls, 3);
}

TEST_F(Drawing, ARendererIsAskedOnlyForTheCamerasUnlessItMayDrawOnTheOverlay) {
  Show("");
  const Ref<CountingRenderer> renderer = SceneObject::Create("Counting")->AddComponent<CountingRenderer>();
  RenderSystem::Get().CaptureScreen();
  EXPECT_EQ(renderer->cameraLists, 1);
  EXPECT_EQ(renderer->overlayLists, 0);
}

TEST_F(Drawing, MaterialsOverABlueGround) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/Corner}})");
  Camera::Main()->SetBackgroundColor(kBlue.ToColor());
  const struct {
    const char* material;
    float alpha;
    Color32 onPatch;
  } cases[] = {
      {"{}", 0.5f, {128, 0, 127, 255}},
      {"{shader: Additive}", 0.5f, {128, 0, 255, 255}},
      {"{shader: Greyscale}", 1, {76, 76, 76, 255}},
      {"{shader: Greyscale, amount: 0}", 1, kRed},
      {"{shader: SolidColor, color: '#0F0'}", 1, kGreen},
      {"{shader: Backed, color: '#0F0'}", 1, kRed},
      {"{shader: MaskFade, color: '#0F0', amount: 0.5}", 1, {0, 128, 127, 255}},
  };
  for (const auto& each : cases) {
    At<SpriteRenderer>("Sprite")->SetMaterial(Material::Load(ParseYaml(each.material, "m.yaml"), mAssets));
    At<SpriteRenderer>("Sprite")->SetAlpha(each.alpha);
    EXPECT_THAT(PixelAt(-10, 10), IsAbout(each.onPatch)) << each.material;
  }
}

TEST_F(Drawing, MaskFadeRunsFromAllToNothingInTheMasksOrder) {
  Material fade(Shader::MaskFade);
  fade.mask = std::make_shared<Texture>(Bitmap(2, 1, PixelFormat::OneChannel, {0, 255}));
  Sketch sketch([&](DrawList& list) { list.Add(Box(Screen::rect()), mFlat, {.material = &fade}); });
  for (const auto& [amount, left, right] :
       {std::tuple{0.0f, kWhite, kWhite}, {0.5f, kBlack, kWhite}, {1, kBlack, kBlack}}) {
    fade.amount = amount;
    EXPECT_EQ(PixelAt(-45, 0), left) << amount;
    EXPECT_EQ(PixelAt(45, 0), right) << amount;
  }
}

TEST_F(Drawing, DistanceFieldsAreCutAtTheirEdgeAndFollowUpdates) {
  Texture field(Bitmap(2, 2, PixelFormat::OneChannel, {0, 255, 0, 255}));
  Mesh mesh = Box(Screen::rect(), kRed);
  Sketch sketch(
      [&](DrawList& list) { list.Add(mesh, mFlat, {&field, Material::Standard(Shader::DistanceField).get()}); });
  EXPECT_EQ(PixelAt(-3, 0), kBlack);
  EXPECT_EQ(PixelAt(3, 0), kRed);
  for (Vertex& vertex : mesh.vertices) vertex.edge.x = 0.3f;
  EXPECT_EQ(PixelAt(-3, 0), kRed);

  field.Update(Bitmap(1, 1, PixelFormat::OneChannel, {255}), 0, 0);
  EXPECT_EQ(PixelAt(-45, 45), kRed);
  EXPECT_EQ(PixelAt(-45, -45), kBlack);
}

TEST_F(Drawing, MasksAndClipsNestAndEnd) {
  const Texture rightHalf(Bitmap(2, 1, PixelFormat::OneChannel, {0, 255}));
  Sketch sketch([&](DrawList& list) {
    list.PushMask(Box(Screen::rect()), mFlat, &rightHalf);
    list.PushMask(Box({0, 50, 100, 50}), mFlat, nullptr);
    list.Add(Box(Screen::rect(), kRed), mFlat, {});
    list.PopMask();
    list.PushClip({0, 0, 100, 20}, mFlat);
    list.Add(Box(Screen::rect(), kGreen), mFlat, {});
    list.BeginItem(1, {});
    list.PushMask(Box({0, 40, 100, 20}), mFlat, nullptr);
    list.Add(Box(Screen::rect(), kBlue), mFlat, {});
  });
  const std::pair<Vector2Int, Color32> expected[] = {{{25, 25}, kRed},    {{-25, 25}, kBlack},  {{25, -20}, kBlack},
                                                     {{25, -40}, kGreen}, {{-25, -40}, kBlack}, {{25, 0}, kBlue},
                                                     {{-25, 0}, kBlue}};
  for (const auto& [at, color] : expected) EXPECT_EQ(PixelAt(at.x, at.y), color) << at.x << ", " << at.y;
}

// A mask's shape is not painted, so a shape of no colour, which would be left out if it were painted, opens its area
// all the same.
TEST_F(Drawing, AMaskOpensItsShapeWhateverItsColour) {
  Sketch sketch([&](DrawList& list) {
    list.PushMask(Box({0, 0, 50, 50}, {0, 0, 0, 0}), mFlat, nullptr);
    list.Add(Box(Screen::rect(), kRed), mFlat, {});
  });
  EXPECT_EQ(PixelAt(-25, -25), kRed);
  EXPECT_EQ(PixelAt(25, 25), kBlack);
}

TEST_F(Drawing, WhatAQuadDrawnLaterHidesOrWhatShowsNothingIsNotDrawn) {
  // A red square in the middle, then whatever each case draws over it.
  const Rect middle{40, 40, 20, 20};
  const Rect larger{30, 30, 40, 40};
  const Matrix4 turned = glm::rotate(glm::translate(mFlat, {50, 50, 0}), glm::radians(30.0f), {0, 0, 1});
  const Rect aroundOrigin{-25, -25, 50, 50};
  const Texture green(Bitmap(16, 16, kGreen));
  Bitmap framed(48, 48);
  framed.Paste(Bitmap(32, 32, kGreen), 8, 8);
  // Its opaque part, a few pixels inside, sampled with or without the mipmaps, whose pixels take in its transparent
  // rim.
  const Texture mipmapped(framed, Sampling{.mipmaps = true});
  const Rect inside{12 / 48.0f, 12 / 48.0f, 24 / 48.0f, 24 / 48.0f};
  const Rect small{47, 47, 6, 6};
  const std::shared_ptr<Material> additive = std::make_shared<Material>(Shader::Additive);
  using Over = std::function<void(DrawList&)>;
  const auto box = [&](Rect rect, Color32 color, const Texture* texture = nullptr, Rect uv = {0, 0, 1, 1}) {
    return [=, this](DrawList& list) {
      Mesh mesh;
      mesh.AddRect(rect, uv, color);
      list.Add(mesh, mFlat, {texture});
    };
  };
  const struct {
    const char* over;
    Over draw;
    bool hidden;
    Color32 middle;
  } cases[] = {
      {"an opaque square", box(larger, kGreen), true, kGreen},
      {"an opaque picture", box(larger, kWhite, &green), true, kGreen},
      {"the same square turned", [&](DrawList& list) { list.Add(Box(aroundOrigin, kGreen), turned, {}); }, true,
       kGreen},
      {"a picture with mipmaps shown larger than it is", box(larger, kWhite, &mipmapped, inside), true, kGreen},
      {"the same shown smaller, where mipmaps mix in its rim", box(small, kWhite, &mipmapped, inside), false, kGreen},
      {"a square that leaves an edge", box({41, 40, 20, 20}, kGreen), false, kGreen},
      {"a translucent square", box(larger, {0, 255, 0, 128}), false, {127, 128, 0, 255}},
      {"a picture with transparent parts", box(larger, kWhite, &mipmapped), false, kGreen},
      {"an additive square",
       [&](DrawList& list) { list.Add(Box(larger, kGreen), mFlat, {.material = additive.get()}); },
       false,
       {255, 255, 0, 255}},
      {"a masked square",
       [&](DrawList& list) {
         list.PushMask(Box(Screen::rect()), mFlat, nullptr);
         list.Add(Box(larger, kGreen), mFlat, {});
       },
       false, kGreen},
      {"a panel of no colour", box(Screen::rect(), {0, 0, 0, 0}), false, kRed},
  };
  for (const auto& each : cases) {
    Sketch sketch([&](DrawList& list) {
      list.Add(Box(middle, kRed), mFlat, {});
      each.draw(list);
    });
    EXPECT_THAT(PixelAt(0, 0), IsAbout(each.middle)) << each.over;
    EXPECT_EQ(PixelAt(-30, 0), kBlack) << each.over;
    const Gpu::DrawCounts& drawn = Gpu::Get().lastDraw();
    EXPECT_EQ(drawn.hiddenQuads, each.hidden ? 1u : 0u) << each.over;
  }
  {
    // A quad before the hidden one is drawn where it was, though those after it move up.
    Sketch before([&](DrawList& list) {
      list.Add(Box({10, 10, 10, 10}, kBlue), mFlat, {});
      list.Add(Box(middle, kRed), mFlat, {});
      list.Add(Box(larger, kGreen), mFlat, {});
    });
    EXPECT_EQ(PixelAt(-35, -35), kBlue);
    EXPECT_EQ(PixelAt(0, 0), kGreen);
    EXPECT_EQ(Gpu::Get().lastDraw().hiddenQuads, 1u);
  }
  // What comes after an opaque quad is drawn over it; what shows nothing is not drawn at all.
  Sketch sketch([&](DrawList& list) {
    list.Add(Box(larger, kRed), mFlat, {});
    list.Add(Box(middle), mFlat, {.texture = &green});
    list.Add(Box(Screen::rect(), {255, 255, 255, 0}), mFlat, {});
  });
  EXPECT_EQ(PixelAt(0, 0), kGreen);
  EXPECT_EQ(PixelAt(-15, 0), kRed);
  EXPECT_EQ(Gpu::Get().lastDraw().hiddenQuads, 0u);
  EXPECT_EQ(Gpu::Get().lastDraw().drawnQuads, 2u);
  EXPECT_EQ(Gpu::Get().lastDraw().unblendedBatches, 2u);
}

// Opaque tiles too small to hide anything alone hide what lies under them together: only what every pixel of them
// hides, as the picture drawn whole shows. Drawn at 900 x 800, letterboxed, where each tile of 36 pixels is too small
// to be a cover; whole, each tile's picture is one that is never told opaque, since it repeats.
TEST_F(Drawing, TilesThatTogetherHideAQuadLeaveItOutAndTheRestAsDrawnWhole) {
  constexpr Vector2Int kSize{900, 800};
  const Rect under{45, 45, 8, 8};
  constexpr float kTile = 4.5f;
  constexpr float kPixel = 0.125f;
  const auto pictures = [](const Bitmap& picture, bool mipmaps) {
    return std::array<Texture, 2>{Texture(picture, {.mipmaps = mipmaps}),
                                  Texture(picture, {.repeat = true, .mipmaps = mipmaps})};
  };
  const std::array<Texture, 2> plain = pictures(Bitmap(16, 16, kGreen), false);
  // Opaque but for a rim of 16 texels. Shown at near its size, its 56 texels from 2 inside the rim over a tile, it
  // samples no mipmap; from 2 inside the rim to 8 from the far edge, shrunk by more than half, it does, and they mix
  // in the rim.
  Bitmap rimmed(128, 128);
  rimmed.Paste(Bitmap(96, 96, kBlue), 16, 16);
  const std::array<Texture, 2> framed = pictures(rimmed, true);
  const Rect nearSize = Rect::FromCorners(Vector2(18) / 128.0f, Vector2(74) / 128.0f);
  const Rect shrunk = Rect::FromCorners(Vector2(18) / 128.0f, Vector2(106) / 128.0f);
  struct Tiles {
    const std::array<Texture, 2>* pictures = nullptr;
    Rect uv{0, 0, 1, 1};
    Vector2 gap{0};
    uint8_t lastAlpha = 255;
    float lastTurn = 0;
    bool before = false;
    bool masked = false;
    std::optional<Rect> clip;
  };
  const struct {
    const char* tiles;
    Tiles draw;
    bool hidden;
  } cases[] = {
      {"four tiles side by side", {.pictures = &plain}, true},
      {"the same a pixel apart", {.pictures = &plain, .gap = {kPixel, 0}}, false},
      {"one of them translucent", {.pictures = &plain, .lastAlpha = 254}, false},
      {"one of them turned a little", {.pictures = &plain, .lastTurn = 1}, false},
      {"drawn before it", {.pictures = &plain, .before = true}, false},
      {"masked", {.pictures = &plain, .masked = true}, false},
      {"inside a clip around it", {.pictures = &plain, .clip = Rect{40, 40, 20, 20}}, true},
      {"inside a clip that cuts it", {.pictures = &plain, .clip = Rect{40, 40, 20, 10}}, false},
      {"of a picture at near its size", {.pictures = &framed, .uv = nearSize}, true},
      {"of a picture shrunk by more than half", {.pictures = &framed, .uv = shrunk}, false},
  };
  const auto drawTiles = [&](DrawList& list, const Tiles& tiles, size_t picture) {
    if (tiles.clip) list.PushClip(*tiles.clip, mFlat);
    if (tiles.masked) list.PushMask(Box(Screen::rect()), mFlat, nullptr);
    for (int tile = 0; tile < 4; ++tile) {
      const Vector2 at = under.min() - 0.5f + Vector2(tile % 2, tile / 2) * (kTile + tiles.gap);
      const bool last = tile == 3;
      const Vector2 middle = at + kTile / 2;
      const Matrix4 turned = glm::translate(glm::rotate(glm::translate(mFlat, Vector3(middle, 0)),
                                                        glm::radians(last ? tiles.lastTurn : 0), Vector3(0, 0, 1)),
                                            Vector3(-middle, 0));
      Mesh mesh;
      mesh.AddRect({at.x, at.y, kTile, kTile}, tiles.uv, {255, 255, 255, last ? tiles.lastAlpha : uint8_t{255}});
      list.Add(mesh, turned, {&(*tiles.pictures)[picture]});
    }
    if (tiles.masked) list.PopMask();
    if (tiles.clip) list.PopClip();
  };
  for (const auto& each : cases) {
    std::array<Bitmap, 2> seen;
    std::array<size_t, 2> hidden{};
    for (const size_t picture : {0, 1}) {
      Sketch sketch([&](DrawList& list) {
        if (each.draw.before) drawTiles(list, each.draw, picture);
        list.Add(Box(under, kRed), mFlat, {});
        if (!each.draw.before) drawTiles(list, each.draw, picture);
      });
      seen[picture] = RenderSystem::Get().CaptureScreen(kSize);
      hidden[picture] = Gpu::Get().lastDraw().hiddenQuads;
    }
    EXPECT_EQ(hidden[0], each.hidden ? 1u : 0u) << each.tiles;
    EXPECT_EQ(hidden[1], 0u) << each.tiles;
    EXPECT_TRUE(seen[0] == seen[1]) << each.tiles;
  }
}

// The box of an opaque quad square to the view is the one between its corners, though their distance added to the near
// corner rounds away from the far one, and the part in the view and its clip of one that reaches beyond them; a quad
// turned has none.
TEST_F(Drawing, TheOpaqueBoxOfAQuadSquareToTheViewLiesBetweenItsCorners) {
  const auto quadOf = [](Vector2 min, Vector2 max, float turn = 0) {
    std::array<ProjectedVertex, 4> quad{};
    const std::array<Vector2, 4> corners{min, Vector2(min.x, max.y), max, Vector2(max.x, min.y)};
    for (size_t corner = 0; corner < 4; ++corner) {
      quad[corner] = {.position = Vector4(corners[corner], 0, 1), .color = {255, 255, 255, 255}};
    }
    quad[1].position.x += turn;
    return quad;
  };
  // -0.35 + (0.45 - (-0.35)) and -0.9 + (0.1 - (-0.9)) are not 0.45 and 0.1 in floats.
  const Vector2 low(-0.35f, -0.9f);
  const Vector2 high(0.45f, 0.1f);
  ASSERT_NE(Rect::FromCorners(low, high).max(), high);
  const struct {
    const char* quad;
    std::array<ProjectedVertex, 4> corners;
    Rect clip;
    std::optional<Rect> box;
  } cases[] = {
      {"whose far corner rounds", quadOf(low, high), kWholeView, Rect::FromCorners(low, high)},
      {"in a clip", quadOf(low, high), Rect::FromCorners({0, -1}, {1, 1}), Rect::FromCorners({0, low.y}, high)},
      {"wider than the view", quadOf({-1.5f, -0.5f}, {1.5f, 0.5f}), kWholeView,
       Rect::FromCorners({-1, -0.5f}, {1, 0.5f})},
      {"turned a little", quadOf(low, high, 0.01f), kWholeView, std::nullopt},
      {"outside its clip", quadOf(low, high), Rect::FromCorners({0.5f, -1}, {1, 1}), std::nullopt},
  };
  for (const auto& each : cases) {
    const std::optional<Rect> box = OpaqueBox({.clip = each.clip}, each.corners, Vector2(50));
    ASSERT_EQ(box.has_value(), each.box.has_value()) << each.quad;
    if (!box) continue;
    for (const auto& [found, wanted] :
         {std::pair(box->min(), each.box->min()), std::pair(box->max(), each.box->max())}) {
      EXPECT_NEAR(found.x, wanted.x, 1e-6f) << each.quad;
      EXPECT_NEAR(found.y, wanted.y, 1e-6f) << each.quad;
    }
  }
}

// What is told opaque of a picture follows each change of its pixels, however often the same parts were asked about.
TEST_F(Drawing, WhatIsToldOpaqueOfAPictureFollowsEachChangeOfItsPixels) {
  Texture picture(Bitmap(64, 64, kGreen));
  const Rect whole{0, 0, 1, 1};
  const Rect leftHalf{0, 0, 0.5f, 1};
  const Rect corner{0, 0, 0.125f, 0.125f};
  const auto told = [&] {
    std::string answers;
    for (const Rect& part : {whole, leftHalf, corner}) answers += picture.IsOpaque(part) ? '#' : '.';
    return answers;
  };
  const struct {
    const char* change;
    std::function<void()> make;
    const char* told;
  } cases[] = {
      {"as it is", [] {}, "###"},
      {"a pixel on the right made clear", [&] { picture.Update(Bitmap(1, 1), 48, 8); }, ".##"},
      {"made opaque again", [&] { picture.Update(Bitmap(1, 1, kGreen), 48, 8); }, "###"},
      {"a pixel in the corner made clear", [&] { picture.Update(Bitmap(1, 1), 2, 61); }, "..."},
      {"replaced whole", [&] { picture.SetPixels(Bitmap(64, 64, kGreen)); }, "###"},
  };
  for (const auto& each : cases) {
    each.make();
    // Asked twice, as a frame and the next ask.
    EXPECT_EQ(told(), each.told) << each.change;
    EXPECT_EQ(told(), each.told) << each.change << ", asked again";
  }
}

TEST_F(Drawing, SpriteMasksShowTheInsideOrTheOutside) {
  Show(R"(
    Sprite: {scale: 4, SpriteRenderer: {sprite: a/White, maskInteraction: VisibleInsideMask}}
    Mask: {SpriteMask: {sprite: a/Corner}})");
  EXPECT_EQ(PixelAt(-10, 10), kWhite);
  EXPECT_EQ(PixelAt(-4, 10), kBlack);
  At<SpriteRenderer>("Sprite")->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(PixelAt(-10, 10), kBlack);
  EXPECT_EQ(PixelAt(-4, 10), kWhite);
  At("Mask")->sceneObject().SetActive(false);
  EXPECT_EQ(PixelAt(-10, 10), kWhite);
}

TEST_F(Drawing, TilesMeetWithoutSeamsAtAnyScale) {
  Show(R"(
    Map: {Tilemap: {cellSize: 20, tiles: [{cell: [-1, -1], sprite: a/White}, {cell: [0, -1], sprite: a/White}]}})");
  const Ref<Tilemap> map = At<Tilemap>("Map");
  EXPECT_EQ(map->LocalToCell({-0.5f, -20, 0}), Vector2Int(-1, -1));
  for (float scale : {0.27f, 0.6f, 1.73f}) {
    map->transform().SetLocalScale(scale);
    map->transform().SetLocalPosition({0.4f, 0, 0});
    for (int x : {-1, 0, 1}) EXPECT_EQ(PixelAt(x, -2), kWhite) << scale;
  }
  map->SetTile({0, -1}, nullptr);
  EXPECT_EQ(PixelAt(9, -9), kBlack);
}

TEST_F(Drawing, APictureWithMipmapsIsSmoothWhenShrunkAndSharpAtItsSize) {
  // Columns of one pixel, white and black by turns: a third of their size, they must be grey, not some of them.
  Bitmap stripes(60, 60, kBlack);
  for (int x = 0; x < stripes.width(); x += 2) stripes.Paste(Bitmap(1, 60, kWhite), x, 0);
  const Texture texture(stripes, {.mipmaps = true});
  bool shrunk = false;
  const Mesh whole = Box(Rect::FromCorners({20, 20}, {80, 80}));
  const Mesh third = Box(Rect::FromCorners({40, 40}, {60, 60}));
  Sketch sketch([&](DrawList& list) { list.Add(shrunk ? third : whole, mFlat, {&texture}); });
  for (bool each : {false, true, false, true}) {
    shrunk = each;
    if (shrunk) {
      EXPECT_THAT(PixelAt(0, 0), IsAbout((Color32{128, 128, 128, 255})));
    } else {
      EXPECT_EQ(PixelAt(-30, 0), kWhite);
      EXPECT_EQ(PixelAt(-29, 0), kBlack);
    }
  }
}

// A part of a picture with mipmaps changed on the CPU, at its odd edges too, shows shrunk just what the same pixels
// sent whole show, and differs from what it showed only where `ChangedSince` says: its mipmaps are made again around
// the part, as the whole picture's are made.
TEST_F(Drawing, APictureWithMipmapsChangedInPartShowsShrunkWhatItsPixelsSentWholeShow) {
  std::mt19937 random(7);
  const auto noise = [&](int width, int height) {
    Bitmap pixels(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t bits = random();
        pixels.SetPixel(x, y, std::bit_cast<Color32>(bits));
      }
    }
    return pixels;
  };
  Gpu& gpu = Gpu::Get();
  const auto shrunk = [&](const Texture& picture, float by) {
    const RenderTexture target(static_cast<int>(std::ceil(static_cast<float>(picture.width()) / by)),
                               static_cast<int>(std::ceil(static_cast<float>(picture.height()) / by)));
    DrawList list;
    list.Reset({});
    list.BeginItem(0, {});
    list.Add(Box(kWholeView), Matrix4(1), {.texture = &picture});
    gpu.Draw({&target}, list.Finish(), {0, 0, target.width(), target.height()});
    return gpu.ReadPixels(target);
  };
  // Sampled from the first mipmap, the last, and between.
  constexpr std::array<float, 3> kShrinks{2.5f, 4, 7};
  const Bitmap pixels = noise(37, 29);
  const struct {
    const char* part;
    PixelRect rect;
  } parts[] = {
      {"inside", {13, 9, 5, 4}},
      {"at the far corner", {33, 25, 4, 4}},
      {"the last column", {36, 0, 1, 29}},
      {"the lowest row", {0, 28, 37, 1}},
  };
  for (const auto& each : parts) {
    Texture changed(pixels, {.mipmaps = true});
    std::vector<Bitmap> before;
    for (const float by : kShrinks) before.push_back(shrunk(changed, by));
    const uint64_t revision = changed.revision();
    const Bitmap patch = noise(each.rect.width, each.rect.height);
    changed.Update(patch, each.rect.x, each.rect.y);
    Bitmap after = pixels;
    after.Paste(patch, each.rect.x, each.rect.y);
    const Texture whole(after, {.mipmaps = true});
    const Rect told = changed.ChangedSince(revision).value();
    for (size_t shrink = 0; shrink < kShrinks.size(); ++shrink) {
      const Bitmap shown = shrunk(changed, kShrinks[shrink]);
      EXPECT_TRUE(shown == shrunk(whole, kShrinks[shrink])) << each.part << ", shrunk " << kShrinks[shrink];
      for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
          if (shown.Pixel(x, y) == before[shrink].Pixel(x, y)) continue;
          // Where the pixel samples the picture, from its lower left.
          const Vector2 uv((x + 0.5f) / static_cast<float>(shown.width()),
                           1 - (y + 0.5f) / static_cast<float>(shown.height()));
          EXPECT_TRUE(uv.x >= told.x && uv.x <= told.max().x && uv.y >= told.y && uv.y <= told.max().y)
              << each.part << ", shrunk " << kShrinks[shrink] << ", at " << x << ", " << y;
        }
      }
    }
  }
}

// Each quad of a picture with mipmaps is sampled as it alone needs, whatever else its batch holds: from the picture
// itself at its size, also beside a quad that shrinks it to a quarter, and from the mipmaps from just short of half
// its size on, where the driver may take them already.
TEST_F(Drawing, EachQuadOfAPictureWithMipmapsIsSampledAsItsOwnShrinkingNeeds) {
  Bitmap stripes(40, 40, kBlack);
  for (int x = 0; x < stripes.width(); x += 2) stripes.Paste(Bitmap(1, 40, kWhite), x, 0);
  const Texture picture(stripes, {.mipmaps = true});
  Show("");
  const struct {
    float shrunkBy;
    bool farQuarter;
    size_t mipmappedQuads;
  } cases[] = {
      {1.8f, false, 0}, {1.8f, true, 1}, {1.95f, false, 1}, {2, false, 1}, {2, true, 2}, {2.5f, false, 1},
  };
  for (const auto& each : cases) {
    Sketch sketch([&](DrawList& list) {
      list.Add(Box({5, 5, 40, 40}), mFlat, {&picture});
      list.Add(Box({50.4f, 10, 40 / each.shrunkBy, 40 / each.shrunkBy}), mFlat, {&picture});
      if (each.farQuarter) list.Add(Box({85, 85, 10, 10}), mFlat, {&picture});
    });
    const std::string named = fmt::format("shrunk by {}{}", each.shrunkBy, each.farQuarter ? ", with a quarter" : "");
    EXPECT_EQ(PixelAt(-35, -25), kWhite) << named;
    EXPECT_EQ(PixelAt(-34, -25), kBlack) << named;
    EXPECT_EQ(Gpu::Get().lastDraw().mipmappedQuads, each.mipmappedQuads) << named;
  }
}

// A draw costs the software renderer as much as choosing a mipmap for many pixels: quads of a picture at its size that
// paint few pixels beside ones that shrink it far are drawn with those, in one call, and look as they do drawn alone;
// the same quads painted thirteen times as large keep a draw of their own.
TEST_F(Drawing, FewPixelsThatNeedNoMipmapAreDrawnWithTheQuadsThatDo) {
  Bitmap stripes(40, 40, kBlack);
  for (int x = 0; x < stripes.width(); x += 2) stripes.Paste(Bitmap(1, 40, kWhite), x, 0);
  const Texture picture(stripes, {.mipmaps = true});
  Show("");
  // Twelve columns of the picture at their size, from x on; and the whole picture in a unit.
  const auto atSize = [](float x) {
    Mesh mesh;
    mesh.AddRect({x, 60, 12, 12}, {0, 0, 0.3f, 0.3f});
    return mesh;
  };
  const Mesh far = Box({5, 5, 1, 1});
  constexpr int kLarge = 1300;
  const struct {
    const char* batch;
    std::string quads;
    size_t draws;
    size_t drawsLarge;
  } cases[] = {
      {"at its size between far ones", "f s f s f", 1, 5},
      {"at its size first and last", "s f s", 1, 3},
      {"at its size alone", "s s", 1, 1},
      {"far ones alone", "f f", 1, 1},
  };
  for (const auto& each : cases) {
    bool withFar = true;
    Sketch sketch([&](DrawList& list) {
      float x = 0;
      for (const char quad : each.quads) {
        if (quad == 's') list.Add(atSize(x += 20), mFlat, {&picture});
        if (quad == 'f' && withFar) list.Add(far, mFlat, {&picture});
      }
    });
    const Bitmap joined = RenderSystem::Get().ReadScreen({0, 60, 100, 12});
    EXPECT_EQ(Gpu::Get().lastDraw().draws, each.draws) << each.batch;
    EXPECT_EQ(Gpu::Get().lastDraw().mipmappedQuads, size_t(std::ranges::count(each.quads, 'f'))) << each.batch;
    RenderSystem::Get().CaptureScreen(Vector2Int(kLarge, kLarge));
    EXPECT_EQ(Gpu::Get().lastDraw().draws, each.drawsLarge) << each.batch;
    withFar = false;
    EXPECT_TRUE(RenderSystem::Get().ReadScreen({0, 60, 100, 12}) == joined) << each.batch;
  }
}

TEST_F(Drawing, APictureWithMipmapsSeenInPerspectiveIsSharpNearItsSizeAndSmoothFarAway) {
  Bitmap stripes(60, 60, kBlack);
  for (int x = 0; x < stripes.width(); x += 2) stripes.Paste(Bitmap(1, 60, kWhite), x, 0);
  mAssets.Add("Stripes", Sprite::Create(std::make_shared<Texture>(stripes, Sampling{.mipmaps = true})));
  // At this distance the picture is about as large as it is on the screen, turned a little away.
  Build(R"(
    children:
      Eye: {tag: MainCamera, at: [0, 0, -87], Camera: {orthographic: false, fieldOfView: 60}}
      Picture: {rotation: [0, 20, 0], SpriteRenderer: {sprite: Stripes}})");
  const auto contrast = [] {
    const Bitmap row = RenderSystem::Get().ReadScreen({45, 50, 10, 1});
    int least = 255;
    int most = 0;
    for (int x = 0; x < row.width(); ++x) {
      least = std::min<int>(least, row.Pixel(x, 0).r);
      most = std::max<int>(most, row.Pixel(x, 0).r);
    }
    return most - least;
  };
  EXPECT_GT(contrast(), 150);
  At("Picture")->SetLocalPosition({0, 0, 200});
  StepFrames();
  EXPECT_LT(contrast(), 20);
  EXPECT_THAT(PixelAt(0, 0), IsAbout((Color32{128, 128, 128, 255})));
}

TEST_F(Drawing, CamerasStackByDepthInsideTheLetterbox) {
  Show(R"(
    Inset: {at: [0, 0, -10], Camera: {depth: 1, rect: [0.5, 0.5, 0.5, 0.5], cullingMask: [UI], backgroundColor: "#00F",
                                      orthographicSize: 50}}
    Ground: {scale: 9, SpriteRenderer: {sprite: Other}}
    Sign: {layer: UI, at: [0, 0, 1], SpriteRenderer: {sprite: a/White}})");
  const Bitmap wide = RenderSystem::Get().CaptureScreen(Vector2Int(300, 100));
  EXPECT_EQ(wide.Pixel(99, 50), kBlack);
  EXPECT_EQ(wide.Pixel(100, 50), kGreen);
  EXPECT_EQ(wide.Pixel(199, 0), kBlue);
  EXPECT_EQ(wide.Pixel(175, 25), kWhite);
  EXPECT_EQ(wide.Pixel(200, 0), kBlack);
  At<Camera>("Inset")->SetClearMode(ClearMode::Nothing);
  EXPECT_EQ(PixelAt(49, 49), kGreen);
  At<Camera>("Inset")->SetDepth(-1);
  EXPECT_EQ(PixelAt(25, 25), kGreen);
}

TEST_F(Drawing, PerspectivePicturesConversionsAndRaysAgree) {
  Build(R"(children:
    Eye: {at: [0, 60, -90], rotation: [30, 5, 0], Camera: {orthographic: false, rect: [0.2, 0, 0.8, 1]}}
    Floor: {rotation: [90, 0, 0], scale: 50, SpriteRenderer: {sprite: Other}}
    Post: {at: [25, 10, 20], scale: 0.5, SpriteRenderer: {sprite: a/White, sortingOrder: 1}})");
  const Ref<Camera> eye = At<Camera>("Eye");
  const Vector3 post = At("Post")->position();
  const Vector3 onScreen = eye->WorldToScreenPoint(post);
  EXPECT_EQ(PixelAt(onScreen.x - 50, onScreen.y - 50), kWhite);
  EXPECT_EQ(PixelAt(0, -49), kGreen) << "the floor reaches behind the eye";
  EXPECT_LT(glm::distance(eye->ScreenToWorldPoint(onScreen), post), 0.01f);
  const Ray ray = eye->ScreenPointToRay(onScreen);
  EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, post)), post), 0.01f);
}

// A baked picture is unpacked for the GPU a band of rows at a time: its first draw makes no block of a quarter of its
// pixels, where they and their mipmaps once lay unpacked whole beside the GPU's copy. It looks as the same picture sent
// whole, at its size and shrunk to its mipmaps.
TEST_F(Drawing, ABakedPictureGoesToTheGpuABandAtATime) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "the heap is a sanitizer's";
  Bitmap quarters(1024, 1024, kBlue);
  quarters.Paste(Bitmap(512, 512, kRed), 0, 0);
  quarters.Paste(Bitmap(512, 512, kGreen), 512, 512);
  const Texture baked(Texture::Bake(quarters, {.mipmaps = true}));
  const Texture whole(quarters, {.mipmaps = true});
  const Texture* shown = &whole;
  bool shrunk = false;
  const Mesh screen = Box(Screen::rect());
  const Mesh tenth = Box(Rect::FromCorners({-5, -5}, {5, 5}));
  Sketch sketch([&](DrawList& list) { list.Add(shrunk ? tenth : screen, mFlat, {shown}); });
  const auto seen = [&] {
    std::vector<Bitmap> views;
    for (const bool each : {false, true}) {
      shrunk = each;
      views.push_back(RenderSystem::Get().ReadScreen(Screen::rect()));
    }
    return views;
  };
  const std::vector<Bitmap> expected = seen();
  shown = &baked;
  const AllocationCount count;
  EXPECT_EQ(seen(), expected);
  EXPECT_LT(count.largest(), quarters.bytes().size() / 4) << "bytes in one block";
}

// A baked picture readied ahead goes to the GPU whole from a worker's context, or a part a frame where the workers send
// nothing, and looks as one sent whole by its first draw, at its size and shrunk to its mipmaps, whether it is drawn
// before its pixels are prepared, half-way, or once it is ready.
TEST_F(Drawing, AReadiedPictureGoesToTheGpuAheadAndLooksAsOneSentWhole) {
  // Squares of 32 pixels by turns red and blue: 4 MB, and a third more for its mipmaps.
  Bitmap squares(1024, 1024, kRed);
  for (int y = 0; y < squares.height(); y += 32) {
    for (int x = (y / 32 % 2) * 32; x < squares.width(); x += 64) squares.Paste(Bitmap(32, 32, kBlue), x, y);
  }
  const Value baked = Texture::Bake(squares, {.mipmaps = true});
  bool shrunk = false;
  const Texture* shown = nullptr;
  const Mesh whole = Box(Screen::rect());
  const Mesh tenth = Box(Rect::FromCorners({-5, -5}, {5, 5}));
  Sketch sketch([&](DrawList& list) { list.Add(shrunk ? tenth : whole, mFlat, {shown}); });
  const auto seen = [&](const Texture& texture) {
    shown = &texture;
    std::vector<Bitmap> views;
    for (const bool each : {false, true}) {
      shrunk = each;
      views.push_back(RenderSystem::Get().ReadScreen(Screen::rect()));
    }
    return views;
  };
  const Texture sentWhole(baked);
  const std::vector<Bitmap> expected = seen(sentWhole);

  struct Way {
    const char* name;
    bool fromWorkers;
    // The worker is asked in the first frame and its result comes at the start of the second: from its own context
    // the texture is whole then, else its 5.3 MB go at most 2 MB a frame from the second on.
    int framesUntilReady;
  };
  for (const Way& way : {Way{"from a worker's context", true, 2}, Way{"a part a frame", false, 4}}) {
    SCOPED_TRACE(way.name);
    Gpu::Get().SendFromWorkers(way.fromWorkers);
    constexpr int kUntilReady = -1;
    for (const int framesBeforeDraw : {0, way.framesUntilReady - 1, kUntilReady}) {
      SCOPED_TRACE(framesBeforeDraw);
      const auto readied = std::make_shared<Texture>(baked);
      const Completion<> ready = Gpu::Get().Ready(readied);
      int frames = 0;
      for (; frames != framesBeforeDraw && !ready.Ready() && frames < 20; ++frames) StepFrames();
      if (framesBeforeDraw == kUntilReady) {
        EXPECT_EQ(frames, way.framesUntilReady);
        EXPECT_TRUE(Gpu::Get().Ready(readied).Ready()) << "it is on the GPU, and there is nothing left to ready";
      } else {
        EXPECT_FALSE(ready.Ready());
        EXPECT_EQ(Agenda::Get().SecondsToWork(), 0) << "the frames to come have work to do";
      }
      EXPECT_EQ(seen(*readied), expected);
      StepFrames();
      EXPECT_TRUE(ready.Ready());
      // Its opaque parts are known as those of one sent whole.
      for (const Rect& uv : {Rect(0, 0, 1, 1), Rect(0.01f, 0.01f, 0.02f, 0.02f)}) {
        EXPECT_EQ(readied->IsOpaque(uv), sentWhole.IsOpaque(uv));
      }
      EXPECT_TRUE(readied->IsOpaque({0.01f, 0.01f, 0.02f, 0.02f}));
      // A worker's texture that a draw overtook is let go with nothing left waiting for it.
      StepFrames();
      EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
    }

    // One at a time, so that the pixels of only one are held on their way: the second is begun in the frame that
    // finishes the first, and takes one frame less than the first, which waited a frame for its worker.
    const auto first = std::make_shared<Texture>(baked);
    const auto second = std::make_shared<Texture>(baked);
    const Completion<> firstReady = Gpu::Get().Ready(first);
    const Completion<> secondReady = Gpu::Get().Ready(second);
    ASSERT_TRUE(StepUntil([&] { return firstReady.Ready(); }));
    for (int frame = 1; frame < way.framesUntilReady - 1; ++frame) {
      EXPECT_FALSE(secondReady.Ready());
      StepFrames();
    }
    EXPECT_FALSE(secondReady.Ready());
    StepFrames();
    EXPECT_TRUE(secondReady.Ready());
    EXPECT_EQ(seen(*second), expected);

    // What was under way starts again in a context that replaces the last, whose share group the worker's texture
    // went to.
    const auto carried = std::make_shared<Texture>(baked);
    const Completion<> carriedReady = Gpu::Get().Ready(carried);
    StepFrames(way.framesUntilReady - 1);
    Gpu::Open("", {16, 16}, false);
    ASSERT_TRUE(StepUntil([&] { return carriedReady.Ready(); }));
    EXPECT_EQ(seen(*carried), expected);

    // And what went to a context that has gone since goes again to the one that replaced it.
    Gpu::Open("", {16, 16}, false);
    const Completion<> readiedAgain = Gpu::Get().Ready(carried);
    EXPECT_FALSE(readiedAgain.Ready());
    ASSERT_TRUE(StepUntil([&] { return readiedAgain.Ready(); }));
    EXPECT_TRUE(Gpu::Get().Ready(carried).Ready()) << "it is on the GPU of the context in use";
    EXPECT_EQ(seen(*carried), expected);
  }
}

// Pixels that replace a baked picture's while it is on its way, a part a frame, are what its next draw shows: nothing
// of the old picture is sent in their place.
TEST_F(Drawing, APictureChangedWhileItIsReadiedShowsItsNewPixels) {
  // 4 MB: two frames of sending, after the frame that asks the worker.
  const Value baked = Texture::Bake(Bitmap(1024, 1024, kRed), {});
  const Texture* shown = nullptr;
  Sketch sketch([&](DrawList& list) { list.Add(Box(Screen::rect()), mFlat, {shown}); });
  const struct {
    const char* change;
    std::function<void(Texture&)> make;
  } cases[] = {
      {"replaced", [](Texture& texture) { texture.SetPixels(Bitmap(4, 4, kGreen)); }},
      {"changed in part", [](Texture& texture) { texture.Update(Bitmap(1024, 512, kGreen), 0, 256); }},
  };
  Gpu::Get().SendFromWorkers(false);
  for (const auto& each : cases) {
    const auto readied = std::make_shared<Texture>(baked);
    const Completion<> ready = Gpu::Get().Ready(readied);
    StepFrames(2);
    ASSERT_FALSE(ready.Ready()) << each.change << ": a part of it is sent";
    each.make(*readied);
    shown = readied.get();
    EXPECT_EQ(PixelAt(0, 0), kGreen) << each.change;
    ASSERT_TRUE(StepUntil([&] { return ready.Ready(); })) << each.change;
    EXPECT_EQ(PixelAt(0, 0), kGreen) << each.change;
  }
}

// What was on its way to a context that is closed waits for it no more: its draw sends it to the next.
TEST_F(Drawing, ClosingTheContextLeavesNothingWaitingForThePicturesOnTheirWay) {
  const auto readied = std::make_shared<Texture>(Texture::Bake(Bitmap(64, 64, kRed), {}));
  const Completion<> ready = Gpu::Get().Ready(readied);
  ASSERT_FALSE(ready.Ready());
  Gpu::Close();
  EXPECT_TRUE(ready.Ready());
  Sketch sketch([&](DrawList& list) { list.Add(Box(Screen::rect()), mFlat, {readied.get()}); });
  EXPECT_EQ(PixelAt(0, 0), kRed);
}

TEST_F(Drawing, RenderTexturesAreDrawnOnDemandOrEveryFrame) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/Corner, color: [1, 1, 1, 0.5]}})");
  const Ref<Camera> camera = Camera::Main();
  const auto photo = std::make_shared<RenderTexture>(100, 100);
  camera->SetTargetTexture(photo);
  camera->SetBackgroundColor(Color::Clear());
  camera->SetEnabled(false);
  camera->Render();
  const ReadBack request = photo->RequestReadBack();
  EXPECT_FALSE(request.done());

  camera->SetEnabled(true);
  At<SpriteRenderer>("Sprite")->SetAlpha(1);
  StepFrames();
  EXPECT_THAT(request.pixels().Pixel(40, 40), IsAbout(Color32{255, 0, 0, 128}));
  EXPECT_EQ(photo->ReadPixels().Pixel(40, 40), kRed);
  EXPECT_EQ(PixelAt(-10, 10), kBlack);

  Sketch sketch([&](DrawList& list) { list.Add(Box(Screen::rect()), mFlat, {photo.get()}); });
  EXPECT_EQ(PixelAt(-10, 10), kRed);
}

// In frames that show nothing and read nothing back, as the driver's, nothing else sends the drawing on its way.
TEST_F(Drawing, ARenderTextureDrawnFrameAfterFrameHoldsNoMoreMemory) {
  std::string many;
  for (int i = 0; i < 400; ++i) {
    many += fmt::format("\n    Sprite{}: {{at: [{}, {}, 0], SpriteRenderer: {{sprite: a/Frame}}}}", i, i % 20 * 5 - 50,
                        i / 20 * 5 - 50);
  }
  Show(many);
  Camera::Main()->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));
  const auto heapInUse = [] { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); };
  StepFrames(10);
  const double before = heapInUse();
  StepFrames(200);
  EXPECT_LT(heapInUse() - before, 2.0) << "megabytes";
}

// A large picture, let go once drawn, gives its own pixels and those sent to the GPU back to the system on a worker,
// not on the main thread, and the GPU's copy as the renderer's next drawings let go of it. The blocks that the heap
// maps are counted while the workers' one-at-a-time lane is held.
TEST_F(Drawing, ALargePictureIsGivenBackToTheSystemByAWorker) {
  // A sanitizer's allocator maps blocks of its own, which the heap's figures do not count.
  if (!AllocationCount::kCounted) GTEST_SKIP() << "the heap is a sanitizer's";
  const auto mapped = [] { return mallinfo2().hblkhd; };
  // Each copy of 64 MB, larger than any block that the heap keeps for itself once freed.
  constexpr int kSide = 4096;
  constexpr size_t kCopyBytes = size_t{kSide} * kSide * 4;
  auto large = std::make_shared<Texture>(Bitmap(kSide, kSide, kGreen));
  const auto small = std::make_shared<Texture>(Bitmap(4, 4, kRed));
  Sketch sketch([&](DrawList& list) { list.Add(Box(Screen::rect()), mFlat, {large ? large.get() : small.get()}); });
  std::promise<void> release;
  RunOnWorker([held = release.get_future().share()] { held.wait(); }, Lane::Serial);
  const size_t before = mapped();
  EXPECT_EQ(PixelAt(0, 0), kGreen);
  large.reset();
  RenderSystem::Get().CaptureScreen();
  const size_t letGo = mapped();
  release.set_value();
  StepFrames();
  EXPECT_GE(letGo, before + kCopyBytes) << "the picture's pixels and those sent are still there";
  EXPECT_LE(mapped() + 2 * kCopyBytes, letGo) << "a worker gave back at least the picture's pixels and those sent";
  for (int frame = 0; frame < 3; ++frame) {
    StepFrames();
    RenderSystem::Get().CaptureScreen();
  }
  // Less than the picture's pixels alone held, give or take the smaller blocks that the draws map.
  EXPECT_LT(mapped() + kCopyBytes / 2, before) << "the GPU's copy is given back too, not kept";
}

TEST_F(Drawing, AnImageEffectBlursTheCamerasPicture) {
  Show(R"(
    Sprite: {at: [0, 20], scale: 2, SpriteRenderer: {sprite: a/White}})");
  Camera::Main()->SetImageEffect(Material::Load(ParseYaml("{shader: Blur, amount: 12}", "m.yaml"), mAssets));
  EXPECT_THAT(PixelAt(0, 20), IsAbout(kWhite));
  EXPECT_THAT(PixelAt(21, 20).r, testing::AllOf(testing::Gt(30), testing::Lt(128)));
  EXPECT_EQ(PixelAt(0, -30), kBlack);

  // It reads the camera's picture from the mipmaps that its amount needs, though it covers that picture at its size:
  // lines a pixel wide, three apart, blur to an even grey rather than to stripes of the lines and the gaps alone.
  Bitmap lines(60, 60, kBlack);
  for (int x = 0; x < lines.width(); x += 3) lines.Paste(Bitmap(1, lines.height(), kWhite), x, 0);
  mAssets.Add("Lines", Sprite::Create(std::make_shared<Texture>(lines)));
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: Lines}})");
  Camera::Main()->SetImageEffect(Material::Load(ParseYaml("{shader: Blur, amount: 12}", "m.yaml"), mAssets));
  const Bitmap blurred = RenderSystem::Get().ReadScreen({35, 50, 30, 1});
  std::vector<int> reds;
  for (int x = 0; x < blurred.width(); ++x) reds.push_back(blurred.Pixel(x, 0).r);
  EXPECT_LT(std::ranges::max(reds) - std::ranges::min(reds), 40) << testing::PrintToString(reds);
}

TEST_F(Drawing, TexturesOutliveTheirContext) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/White}})");
  EXPECT_EQ(PixelAt(0, 0), kWhite);
  Gpu::Close();
  EXPECT_EQ(PixelAt(0, 0), kWhite);
}

// What a painter painted goes with its context; its pictures' textures do not. The next paint repaints it all, though
// its lists are as they were.
TEST_F(Drawing, APaintersPictureLostWithItsContextIsPaintedWholeAgain) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/White}})");
  ScreenPainter painter;
  painter.Paint({100, 100});
  Gpu::Close();
  StepFrames();
  EXPECT_TRUE(painter.Paint({100, 100}));
  EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
}

// GL says that a call failed only when asked, and otherwise goes on: a picture that it could not take would be drawn
// black, and a read that it refused would leave what was in the memory read into. Each says so instead.
TEST_F(Drawing, WhatGlRefusesToTakeOrToReadIsSaidRatherThanShownAsAPicture) {
  const Bitmap red(4, 4, kRed);
  const std::string refused = "cannot draw: a picture of 4 x 4 was refused (GL_INVALID_OPERATION)";
  // Its frames send what is readied.
  RenderSystem::Get();
  {
    const GlRefusal refusal(GlRefusal::Of::Uploads);
    // Sent whole by its draw: that draw says so, and so does the next, rather than drawing what GL kept of it.
    const Texture drawn(red);
    for (int draw = 0; draw < 2; ++draw) {
      EXPECT_THAT([&] { Gpu::Get().Send(drawn); }, testing::ThrowsMessage<GraphicsError>(refused)) << draw;
    }
    // Readied a part a frame: nothing waits for it for ever, and its draw says so.
    Gpu::Get().SendFromWorkers(false);
    const auto readied = std::make_shared<Texture>(Texture::Bake(red, {}));
    const Completion<> ready = Gpu::Get().Ready(readied);
    ASSERT_TRUE(StepUntil([&] { return ready.Ready(); }));
    EXPECT_THAT([&] { Gpu::Get().Send(*readied); }, testing::ThrowsMessage<GraphicsError>(refused));
  }

  // A change that GL refused is sent again at the next draw.
  Texture changed(red);
  Gpu::Get().Send(changed);
  changed.Update(Bitmap(2, 2, kBlue), 0, 0);
  {
    const GlRefusal refusal(GlRefusal::Of::Uploads);
    EXPECT_THAT([&] { Gpu::Get().Send(changed); },
                testing::ThrowsMessage<GraphicsError>(
                    "cannot draw: a change of 2 x 2 pixels to a picture was refused (GL_INVALID_OPERATION)"));
  }
  std::vector<uint32_t> into(16);
  Gpu::Get().ReadPixels(changed, {0, 3, 1, 1}, std::span(into).first(1));
  EXPECT_EQ(into[0], std::bit_cast<uint32_t>(kBlue)) << "the top left, from the lower left";

  {
    const GlRefusal refusal(GlRefusal::Of::Reads);
    EXPECT_THAT(
        [&] { Gpu::Get().ReadPixels(changed, {0, 0, 4, 4}, into); },
        testing::ThrowsMessage<GraphicsError>("cannot draw: reading back 4 x 4 pixels failed (GL_INVALID_OPERATION)"));
    EXPECT_THROW(Gpu::Get().ReadPixels(changed), GraphicsError);
  }
  // GL reads nothing beyond its target, and says nothing of it.
  EXPECT_THROW(Gpu::Get().ReadPixels(changed, {2, 2, 4, 4}, into), std::invalid_argument);

  // What GL recorded for a call that nobody asked about is said, once, and blamed on none of them.
  ExpectLoggedError("GL recorded GL_INVALID_ENUM for a call that nobody asked about");
  for (int call = 0; call < 2; ++call) {
    GlRefusal::LeaveAnErrorUnasked();
    Gpu::Get().Send(Texture(red));
    GlRefusal::LeaveAnErrorUnasked();
    Gpu::Get().ReadPixels(changed, {0, 0, 4, 4}, into);
  }
  EXPECT_EQ(CountLogged(Log::Level::Error, "for a call that nobody asked about"), 1);
}

// A picture that GL cannot draw into is refused by each call that draws into it, copies it or reads it, every time,
// and keeps its revision: nothing takes it as drawn. A camera that draws into it says so at every frame.
TEST_F(Drawing, APictureThatGlCannotDrawIntoIsRefusedEveryTimeAndNeverTakenAsDrawn) {
  Gpu& gpu = Gpu::Get();
  const RenderTexture refused(8, 6);
  GlRefusal::RefuseDrawingInto(refused);
  const RenderTexture target(8, 6);
  const PixelRect whole{0, 0, 8, 6};
  DrawList list;
  list.Reset({});
  list.BeginItem(0, {});
  list.Add(Box(kWholeView), Matrix4(1), {});
  const BatchList& quads = list.Finish();
  std::vector<uint32_t> into(48);
  const struct {
    const char* call;
    std::function<void()> make;
  } cases[] = {
      {"a clear", [&] { gpu.ClearAll({&refused}, kGreen.ToColor()); }},
      {"a draw", [&] { gpu.Draw({&refused}, quads, whole); }},
      {"a copy into it", [&] { gpu.CopyTarget({&target}, whole, refused); }},
      {"a copy of it", [&] { gpu.CopyPixels({&target}, refused, whole); }},
      {"a read", [&] { gpu.ReadPixels(refused, whole, into); }},
  };
  const uint64_t revision = refused.revision();
  for (int time = 0; time < 2; ++time) {
    for (const auto& each : cases) {
      EXPECT_THAT(each.make, testing::ThrowsMessage<GraphicsError>(
                                 testing::StartsWith("cannot draw: drawing into a picture of 8 x 6 was refused")))
          << each.call << ", time " << time;
    }
  }
  EXPECT_EQ(refused.revision(), revision);
  gpu.ClearAll({&target}, kGreen.ToColor());
  EXPECT_TRUE(gpu.ReadPixels(target) == Bitmap(8, 6, kGreen)) << "what is aimed at next is drawn";

  Show(R"(
    Photo: {at: [0, 0, -10], Camera: {orthographicSize: 50, depth: -1}}
    Sprite: {SpriteRenderer: {sprite: a/White}})");
  const auto photo = std::make_shared<RenderTexture>(50, 50);
  GlRefusal::RefuseDrawingInto(*photo);
  At<Camera>("Photo")->SetTargetTexture(photo);
  const std::string said = "drawing into a picture of 50 x 50 was refused";
  ExpectLoggedError(said);
  StepFrames(3);
  EXPECT_EQ(CountLogged(Log::Level::Error, said), 3);
}

// A camera whose draw GL refuses part-way, in a part of its texture, leaves nothing of it behind: the cameras after it
// draw in that frame, and the screen is then drawn whole.
TEST_F(Drawing, ACameraWhoseDrawGlRefusesLeavesTheOtherCamerasAndTheScreenWhole) {
  Show(R"(
    Photo: {at: [0, 0, -10], Camera: {orthographicSize: 50, depth: -2}}
    Inset: {at: [0, 0, -10], Camera: {orthographicSize: 50, depth: -1, cullingMask: [UI]}}
    Sign: {layer: UI, SpriteRenderer: {sprite: a/White}}
    Green: {at: [30, 30, 0], SpriteRenderer: {sprite: Other}})");
  const auto photo = std::make_shared<RenderTexture>(100, 100);
  const auto inset = std::make_shared<RenderTexture>(100, 100);
  At<Camera>("Photo")->SetTargetTexture(photo);
  At<Camera>("Inset")->SetTargetTexture(inset);
  At<SpriteRenderer>("Green")->SetEnabled(false);
  StepFrames();
  {
    const GlRefusal refusal(GlRefusal::Of::Uploads);
    ExpectLoggedError("a picture of 20 x 20 was refused");
    At<SpriteRenderer>("Green")->SetEnabled(true);
    At("Sign")->SetLocalPosition({-20, 10, 0});
    StepFrames();
  }
  EXPECT_EQ(inset->ReadPixels().Pixel(30, 40), kWhite) << "the inset's camera drew in that frame";
  const Bitmap screen = RenderSystem::Get().CaptureScreen(Vector2Int(100, 100));
  StepFrames();
  EXPECT_TRUE(screen == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
}

// A paint that GL refuses part-way, here at the picture that a blur reads, leaves the picture holding part of a frame:
// the next paint repaints it all, though its lists and those of the frame refused compare alike.
TEST_F(Drawing, APaintThatGlRefusesPartWayIsRepaintedWholeByTheNext) {
  Show(R"(
    Sprite: {at: [20, 0, 0], SpriteRenderer: {sprite: a/White}})");
  ScreenPainter painter;
  painter.Paint({100, 100});
  {
    const GlRefusal refusal(GlRefusal::Of::Uploads);
    Camera::Main()->SetImageEffect(Material::Load(ParseYaml("{shader: Blur, amount: 4}", "m.yaml"), mAssets));
    StepFrames();
    EXPECT_THROW(painter.Paint({100, 100}), GraphicsError);
  }
  StepFrames();
  EXPECT_TRUE(painter.Paint({100, 100}));
  EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
}

TEST_F(Drawing, VisibilityEventsFollowTheViewTheLayersAndDestruction) {
  Show(R"(
    Sprite: {SpriteRenderer: {sprite: a/White}})");
  const Ref<SpriteRenderer> sprite = At<SpriteRenderer>("Sprite");
  std::vector<bool> heard;
  sprite->visibilityChanged().Add(Camera::Main(), [&](bool visible) { heard.push_back(visible); });
  const auto expectAfterAFrame = [&](std::vector<bool> events) {
    StepFrames();
    EXPECT_EQ(std::exchange(heard, {}), events);
  };
  expectAfterAFrame({true});
  sprite->transform().SetLocalPosition({59, 0, 0});
  expectAfterAFrame({});
  sprite->transform().SetLocalPosition({61, 0, 0});
  expectAfterAFrame({false});
  sprite->transform().SetLocalPosition({});
  Camera::Main()->SetCullingMask(2);
  expectAfterAFrame({});
  sprite->sceneObject().SetLayer(1);
  expectAfterAFrame({true});
  sprite->Destroy();
  expectAfterAFrame({false});
}

// Turned nearly edge-on, to the right of the view's centre: an orthographic camera meets its face, while an eye in
// perspective, off to its left, looks at its back.
TEST_F(Drawing, AOneSidedSpriteShowsOnlyItsFaceAndIsNotVisibleFromBehind) {
  Show(R"(
    Card: {at: [10, 0, 0], rotation: [0, -80, 0], SpriteRenderer: {sprite: a/White, oneSided: true}})");
  const Ref<SpriteRenderer> card = At<SpriteRenderer>("Card");
  const Ref<Camera> camera = Camera::Main();
  camera->transform().SetLocalPosition({0, 0, -40});
  const auto quadsDrawn = [] {
    RenderSystem::Get().CaptureScreen();
    return RenderSystem::Get().stats().quads;
  };
  EXPECT_EQ(quadsDrawn(), 1);
  EXPECT_TRUE(card->isVisible());

  camera->SetOrthographic(false);
  EXPECT_EQ(quadsDrawn(), 0);
  EXPECT_FALSE(card->isVisible());
  card->SetOneSided(false);
  EXPECT_EQ(quadsDrawn(), 1) << "it is in view";
  EXPECT_TRUE(card->isVisible());
}

TEST_F(Drawing, AnAtlasSpillsOverPagesAndKeepsEverySpriteWhole) {
  std::vector<SpriteSource> sources;
  for (const Vector2Int& size : {Vector2Int(1040, 2075), {1100, 1100}, {1100, 1100}, {1, 1}, {37, 5}}) {
    const auto shade = static_cast<uint8_t>(sources.size() + 1);
    sources.push_back({std::to_string(shade), Bitmap(size.x, size.y, Color32{shade, 0, 0, 255})});
  }
  mAssets.AddStored("atlas", "big", BakeAtlas(sources));
  for (const SpriteSource& source : sources) {
    const auto sprite = mAssets.Require<Sprite>(BakeSprite("big", source.name));
    EXPECT_TRUE(sprite->texture()->ReadPixels().Cropped(sprite->layout().area) == source.picture) << source.name;
  }
  EXPECT_THROW(mAssets.Require<Sprite>(BakeSprite("big", "Missing")), ValueError);
}

// Each change is painted by what changed and compared with the whole screen drawn anew. A change of one sprite
// repaints little of the screen, also under a blur, which spreads it; one of the camera, the size or an effect repaints
// all of it; and pixels of a picture that no quad shows, or a sprite under an opaque quad, repaint nothing.
TEST_F(Drawing, PaintingWhatChangedShowsWhatAWholeRepaintShows) {
  Show(R"(
    Left: {at: [-30, 0], SpriteRenderer: {sprite: a/White}}
    Right: {at: [30, 20], SpriteRenderer: {sprite: Other}}
    Over: {at: [25, 25], SpriteRenderer: {sprite: a/Corner, sortingOrder: 1}}
    Masked: {at: [0, -30], SpriteRenderer: {sprite: a/White, maskInteraction: VisibleInsideMask}}
    Mask: {at: [0, -30], SpriteMask: {sprite: a/Corner}}
    Under: {at: [30, -28], SpriteRenderer: {sprite: a/White}})");
  // Its left half is shown over the bottom right corner, larger than it is and opaque, and turned a quarter near the
  // bottom left.
  Texture pixels(Bitmap(40, 20, kBlue));
  Mesh half;
  half.AddRect({0, 0, 20, 20}, {0, 0, 0.5f, 1});
  bool covered = true;
  Sketch sketch([&](DrawList& list) {
    if (covered) list.Add(half, glm::scale(glm::translate(mFlat, {60, 2, 0}), {1.9f, 1.9f, 1}), {&pixels});
    list.Add(half, glm::rotate(glm::translate(mFlat, {30, 5, 0}), glm::half_pi<float>(), {0, 0, 1}), {&pixels});
  });
  const std::shared_ptr<Material> blur = Material::Load(ParseYaml("{shader: Blur, amount: 4}", "m.yaml"), mAssets);
  Vector2Int size(100, 100);
  const Ref<SceneObject> right(At("Right")->sceneObject());
  enum class Repaint { None, Little, All };
  using enum Repaint;
  const struct {
    const char* change;
    std::function<void()> make;
    Repaint repaint;
  } cases[] = {
      {"nothing", [] {}, None},
      {"moved", [&] { At("Left")->SetLocalPosition({-30, 10, 0}); }, Little},
      {"recoloured", [&] { At<SpriteRenderer>("Right")->SetColor(kRed.ToColor()); }, Little},
      {"faded", [&] { At<SpriteRenderer>("Right")->SetAlpha(0.5f); }, Little},
      {"put under", [&] { At<SpriteRenderer>("Over")->SetSortingOrder(-1); }, Little},
      {"another sprite", [&] { At<SpriteRenderer>("Left")->SetSprite(mAssets.Require<Sprite>("a/Frame")); }, Little},
      {"a turned mask", [&] { At("Mask")->SetLocalEulerAngles({0, 0, 90}); }, Little},
      {"the picture's pixels", [&] { pixels.Update(Bitmap(2, 2, kGreen), 1, 1); }, Little},
      {"the picture's pixels that no quad shows", [&] { pixels.Update(Bitmap(4, 4, kRed), 30, 10); }, None},
      {"recoloured under an opaque quad", [&] { At<SpriteRenderer>("Under")->SetColor(kRed.ToColor()); }, None},
      {"uncovered", [&] { covered = false; }, Little},
      {"hidden", [&] { right->SetActive(false); }, Little},
      {"shown again", [&] { right->SetActive(true); }, Little},
      {"the background", [] { Camera::Main()->SetBackgroundColor(kBlue.ToColor()); }, All},
      {"blurred", [&] { Camera::Main()->SetImageEffect(blur); }, All},
      {"moved while blurred", [&] { At("Left")->SetLocalPosition({-30, 0, 0}); }, Little},
      {"the blur's amount", [&] { blur->amount = 8; }, All},
      {"not blurred", [] { Camera::Main()->SetImageEffect(nullptr); }, All},
      {"resized", [&] { size = {300, 100}; }, All},
      {"moved in the letterbox", [&] { At("Left")->SetLocalPosition({-20, 0, 0}); }, Little},
  };
  ScreenPainter painter;
  painter.Paint(size);
  for (const auto& each : cases) {
    each.make();
    StepFrames();
    const bool painted = painter.Paint(size);
    EXPECT_EQ(painted, each.repaint != None) << each.change;
    EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(size)) << each.change;
    int64_t repainted = 0;
    for (const PixelRect& rect : painter.repainted()) repainted += int64_t{rect.width} * rect.height;
    if (each.repaint == All) {
      EXPECT_EQ(repainted, int64_t{size.x} * size.y) << each.change;
    } else {
      EXPECT_LT(repainted, int64_t{size.x} * size.y / 3) << each.change;
    }
    EXPECT_FALSE(painter.Paint(size)) << "after " << each.change;
  }
}

// A part repainted gives the GPU only the quads that reach it, also of a batch that reaches further, and samples a
// picture for each quad as a whole repaint does, from that quad alone: from the picture itself for the quad at its
// size, from its mipmaps for the one that shrinks it to a quarter far away, in one batch.
TEST_F(Drawing, APartRepaintedIsGivenOnlyTheQuadsThatReachIt) {
  Bitmap stripes(40, 40, kBlack);
  for (int x = 0; x < stripes.width(); x += 2) stripes.Paste(Bitmap(1, 40, kWhite), x, 0);
  const Texture picture(stripes, {.mipmaps = true});
  Vector2 box(12, 12);
  Color32 far = kWhite;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({5, 5, 40, 40}), mFlat, {&picture});
    list.Add(Box({80, 80, 10, 10}, far), mFlat, {&picture});
    list.Add(Box({0, 0, 4, 4}, kRed), glm::translate(mFlat, {box, 0}), {});
  });
  const struct {
    const char* change;
    std::function<void()> make;
    size_t drawnQuads;
    size_t mipmappedQuads;
  } cases[] = {
      {"a box moved over the sprite at its size", [&] { box = {14, 12}; }, 2, 0},
      {"the sprite shrunk far away recoloured", [&] { far = Color32{255, 255, 255, 128}; }, 1, 1},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  ASSERT_EQ(Gpu::Get().lastDraw().mipmappedQuads, 1u);
  PaintEachChange(painter, cases, [](const ScreenPainter& painted, bool repainted, const auto& each) {
    EXPECT_TRUE(repainted) << each.change;
    EXPECT_EQ(painted.repainted().size(), 1u) << each.change;
    EXPECT_EQ(Gpu::Get().lastDraw().drawnQuads, each.drawnQuads) << each.change;
    EXPECT_EQ(Gpu::Get().lastDraw().mipmappedQuads, each.mipmappedQuads) << each.change;
  });
}

// Within one view, a quad drawn after a change hides it where it paints every pixel over it opaquely, as a tree hides a
// cable car passing behind it; its transparent border, a translucent colour, or a mask that shows what is drawn over it
// hide nothing.
TEST_F(Drawing, AChangeThatAQuadDrawnAfterItHidesRepaintsNothing) {
  // Opaque in its middle, from 40 to 60 on the screen, and clear in a border around that.
  Bitmap lid(32, 32);
  lid.Paste(Bitmap(16, 16, kGreen), 8, 8);
  const Texture lidPicture(lid);
  Vector2 car(10, 10);
  Vector2 mask(10, 80);
  bool carOnTop = false;
  float lidAlpha = 1;
  Sketch sketch([&](DrawList& list) {
    list.AddSpriteMask(Box({0, 0, 6, 6}), glm::translate(mFlat, {mask, 0}), nullptr);
    if (!carOnTop) list.Add(Box({0, 0, 4, 4}, kRed), glm::translate(mFlat, {car, 0}), {});
    list.Add(Box({30, 30, 40, 40}), mFlat, {&lidPicture, nullptr, Color::White().WithAlpha(lidAlpha)});
    if (carOnTop) list.Add(Box({0, 0, 4, 4}, kRed), glm::translate(mFlat, {car, 0}), {});
    list.Add(Box({0, 40, 100, 20}, kBlue), mFlat, {.maskInteraction = MaskInteraction::VisibleInsideMask});
  });
  const RepaintCase cases[] = {
      {"moved under the opaque middle", [&] { car = {46, 46}; }, true},
      {"moved within the opaque middle", [&] { car = {50, 52}; }, false},
      {"moved under the clear border", [&] { car = {32, 50}; }, true},
      {"moved under the middle again", [&] { car = {50, 50}; }, true},
      {"the lid made translucent", [&] { lidAlpha = 0.9f; }, true},
      {"moved under the translucent middle", [&] { car = {46, 50}; }, true},
      {"the lid made opaque again", [&] { lidAlpha = 1; }, true},
      {"moved, drawn over the lid", [&] { car = {50, 46}, carOnTop = true; }, true},
      {"moved under it again", [&] { car = {46, 46}, carOnTop = false; }, true},
      {"a mask under the lid, showing what is drawn over it", [&] { mask = {45, 45}; }, true},
      {"that mask moved", [&] { mask = {50, 50}; }, true},
  };
  ExpectRepaints(cases);
}

// What a quad drawn after a change hides of it is not repainted, in the change's own view or in a view above, also
// where what is left of the change around it is no one rectangle: rays turning behind a popup's window are repainted
// above and beside the window. A part hidden that is too small to pay for the passes that cutting it out would add is
// repainted with the rest.
TEST_F(Drawing, WhatAQuadDrawnAfterAChangeHidesOfItIsNotRepainted) {
  // 80 x 20 across the bottom of the screen, under the quad of the view above that covers its middle.
  Show(R"(
    Wide: {at: [0, -30], scale: [4, 1, 1], SpriteRenderer: {sprite: a/White}})");
  Vector2 bar(10, 45);
  Vector2 small(10, 78);
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 80, 8}, kRed), glm::translate(mFlat, {bar, 0}), {});
    list.Add(Box({0, 0, 80, 8}, kRed), glm::translate(mFlat, {small, 0}), {});
    list.Add(Box({30, 30, 40, 40}, kGreen), mFlat, {});
    list.Add(Box({45, 74, 10, 16}, kGreen), mFlat, {});
    list.Add(Box({30, 4, 40, 32}, kBlue), mFlat, {});
  });
  const struct {
    const char* change;
    std::function<void()> make;
    // A pixel of the change that is hidden, and whether it is repainted.
    Vector2Int hidden;
    bool repainted;
  } cases[] = {
      {"a bar moved behind a quad drawn after it", [&] { bar.y = 47; }, {50, 50}, false},
      {"a sprite moved under a quad of the view above",
       [&] { At("Wide")->SetLocalPosition({0, -28, 0}); },
       {50, 20},
       false},
      {"a bar moved behind a small quad drawn after it", [&] { small.y = 80; }, {50, 83}, true},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  PaintEachChange(painter, cases, [](const ScreenPainter& painted, bool repainted, const auto& each) {
    EXPECT_TRUE(repainted) << each.change;
    EXPECT_EQ(Repainted(painted, each.hidden), each.repainted) << each.change;
    // The ends of the change, on either side of the quad over it.
    EXPECT_TRUE(Repainted(painted, {15, each.hidden.y})) << each.change;
    EXPECT_TRUE(Repainted(painted, {85, each.hidden.y})) << each.change;
  });
}

// The edge of a sliced window hides what moves behind it, though its picture's rounded corner, clear, lies a few pixels
// above the part that the edge shows: what a quad samples is told opaque by squares as fine as the atlas's cells. Where
// the quad shows the clear corner itself, what moves under it is repainted.
TEST_F(Drawing, AnEdgeThatShowsOnlyOpaquePixelsBesideAClearCornerHidesWhatMovesBehindIt) {
  // Opaque but for its top right corner, four pixels square, as a rounded window's is.
  Bitmap window(64, 32);
  window.Paste(Bitmap(60, 32, kGreen), 0, 0);
  window.Paste(Bitmap(4, 28, kGreen), 60, 4);
  const Texture windowPicture(window);
  Show("");
  // The right half of the picture, from this row down to row 26, magnified a little across the screen's middle.
  int topRow = 6;
  float car = 50;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 25, 50}, kRed), glm::translate(mFlat, {car, 25, 0}), {});
    Mesh edge;
    edge.AddRect({40, 20, 40, 60}, {0.5f, 1 - 26 / 32.0f, 0.5f, (26 - topRow) / 32.0f});
    list.Add(edge, mFlat, {&windowPicture});
  });
  const RepaintCase cases[] = {
      {"moved behind the edge", [&] { car = 51; }, false},
      {"the edge made to show the clear corner", [&] { topRow = 2; }, true},
      {"moved behind the edge's clear corner", [&] { car = 50; }, true},
  };
  ExpectRepaints(cases);
}

// What a window's middle leaves of a change beside it is still hidden by the window's edge, drawn before the middle,
// though the part of the whole change that the edge hides was too small to be worth cutting out at first.
TEST_F(Drawing, WhatIsLeftBesideAWindowsMiddleIsCutAroundItsEdgeDrawnBefore) {
  Show("");
  float bar = 40;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 82, 20}, kRed), glm::translate(mFlat, {9, bar, 0}), {});
    list.Add(Box({14, 20, 20, 30}, kGreen), mFlat, {});
    list.Add(Box({34, 20, 32, 30}, kBlue), mFlat, {});
  });
  ScreenPainter painter;
  painter.Paint({100, 100});
  bar = 41;
  StepFrames();
  EXPECT_TRUE(painter.Paint({100, 100}));
  EXPECT_FALSE(Repainted(painter, {24, 44})) << "behind the edge";
  EXPECT_FALSE(Repainted(painter, {50, 44})) << "behind the middle";
  EXPECT_TRUE(Repainted(painter, {11, 44})) << "beside the window";
  EXPECT_TRUE(Repainted(painter, {24, 55})) << "above the window";
  EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
}

// Changes over most of the picture are repainted apart, where their parts cost less than one whole repaint, as a title
// whose world turns below and whose logo bobs above; they are repainted whole where that costs no more.
TEST_F(Drawing, ChangesOverMostOfThePictureAreRepaintedWholeOnlyWhereThatCostsNoMore) {
  Show("");
  float lift = 0;
  Color32 tint = kWhite;
  bool meeting = false;
  Sketch sketch([&](DrawList& list) {
    const float width = meeting ? 50 : 40;
    list.Add(Box({0, 10 + lift, width, 70}, tint), mFlat, {});
    list.Add(Box({100 - width, 10 + lift, width, 70}, tint), mFlat, {});
  });
  const struct {
    const char* change;
    std::function<void()> make;
    size_t rects;
  } cases[] = {
      {"two far apart, over two thirds of it", [&] { lift = 1; }, 2},
      {"two that meet across it", [&] { meeting = true, tint = kRed; }, 1},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  for (const auto& each : cases) {
    each.make();
    StepFrames();
    EXPECT_TRUE(painter.Paint({100, 100})) << each.change;
    int64_t repainted = 0;
    for (const PixelRect& rect : painter.repainted()) repainted += int64_t{rect.width} * rect.height;
    EXPECT_EQ(painter.repainted().size(), each.rects) << each.change;
    EXPECT_GT(repainted, 6000) << each.change;
    EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)))
        << each.change;
  }
}

// A part repainted clears the stencil for its masks only where a mask, or a quad drawn through one, reaches it: the
// software renderer clears a part of the stencil by drawing over it. Each paint shows what a whole repaint shows.
TEST_F(Drawing, APartRepaintedClearsTheStencilOnlyWhereAMaskOrWhatItMasksReachesIt) {
  Show("");
  Vector2 far(70, 70);
  Vector2 inside(20, 20);
  Color32 outside = kRed;
  Sketch sketch([&](DrawList& list) {
    list.AddSpriteMask(Box({10, 60, 20, 20}), mFlat, nullptr);
    list.Add(Box({0, 0, 100, 100}, kBlue), mFlat, {});
    list.Add(Box({0, 0, 10, 10}, kWhite), glm::translate(mFlat, {far, 0}), {});
    list.PushMask(Box({10, 10, 30, 30}), mFlat, nullptr);
    list.Add(Box({0, 0, 10, 10}, kGreen), glm::translate(mFlat, {inside, 0}), {});
    list.PopMask();
    // Shown outside the sprite mask, far from it: drawn through what the stencil holds there.
    list.Add(Box({60, 10, 10, 10}, outside), mFlat, {.maskInteraction = MaskInteraction::VisibleOutsideMask});
  });
  const RepaintCase cases[] = {
      {"a quad far from the masks moves", [&] { far.x = 72; }, false},
      {"a quad inside the mask moves", [&] { inside.x = 22; }, true},
      {"a quad shown outside the sprite mask, far from it, changes", [&] { outside = kGreen; }, true},
      {"the quad far from the masks moves back", [&] { far.x = 70; }, false},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  PaintEachChange(painter, cases, [](const ScreenPainter&, bool repainted, const RepaintCase& each) {
    EXPECT_TRUE(repainted) << each.change;
    EXPECT_EQ(Gpu::Get().lastDraw().clearedStencil, each.repaints) << each.change;
  });
}

// A part repainted is cleared to the camera's colour first only where the quads drawn after, on whichever view, leave
// some pixel of it unpainted or seen through: an opaque backdrop hides the clear up to the screen's edges.
TEST_F(Drawing, APartRepaintedIsClearedOnlyWhereItsQuadsLeaveAPixelUnpaintedOrSeenThrough) {
  Show("");
  Vector2 over(40, 40);
  Vector2 bare(80, 80);
  Vector2 seenThrough(80, 20);
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 60, 100}, kBlue), mFlat, {});
    list.Add(Box({60, 0, 40, 50}, Color32{0, 0, 255, 128}), mFlat, {});
    for (const Vector2& at : {over, bare, seenThrough}) {
      list.Add(Box({0, 0, 10, 10}, kWhite), glm::translate(mFlat, {at, 0}), {});
    }
  });
  const RepaintCase cases[] = {
      {"a quad moves over the opaque backdrop", [&] { over.x = 42; }, false},
      {"it moves to the screen's edge", [&] { over.x = 0; }, false},
      {"it moves along the edge into the corner", [&] { over.y = 90; }, false},
      {"a quad moves where nothing lies under it", [&] { bare.x = 82; }, true},
      {"a quad moves over a backdrop seen through", [&] { seenThrough.x = 82; }, true},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  PaintEachChange(painter, cases, [](const ScreenPainter&, bool repainted, const RepaintCase& each) {
    EXPECT_TRUE(repainted) << each.change;
    EXPECT_EQ(Gpu::Get().lastDraw().cleared, each.repaints) << each.change;
  });
}

// A figure that moves again and again over layers that hold still is repainted from what lies under it, kept from the
// frame before and painted anew where a layer under it changes there; the picture is always what a whole repaint shows.
TEST_F(Drawing, APartThatChangesAgainIsRepaintedFromWhatLiesUnderIt) {
  // Translucent, so that each layer shows through the next.
  Bitmap ground(50, 50, Color32{40, 80, 160, 200});
  ground.Paste(Bitmap(10, 10, Color32{250, 200, 0, 120}), 20, 20);
  const Texture groundPicture(ground);
  Show("");
  Vector2 far(2, 80);
  Vector2 figure(40, 40);
  Color32 groundTint = kWhite;
  Color32 lidTint{255, 255, 255, 100};
  int addedFar = 0;
  bool addedUnder = false;
  bool masked = false;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 100, 100}, groundTint), mFlat, {&groundPicture});
    if (masked) list.PushMask(Box({30, 30, 30, 30}), mFlat, nullptr);
    list.Add(Box({0, 0, 20, 20}, Color32{0, 200, 0, 150}), glm::translate(mFlat, {far, 0}), {});
    for (int i = 0; i < addedFar; ++i) list.Add(Box({2.0f * i, 0, 4, 4}, kRed), mFlat, {});
    // Still, so that a change of those before it is told apart from a change of the figure.
    list.Add(Box({85, 2, 10, 10}, kBlue), mFlat, {});
    if (addedUnder) list.Add(Box({38, 38, 24, 24}, Color32{200, 0, 200, 90}), mFlat, {});
    list.Add(Box({0, 0, 20, 20}, Color32{250, 30, 30, 220}), glm::translate(mFlat, {figure, 0}), {});
    if (masked) list.PopMask();
    list.Add(Box({35, 35, 30, 30}, lidTint), mFlat, {&groundPicture});
  });
  const std::shared_ptr<Material> blur = Material::Load(ParseYaml("{shader: Blur, amount: 2}", "m.yaml"), mAssets);
  const auto wiggle = [&] { figure.x = figure.x == 40 ? 42 : 40; };
  const struct {
    const char* change;
    std::function<void()> make;
    bool underlaid;
    // Whether the underlay is made anew for it, rather than kept and brought up to date.
    bool made = false;
  } cases[] = {
      {"the figure moves, the first time", wiggle, false},
      {"it moves back, over where it was", wiggle, true, true},
      {"and again", wiggle, true},
      {"while a layer under it moves far from it", [&] { wiggle(), far = {2, 82}; }, true},
      // Cheaper joined with the figure's part by their boxes alone, though that would reach beyond the underlay.
      {"while that layer moves beside it", [&] { wiggle(), far = {63, 40}; }, true},
      {"and on beside it", [&] { wiggle(), far = {64, 40}; }, true},
      {"and back far from it", [&] { wiggle(), far = {2, 82}; }, true},
      {"while quads are added under it far from it", [&] { wiggle(), addedFar = 3; }, true},
      {"while one of those goes", [&] { wiggle(), addedFar = 2; }, true},
      {"a quad added just under it", [&] { addedUnder = true; }, true},
      {"with that quad", wiggle, true},
      {"while that quad goes again", [&] { wiggle(), addedUnder = false; }, true},
      {"while what lies over it changes", [&] { wiggle(), lidTint.a = 160; }, true},
      {"while a layer under it moves under it", [&] { wiggle(), far = {35, 35}; }, true},
      {"while that layer moves on under it", [&] { wiggle(), far = {37, 35}; }, true},
      {"that layer moves under it alone", [&] { far = {38, 36}; }, true},
      {"the figure moves then", wiggle, true},
      {"a mask opened under it, around it", [&] { wiggle(), masked = true; }, false},
      {"inside that mask", wiggle, false},
      {"that mask closed", [&] { wiggle(), masked = false; }, true, true},
      {"the figure moves again, out of the mask", wiggle, true},
      {"under a blur", [&] { wiggle(), Camera::Main()->SetImageEffect(blur); }, false},
      {"while blurred", wiggle, false},
      {"no longer blurred", [&] { Camera::Main()->SetImageEffect(nullptr); }, false},
      {"the figure moves again, over where it moved while blurred", wiggle, true, true},
      {"while what lies under all of it changes", [&] { wiggle(), groundTint = Color32{255, 255, 255, 200}; }, false},
      {"a small change far from it", [&] { addedFar = 3; }, false},
      {"the figure moves then, over where it moved before the small change", wiggle, true, true},
  };
  ScreenPainter painter;
  painter.Paint({100, 100});
  for (const auto& each : cases) {
    each.make();
    StepFrames();
    EXPECT_TRUE(painter.Paint({100, 100})) << each.change;
    EXPECT_EQ(painter.underlaid() > 0, each.underlaid) << each.change;
    EXPECT_EQ(painter.madeUnderlay(), each.made) << each.change;
    EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)))
        << each.change;
  }
}

// Where a small change lies under a figure that changes again and again, such as a button pulsing at its feet, the
// figure is repainted from its own quads up over what lies under it, and the small change is painted into that; a
// change as large as the figure under it is repainted with it. Each paint shows what a whole repaint shows.
TEST_F(Drawing, ASmallChangeUnderAPartRepaintedFromWhatLiesUnderItIsPaintedIntoThat) {
  Bitmap ground(50, 50, Color32{40, 80, 160, 200});
  ground.Paste(Bitmap(10, 10, Color32{250, 200, 0, 120}), 20, 20);
  const Texture groundPicture(ground);
  Show("");
  const struct {
    const char* change;
    float size;
    // Of the figure's view, the quads painted over the underlay: the figure and the lid, or all from the change up.
    size_t painted;
  } cases[] = {
      {"a small change under the figure", 4, 2},
      {"a change under the figure as large as it", 26, 6},
  };
  for (const auto& each : cases) {
    Vector2 figure(40, 40);
    Color32 pulse{0, 200, 0, 150};
    Sketch sketch([&](DrawList& list) {
      list.Add(Box({0, 0, 100, 100}), mFlat, {&groundPicture});
      list.Add(Box({38, 38, each.size, each.size}, pulse), mFlat, {});
      for (int layer = 0; layer < 3; ++layer) list.Add(Box({30, 30, 40, 40}, Color32{255, 255, 255, 60}), mFlat, {});
      list.Add(Box({0, 0, 20, 20}, Color32{250, 30, 30, 220}), glm::translate(mFlat, {figure, 0}), {});
      list.Add(Box({35, 35, 30, 30}, Color32{255, 255, 255, 100}), mFlat, {&groundPicture});
    });
    ScreenPainter painter;
    painter.Paint({100, 100});
    for (int frame = 0; frame < 5; ++frame) {
      figure.x = figure.x == 40 ? 42 : 40;
      pulse.g = pulse.g == 200 ? 120 : 200;
      StepFrames();
      EXPECT_TRUE(painter.Paint({100, 100})) << each.change;
      const size_t painted = Gpu::Get().lastDraw().drawnQuads;
      EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)))
          << each.change << ", frame " << frame;
      EXPECT_EQ(painter.madeUnderlay(), frame == 1) << each.change << ", frame " << frame;
      if (frame == 0) continue;
      EXPECT_GT(painter.underlaid(), 0) << each.change << ", frame " << frame;
      EXPECT_EQ(painted, each.painted) << each.change << ", frame " << frame;
    }
  }
}

// A part repainted from what lies under it is copied from that before anything else of the paint is drawn into the
// picture, though a change found before it lies beyond it: under Mesa's software renderer, a copy after drawing would
// have its threads draw twice in the frame. Each paint shows what a whole repaint shows.
TEST_F(Drawing, APartRepaintedFromWhatLiesUnderItIsCopiedBeforeAnythingIsDrawnIntoThePicture) {
  Show("");
  Vector2 figure(40, 40);
  Vector2 far(2, 80);
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 100, 100}, Color32{40, 80, 160, 255}), mFlat, {});
    // Found changed before the figure, in the list's order.
    list.Add(Box({0, 0, 10, 10}, kGreen), glm::translate(mFlat, {far, 0}), {});
    list.Add(Box({0, 0, 20, 20}, Color32{250, 30, 30, 220}), glm::translate(mFlat, {figure, 0}), {});
  });
  ScreenPainter painter;
  painter.Paint({100, 100});
  const int copiesBefore = Gpu::Get().copiesAfterDrawing();
  for (int frame = 0; frame < 4; ++frame) {
    figure.x = figure.x == 40 ? 42 : 40;
    far.x = far.x == 2 ? 4 : 2;
    StepFrames();
    EXPECT_TRUE(painter.Paint({100, 100})) << "frame " << frame;
    EXPECT_EQ(painter.repainted().size(), 2) << "frame " << frame;
    EXPECT_EQ(painter.underlaid(), frame > 0 ? 1 : 0) << "frame " << frame;
    EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)))
        << "frame " << frame;
  }
  EXPECT_EQ(Gpu::Get().copiesAfterDrawing(), copiesBefore);
}

// Whatever changes under a part that is repainted from what lies under it, in its view or in a view under it, the
// picture is what a whole repaint shows: in the frame of the change and in those after it, while the part goes on
// changing.
TEST_F(Drawing, APartRepaintedFromWhatLiesUnderItNeverShowsWhatLayThereBefore) {
  Show(R"(
    Photo: {at: [0, 0, -10], Camera: {orthographicSize: 50, depth: -1}}
    Scenery: {at: [0, 0, 5], SpriteRenderer: {sprite: a/White, color: [1, 1, 1, 0.8]}})");
  const auto photo = std::make_shared<RenderTexture>(50, 50);
  At<Camera>("Photo")->SetTargetTexture(photo);
  Bitmap ground(50, 50, Color32{40, 80, 160, 160});
  ground.Paste(Bitmap(10, 10, Color32{250, 200, 0, 120}), 20, 20);
  const Texture groundPicture(ground);
  const Texture other(Bitmap(8, 8, Color32{0, 250, 120, 200}));
  Vector2 figure(40, 40);
  float figureSize = 20;
  Vector2 under(4, 70);
  Color32 underTint{0, 200, 0, 150};
  const Texture* underPicture = nullptr;
  bool underOnTop = false;
  bool underGone = false;
  bool addedUnder = false;
  bool photoShown = false;
  bool masked = false;
  Vector2 cloud(4, 84);
  float veil = 0;
  // A small quad under the figure, beside it, and an opaque sign drawn over the figure that may hide that quad or the
  // scenery of the camera under it.
  Color32 besideTint{250, 120, 0, 255};
  bool signShown = false;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 100, 100}), mFlat, {&groundPicture});
    if (photoShown) list.Add(Box({30, 30, 40, 40}, Color32{255, 255, 255, 200}), mFlat, {photo.get()});
    list.Add(Box({0, 0, 30, 14}, Color32{255, 255, 255, 140}), glm::translate(mFlat, {cloud, 0}), {});
    if (!underGone && !underOnTop)
      list.Add(Box({0, 0, 20, 20}, underTint), glm::translate(mFlat, {under, 0}), {underPicture});
    if (addedUnder) list.Add(Box({44, 44, 10, 10}, Color32{200, 0, 200, 90}), mFlat, {});
    list.Add(Box({68, 42, 6, 6}, besideTint), mFlat, {});
    if (masked) list.PushMask(Box({30, 30, 26, 26}), mFlat, nullptr);
    list.Add(Box({0, 0, figureSize, figureSize}, Color32{250, 30, 30, 220}), glm::translate(mFlat, {figure, 0}), {});
    if (masked) list.PopMask();
    if (!underGone && underOnTop)
      list.Add(Box({0, 0, 20, 20}, underTint), glm::translate(mFlat, {under, 0}), {underPicture});
    list.Add(Box({35, 35, 30, 30}, Color32{255, 255, 255, 100}), mFlat, {&groundPicture});
    if (signShown) list.Add(Box({60, 37, 18, 18}), mFlat, {});
    if (veil > 0)
      list.Add(Box({0, 0, 100, 100}, Color32{0, 0, 0, 255}), mFlat, {nullptr, nullptr, Color::White().WithAlpha(veil)});
  });
  const std::shared_ptr<Material> blur = Material::Load(ParseYaml("{shader: Blur, amount: 2}", "m.yaml"), mAssets);
  const auto wiggle = [&] { figure.x = figure.x == 40 ? 42 : 40; };
  Vector2Int size(100, 100);
  ScreenPainter painter;
  const auto paintAndCompare = [&](const std::string& when) {
    StepFrames();
    painter.Paint(size);
    EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(size)) << when;
  };
  const struct {
    const char* change;
    std::function<void()> make;
    // Whether an underlay is kept before the change: none under a blur.
    bool underlaid = true;
    // Whether the figure moves in the frame of the change too.
    bool moves = true;
  } cases[] = {
      {"a quad under it recoloured", [&] { under = {38, 38}, underTint = Color32{0, 0, 250, 150}; }},
      {"that quad faded", [&] { underTint.a = 60; }},
      {"that quad given a picture", [&] { underPicture = &other; }},
      {"that quad drawn over it", [&] { underOnTop = true; }},
      {"and under it again", [&] { underOnTop = false; }},
      {"that quad moved away", [&] { under = {4, 70}; }},
      {"that quad moved in", [&] { under = {36, 42}; }},
      {"that quad removed", [&] { underGone = true; }},
      {"that quad back", [&] { underGone = false; }},
      {"a quad added just under it", [&] { addedUnder = true; }},
      {"that quad gone", [&] { addedUnder = false; }},
      {"the scenery of the camera's view recoloured",
       [&] { At<SpriteRenderer>("Scenery")->SetColor(kGreen.ToColor()); }},
      {"the scenery moved", [&] { At("Scenery")->SetLocalPosition({-5, 3, 5}); }},
      {"the camera moved", [&] { At("Camera")->SetLocalPosition({2, 0, -10}); }},
      {"the camera blurred", [&] { Camera::Main()->SetImageEffect(blur); }},
      {"the camera no longer blurred", [&] { Camera::Main()->SetImageEffect(nullptr); }, false},
      {"the camera's background", [&] { Camera::Main()->SetBackgroundColor(kBlue.ToColor()); }},
      {"a view added", [&] { At<Camera>("Photo")->SetTargetTexture(nullptr); }},
      {"that view taken away", [&] { At<Camera>("Photo")->SetTargetTexture(photo); }},
      {"a picture drawn by a camera shown under it", [&] { photoShown = true; }},
      {"what that camera sees recoloured", [&] { At<SpriteRenderer>("Scenery")->SetColor(kRed.ToColor()); }},
      {"what that camera sees moved", [&] { At("Scenery")->SetLocalPosition({4, -6, 5}); }},
      {"a mask opened around it", [&] { masked = true; }},
      {"that mask closed", [&] { masked = false; }},
      {"it grows past what is kept under it", [&] { figureSize = 50; }},
      {"it shrinks again", [&] { figureSize = 20; }},
      {"a cloud under it moves far from it", [&] { cloud.x += 3; }},
      {"the cloud moves under it", [&] { cloud = {30, 44}; }},
      {"the cloud moves away", [&] { cloud = {4, 84}; }},
      {"a veil over all fades in", [&] { veil = 0.3f; }},
      {"the veil fades on", [&] { veil = 0.6f; }},
      {"the veil gone", [&] { veil = 0; }},
      {"a sign shown over it, beside the figure", [&] { signShown = true; }},
      {"a quad under the sign recoloured, while nothing else changes", [&] { besideTint = kBlue; }, true, false},
      {"the sign taken away", [&] { signShown = false; }},
      {"the scenery made small, beside the figure",
       [&] { At("Scenery")->SetLocalPosition({22, -5, 5}), At("Scenery")->SetLocalScale(0.4f), photoShown = false; }},
      {"the sign shown again, over the scenery", [&] { signShown = true; }},
      {"the scenery recoloured under the sign, while nothing else changes",
       [&] { At<SpriteRenderer>("Scenery")->SetColor(kBlue.ToColor()); }, true, false},
      {"the sign taken away from the scenery", [&] { signShown = false; }},
      {"the picture forgotten", [&] { painter.Forget(); }},
      {"the window resized", [&] { size = {120, 100}; }},
  };
  paintAndCompare("first");
  for (const auto& each : cases) {
    // Each change is met with an underlay in use.
    wiggle();
    paintAndCompare(std::string("before ") + each.change);
    wiggle();
    paintAndCompare(std::string("before ") + each.change);
    EXPECT_EQ(painter.underlaid() > 0, each.underlaid) << "before " << each.change;
    each.make();
    if (each.moves) wiggle();
    paintAndCompare(each.change);
    for (int frame = 0; frame < 3; ++frame) {
      wiggle();
      paintAndCompare(std::string("after ") + each.change);
    }
  }
}

// A random walk of changes over and under a figure that moves in most frames, in its view and in the camera's under it:
// quads moved, resized, recoloured, made opaque, shown and hidden, put in another order, masks opened and moved, the
// picture forgotten and the window resized. Every paint shows what a whole repaint shows.
TEST_F(Drawing, PaintingWhatChangedShowsWhatAWholeRepaintShowsThroughARandomWalkOfChanges) {
  Show(R"(
    Scenery: {at: [0, 0, 5], SpriteRenderer: {sprite: a/White, color: [1, 1, 1, 0.8]}})");
  Bitmap ground(50, 50, Color32{40, 80, 160, 160});
  ground.Paste(Bitmap(10, 10, Color32{250, 200, 0, 120}), 20, 20);
  const Texture groundPicture(ground);
  struct Layer {
    Vector2 at;
    float size = 0;
    Color32 tint;
    bool shown = true;
  };
  constexpr int kLayers = 8;
  constexpr size_t kFigure = 3;
  std::mt19937 random(30);
  const auto uniform = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  const auto anyTint = [&] {
    return Color32(uniform(0, 255), uniform(0, 255), uniform(0, 255), uniform(0, 3) == 0 ? 255 : uniform(40, 230));
  };
  std::vector<Layer> layers(kLayers);
  for (Layer& layer : layers) layer = {Vector2(uniform(10, 70), uniform(10, 70)), float(uniform(4, 24)), anyTint()};
  layers[kFigure] = {{40, 40}, 20, Color32{250, 30, 30, 220}};
  std::vector<size_t> order(kLayers);
  std::iota(order.begin(), order.end(), 0);
  // A mask around the quads of the order from `maskFrom` up to `maskEnd`.
  Vector2 maskAt(30, 30);
  size_t maskFrom = 0;
  size_t maskEnd = 0;
  Sketch sketch([&](DrawList& list) {
    list.Add(Box({0, 0, 100, 100}), mFlat, {&groundPicture});
    for (size_t i = 0; i < order.size(); ++i) {
      if (i == maskFrom && maskFrom < maskEnd)
        list.PushMask(Box({0, 0, 30, 30}), glm::translate(mFlat, {maskAt, 0}), nullptr);
      const Layer& layer = layers[order[i]];
      if (layer.shown)
        list.Add(Box({0, 0, layer.size, layer.size}, layer.tint), glm::translate(mFlat, {layer.at, 0}), {});
      if (i + 1 == maskEnd && maskFrom < maskEnd) list.PopMask();
    }
  });
  Vector2Int size(100, 100);
  std::string changes;
  const std::function<void()> kinds[] = {
      [&] {
        Layer& layer = layers[uniform(0, kLayers - 1)];
        layer.at += Vector2(uniform(-4, 4), uniform(-4, 4));
        changes += " moved";
      },
      [&] {
        layers[uniform(0, kLayers - 1)].at = Vector2(uniform(0, 90), uniform(0, 90));
        changes += " moved far";
      },
      [&] {
        layers[uniform(0, kLayers - 1)].size = float(uniform(2, 50));
        changes += " resized";
      },
      [&] {
        layers[uniform(0, kLayers - 1)].tint = anyTint();
        changes += " recoloured";
      },
      [&] {
        layers[uniform(0, kLayers - 1)].tint.a = uint8_t(uniform(0, 1) ? 255 : uniform(20, 240));
        changes += " faded";
      },
      [&] {
        Layer& layer = layers[uniform(0, kLayers - 1)];
        layer.shown = !layer.shown;
        changes += layer.shown ? " shown" : " hidden";
      },
      [&] {
        std::swap(order[uniform(0, kLayers - 1)], order[uniform(0, kLayers - 1)]);
        changes += " reordered";
      },
      [&] {
        maskFrom = uniform(0, kLayers);
        maskEnd = uniform(0, kLayers);
        changes += " masked";
      },
      [&] {
        maskAt += Vector2(uniform(-4, 4), uniform(-4, 4));
        changes += " mask moved";
      },
      [&] {
        At("Scenery")->SetLocalPosition({uniform(-20, 20), uniform(-20, 20), 5});
        changes += " scenery moved";
      },
      [&] {
        At<SpriteRenderer>("Scenery")->SetColor(anyTint().ToColor());
        changes += " scenery recoloured";
      },
  };
  ScreenPainter painter;
  painter.Paint(size);
  constexpr int kFrames = 600;
  int underlaid = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    changes.clear();
    if (uniform(0, 9) < 8) {
      layers[kFigure].at.x = layers[kFigure].at.x == 40 ? 42 : 40;
      changes += " figure";
    }
    for (int change = uniform(-2, 2); change > 0; --change) kinds[uniform(0, std::size(kinds) - 1)]();
    if (uniform(0, 199) == 0) {
      painter.Forget();
      changes += " forgotten";
    }
    if (uniform(0, 199) == 0) {
      size = size == Vector2Int(100, 100) ? Vector2Int(120, 100) : Vector2Int(100, 100);
      changes += " window resized";
    }
    StepFrames();
    painter.Paint(size);
    underlaid += painter.underlaid() > 0;
    ASSERT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(size))
        << "frame " << frame << ":" << changes;
  }
  // Many of the figure's moves are repainted from what lies under it, so that the walk tries the underlay.
  EXPECT_GT(underlaid, kFrames / 10);
}

// As a present copies the screen's picture into the window a part at a time: each texel arrives as it is, translucent
// or not, in its own place, and nothing outside the part changes.
// A render texture's storage is made and cleared as it is first used, which may be in the middle of painting another.
TEST_F(Drawing, ARenderTextureMadeWhilePaintingStartsClearAndLeavesThePaintingWhereItWas) {
  const RenderTexture target(8, 6);
  const RenderTexture fresh(8, 6);
  Gpu& gpu = Gpu::Get();
  gpu.ClearAll({&target}, kGreen.ToColor());
  const PixelRect part{2, 1, 3, 4};
  gpu.CopyToTarget({&target}, fresh, part);
  const Bitmap after = gpu.ReadPixels(target);
  EXPECT_TRUE(gpu.ReadPixels(fresh) == Bitmap(8, 6, Color32{}));
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      const int fromBelow = after.height() - 1 - y;
      const bool inside =
          x >= part.x && x < part.x + part.width && fromBelow >= part.y && fromBelow < part.y + part.height;
      EXPECT_EQ(after.Pixel(x, y), inside ? Color32{} : kGreen) << x << ", " << y;
    }
  }
}

// A part is cleared otherwise than the whole, and must still come out the same to the bit, whatever the colour and
// limit, and leave blending on for what is drawn after it.
TEST_F(Drawing, ClearingAPartLeavesThePixelsThatClearingTheWholeWould) {
  Gpu& gpu = Gpu::Get();
  DrawList veil;
  veil.Reset({});
  veil.BeginItem(0, {});
  veil.Add(Box(kWholeView, Color32{0, 0, 120, 120}), Matrix4(1), {});
  const BatchList& veiled = veil.Finish();
  // Cleared whole to `under`, perhaps a part cleared to `color`, then veiled.
  const auto paint = [&](Color under, std::optional<Color> color, const PixelRect& part) {
    const RenderTexture target(8, 6);
    gpu.ClearAll({&target}, under);
    if (color) gpu.Clear({&target}, part, *color);
    gpu.Draw({&target}, veiled, {0, 0, 8, 6});
    return gpu.ReadPixels(target);
  };
  const std::vector<Color> colors{Color::Clear(),
                                  Color::Black(),
                                  Color::White(),
                                  Color32{37, 140, 203, 255}.ToColor(),
                                  Color32{200, 100, 50, 128}.ToColor(),
                                  {0.3f, 0.6f, 0.9f, 0.7f},
                                  {1, 0.5f, 0, 0.01f}};
  const PixelRect part{2, 1, 3, 4};
  struct Limit {
    std::optional<PixelRect> area;
    PixelRect cleared;
  };
  const std::vector<Limit> limits{
      {std::nullopt, part}, {PixelRect{3, 0, 5, 3}, {3, 1, 2, 2}}, {PixelRect{0, 5, 8, 1}, {}}};
  const Bitmap green = paint(kGreen.ToColor(), std::nullopt, {});
  for (const Color& color : colors) {
    const Bitmap whole = paint(color, std::nullopt, {});
    for (const Limit& limit : limits) {
      const RenderTexture target(8, 6);
      gpu.ClearAll({&target}, kGreen.ToColor());
      const size_t drawnBefore = gpu.lastDraw().drawnQuads;
      gpu.Clear({&target, limit.area}, part, color);
      EXPECT_EQ(gpu.lastDraw().drawnQuads, drawnBefore) << "a clear is no draw";
      gpu.Draw({&target}, veiled, {0, 0, 8, 6});
      const Bitmap after = gpu.ReadPixels(target);
      const PixelRect& cleared = limit.cleared;
      for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
          const int fromBelow = after.height() - 1 - y;
          const bool inside = x >= cleared.x && x < cleared.x + cleared.width && fromBelow >= cleared.y &&
                              fromBelow < cleared.y + cleared.height;
          EXPECT_EQ(after.Pixel(x, y), (inside ? whole : green).Pixel(x, y))
              << "(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ") at " << x << ", " << y
              << (limit.area ? " under a limit" : "");
        }
      }
    }
  }
}

// A call that GL refuses part-way, after it turned blending off or chose a sampling of its own, leaves the next draw as
// it would have found it: a translucent veil is blended over what lies beneath.
TEST_F(Drawing, ACallThatGlRefusesPartWayLeavesTheNextDrawBlended) {
  Gpu& gpu = Gpu::Get();
  const RenderTexture target(8, 6);
  const PixelRect viewport{0, 0, 8, 6};
  DrawList veil;
  veil.Reset({});
  veil.BeginItem(0, {});
  veil.Add(Box(kWholeView, Color32{0, 0, 120, 120}), Matrix4(1), {});
  const BatchList& veiled = veil.Finish();
  const auto paint = [&] {
    gpu.ClearAll({&target}, kGreen.ToColor());
    gpu.Draw({&target}, veiled, viewport);
    return gpu.ReadPixels(target);
  };
  const Bitmap blended = paint();
  // Drawn after an opaque batch, which is drawn unblended, by a shader that asks nothing of its picture beforehand.
  const std::shared_ptr<Material> grey = Material::Load(ParseYaml("{shader: Greyscale, amount: 1}", "m.yaml"), mAssets);
  DrawList list;
  const struct {
    const char* call;
    std::function<void(const Texture&)> make;
  } cases[] = {
      {"a draw refused after a batch drawn unblended",
       [&](const Texture& refused) {
         list.Reset({});
         list.BeginItem(0, {});
         list.Add(Box(kWholeView), Matrix4(1), {});
         list.BeginItem(1, {});
         list.Add(Box(kWholeView), Matrix4(1), {.texture = &refused, .material = grey.get()});
         gpu.Draw({&target}, list.Finish(), viewport);
       }},
      {"a copy of a picture refused", [&](const Texture& refused) { gpu.CopyToTarget({&target}, refused); }},
  };
  for (const auto& each : cases) {
    const Texture refused(Bitmap(4, 4, kRed));
    {
      const GlRefusal refusal(GlRefusal::Of::Uploads);
      EXPECT_THROW(each.make(refused), GraphicsError) << each.call;
    }
    EXPECT_TRUE(paint() == blended) << each.call;
  }
}

// A part copied from a render texture that nothing was drawn into yet lands in the target, as from any other.
TEST_F(Drawing, APartCopiedFromAPictureNeverDrawnIntoLandsInTheTarget) {
  Gpu& gpu = Gpu::Get();
  const RenderTexture target(8, 6);
  const RenderTexture picture(8, 6);
  gpu.ClearAll({&target}, kGreen.ToColor());
  gpu.CopyPixels({&target}, picture, {0, 0, 8, 6});
  EXPECT_TRUE(gpu.ReadPixels(target) == Bitmap(8, 6, Color32{}));
}

TEST_F(Drawing, CopyingAPartOfAPictureTakesItsTexelsAsTheyAreAndNothingElse) {
  Bitmap pixels(7, 5);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      pixels.SetPixel(
          x, y,
          {static_cast<uint8_t>(36 * x), static_cast<uint8_t>(60 * y), 200, static_cast<uint8_t>(255 - 25 * (x + y))});
    }
  }
  const Texture picture(pixels);
  const Texture target(Bitmap(7, 5, kGreen));
  Gpu& gpu = Gpu::Get();
  const Bitmap before = gpu.ReadPixels(target);
  const Bitmap source = gpu.ReadPixels(picture);
  // From the lower left, as GL counts.
  const PixelRect part{2, 1, 3, 3};
  gpu.CopyToTarget({&target}, picture, part);
  const Bitmap after = gpu.ReadPixels(target);
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      const int fromBelow = after.height() - 1 - y;
      const bool inside =
          x >= part.x && x < part.x + part.width && fromBelow >= part.y && fromBelow < part.y + part.height;
      EXPECT_EQ(after.Pixel(x, y), (inside ? source : before).Pixel(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(Drawing, ARenderTextureIsDrawnAgainOnlyWhenWhatItShowsChanges) {
  Show(R"(
    Photo: {at: [0, 0, -10], Camera: {orthographicSize: 50, depth: -1}}
    Sprite: {SpriteRenderer: {sprite: a/White}})");
  const auto photo = std::make_shared<RenderTexture>(50, 50);
  At<Camera>("Photo")->SetTargetTexture(photo);
  Sketch sketch([&](DrawList& list) { list.Add(Box({0, 0, 50, 50}), mFlat, {photo.get()}); });
  ScreenPainter painter;
  StepFrames();
  painter.Paint({100, 100});
  const uint64_t drawn = photo->revision();
  StepFrames(3);
  EXPECT_EQ(photo->revision(), drawn);
  EXPECT_FALSE(painter.Paint({100, 100}));

  // The sprite fills a fifth of the picture each way, and so of the quad that shows it: a change of it repaints that
  // much of the quad, beside the screen's own view of it, and a move less than the quad.
  const auto repaintedArea = [&] {
    int64_t area = 0;
    for (const PixelRect& rect : painter.repainted()) area += int64_t{rect.width} * rect.height;
    return area;
  };
  At<SpriteRenderer>("Sprite")->SetColor(kGreen.ToColor());
  StepFrames();
  EXPECT_NE(photo->revision(), drawn);
  EXPECT_TRUE(painter.Paint({100, 100}));
  EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
  EXPECT_EQ(photo->ReadPixels().Pixel(25, 25), kGreen);
  EXPECT_LT(repaintedArea(), 50 * 50 / 2);

  At("Sprite")->SetLocalPosition({-20, 10, 0});
  StepFrames();
  EXPECT_TRUE(painter.Paint({100, 100}));
  EXPECT_TRUE(painter.picture()->ReadPixels() == RenderSystem::Get().CaptureScreen(Vector2Int(100, 100)));
  EXPECT_EQ(photo->ReadPixels().Pixel(15, 20), kGreen);
  EXPECT_LT(repaintedArea(), 50 * 50);
}

}  // namespace
}  // namespace jorvel
