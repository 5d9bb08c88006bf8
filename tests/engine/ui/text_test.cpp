#include "engine/ui/text.h"

#include "engine/render/render_system.h"
#include "engine/ui/text_system.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

using TextTest = UiTest;

TEST_F(TextTest, AWordingFollowsTheLanguageUntilCodeSetsTheText) {
  std::string wording = "Close";
  // Reads the local variable by reference, so assigning to it plays a change of language; the
  // texts follow at RefreshWordings.
  TextSystem::Get().SetWordingLookup([&](const std::string&) { return wording; });
  Show("A: {Text: {wording: COMMON_CLOSE}}, B: {Text: {wording: COMMON_CLOSE}}");
  EXPECT_EQ(At<Text>("A")->text(), "Close");
  At<Text>("B")->SetText("<b>Mine</b>");
  wording = "とじる";
  TextSystem::Get().RefreshWordings();
  EXPECT_EQ(At<Text>("A")->text(), "とじる");
  // Neither the refresh nor cloning brings the wording back once code has set the text.
  EXPECT_EQ(Clone(*At<Text>("B"))->plainText(), "Mine");

  TextSystem::Get().SetWordingCheck([](const std::string& key) { return key == "COMMON_CLOSE"; });
  EXPECT_THROW(Build("Text: {wording: COMMON_CLOSED}"), ValueError);
}

TEST_F(TextTest, AFitterFollowsTheWrappedHeight) {
  Show("A: {size: [60, 0], Text: {text: あいう, fontSize: 20}, ContentSizeFitter: {height: Preferred}}");
  EXPECT_EQ(At("A")->rect().height, 25);
  // Four characters need 80 and only 60 is there, so they wrap into two lines of 25. The preferred
  // width ignores the wrapping.
  At<Text>("A")->SetText("あいうえ");
  StepFrames();
  EXPECT_EQ(At("A")->rect().height, 50);
  EXPECT_EQ(At<Text>("A")->preferredWidth(), 80);
}

TEST_F(TextTest, FindsTheLinkUnderAFinger) {
  Show("A: {at: [50, 100], scale: 2, size: [300, 50], Text: {text: 'あ<link=terms>い</link>う', fontSize: 20}}");
  // Doubled by the scale, い covers 20 pixels to each side of the centre: 15 is inside and 25 is on
  // う. The line reaches 25 up, so 40 misses it though still within the box.
  EXPECT_EQ(At<Text>("A")->LinkAt(CenterOf("A") + Vector2(15, 0)), "terms");
  EXPECT_EQ(At<Text>("A")->LinkAt(CenterOf("A") + Vector2(25, 0)), std::nullopt);
  EXPECT_EQ(At<Text>("A")->LinkAt(CenterOf("A") + Vector2(0, 40)), std::nullopt);
}

struct Lift : TextEffect {
  void ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout&) override {
    // Needs at least one glyph, as an empty span has no last element.
    for (Vertex& corner : quads.back().corners) corner.position.y += 1000;
  }
};

TEST_F(TextTest, EffectsMoveVisibleGlyphsWithTheirOutlines) {
  Show("A: {size: [300, 50], Text: {text: '<i>a</i> bc', outlineWidth: 0.1, maxVisibleCharacters: 3}}");
  const Ref<Text> text = At<Text>("A");
  text->sceneObject().AddComponent<Lift>();
  // The three visible characters are a, the space and b. The space has no quad, yet it counts in
  // the index, so b is character 2.
  ASSERT_EQ(text->glyphQuads().size(), 2u);
  EXPECT_EQ(text->glyphQuads()[1].character, 2);
  // Four corners of b's face and four of its outline.
  EXPECT_EQ(std::ranges::count_if(text->mesh().vertices, [](const Vertex& v) { return v.position.y > 500; }), 8);
}

TEST_F(TextTest, DrawsFaceOverOutlineOverShadow) {
  Show(R"(A: {size: [400, 400], Text: {text: ー, fontSize: 200, color: "#FF0000",
                style: {outline: {color: "#00FF00"}, shadow: {color: "#0000FF", offset: [0, -0.1]}}}})");
  const Bitmap screen = RenderSystem::Get().CaptureScreen();
  std::string bands;
  // Rows run from the top down, and blended pixels between two colours are skipped. The outline
  // shows on both sides of the face, and the shadow only below, where it is offset.
  for (int y = 0; y < screen.height(); ++y) {
    const Color32 pixel = screen.Pixel(screen.width() / 2, y);
    const char band = pixel.r > 250 ? 'R' : pixel.g > 250 ? 'G' : pixel.b > 250 ? 'B' : 0;
    if (band && !bands.ends_with(band)) bands += band;
  }
  EXPECT_EQ(bands, "GRGB");
  EXPECT_EQ(RenderSystem::Get().stats().drawCalls, 1);
}

}  // namespace
}  // namespace jorvel
