#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/text/glyph_pages.h"
#include "engine/text/text_mesh.h"
#include "engine/text/unicode.h"
#include "support/allocations.h"

namespace jorvel {
namespace {

using Lines = std::vector<std::string>;

ShapedText Shape(std::string_view text) { return {RichText::Parse(text), Font::Default(), FontWeight::ExtraBold}; }

Lines LinesOf(const TextLayout& layout) {
  Lines lines;
  for (const LineInfo& line : layout.lines) {
    lines.emplace_back();
    for (int i = line.begin; i < line.end; ++i) Unicode::Append(lines.back(), layout.characters[i].character);
  }
  return lines;
}

// At size 10 a Japanese character is 10 wide, and a line 12.5 high.
TEST(TextLayoutTest, BreaksLines) {
  const struct {
    const char* text;
    float width;
    Lines lines;
  } cases[] = {
      {"", 50, {""}},
      {"one two three", 45, {"one two ", "three"}},
      {"a\n\nb\n", 50, {"a\n", "\n", "b\n", ""}},
      {"WWWWW", 25, {"WW", "WW", "W"}},
      {"あいう。え", 30, {"あい", "う。え"}},
      {"あいちょっと", 30, {"あい", "ちょっ", "と"}},
      {"あステージ", 30, {"あス", "テージ"}},
      {"あい「う」", 30, {"あい", "「う」"}},
      // Rather at a bracket or a mark than between two kanji, unless that leaves less than half a line.
      {"ミサイルボム（期限つき）", 90, {"ミサイルボム", "（期限つき）"}},
      {"ハートとボム、それから星", 80, {"ハートとボム、", "それから星"}},
      {"あ（いうえおかきくけ）", 50, {"あ（いうえ", "おか", "きくけ）"}},
      {"ポケットのコイン", 70, {"ポケットの", "コイン"}},
      {"みてハートをもらおう", 80, {"みてハートを", "もらおう"}},
      // Not after a prefix nor inside a compound: "お金" and "引き継ぎ" stay whole, "雲の上" may part after の.
      {"実際のお金です", 50, {"実際の", "お金です"}},
      {"データの引き継ぎ", 60, {"データの", "引き継ぎ"}},
      {"雲の上の街", 30, {"雲の", "上の街"}},
      // A number stays with what it counts.
      {"くらべたり、1日1回ギフト", 100, {"くらべたり、", "1日1回ギフト"}},
      // No line begins with one letter and its stops, nor two that part a word: the line before gives up what the
      // tail needs, if they then fit. After a phrase, two may stand.
      {"あいうえおかす。", 70, {"あいうえ", "おかす。"}},
      {"あいうえおかす！」\nきく", 70, {"あいうえ", "おかす！」\n", "きく"}},
      {"あいうえおきます。かきく", 80, {"あいうえお", "きます。かきく"}},
      {"あいうえおか、す。", 70, {"あいうえお", "か、す。"}},
      {"あいす。", 20, {"あい", "す。"}},
      {"あいうえおかきくけありません。", 120, {"あいうえおかきくけ", "ありません。"}},
      {"あいうえおかきくけ、よね。", 100, {"あいうえおかきくけ、", "よね。"}},
      // Rather a whole word than the nearest break, unless the line above is left less than a third full.
      {"みんなのプレゼントだ。", 100, {"みんなの", "プレゼントだ。"}},
      {"みハートをもらえます。", 90, {"みハートを", "もらえます。"}},
      {"みプレゼントだ。", 70, {"みプレゼ", "ントだ。"}},
      {"コインをついてきます。", 80, {"コインを", "ついてきます。"}},
      {"ポイントがもらえます。", 80, {"ポイントが", "もらえます。"}},
      {"あい", 0, {"あ", "い"}},
      // A word that leans on the next, or one that closes the phrase before it, is not parted from it.
      {"ボムをこの人に", 58, {"ボムを", "この人に"}},
      {"ハートをもう一度", 70, {"ハートを", "もう一度"}},
      {"ピースが2つ以上", 70, {"ピースが", "2つ以上"}},
      {"同じピースが2つ以上つながる", 130, {"同じピースが2つ以上", "つながる"}},
      // Where the rest fits on the last line, the line before ends after its clause rather than at a later phrase.
      {"おくりあって、旅を続けよう。", 90, {"おくりあって、", "旅を続けよう。"}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(Shape(c.text).LayOut({.fontSize = 10}, {0, 0, c.width, 100})), c.lines);
}

// Each box is as wide as the first line that plain filling would give, so that its last word would stand alone.
TEST(TextLayoutTest, NoParagraphEndsInOneWordAlone) {
  const struct {
    const char* text;
    const char* filled;
    Lines lines;
  } cases[] = {
      // The line before gives up its last word.
      {"Tell us what you think.", "Tell us what you", {"Tell us what ", "you think."}},
      {"Fennick has marked some pieces.\nCrush one!",
       "Fennick has marked some",
       {"Fennick has marked ", "some pieces.\n", "Crush one!"}},
      // Or what follows its clause, when that closes in its second half and the rest fits on one line.
      {"Thanks for playing, and tell us more.",
       "Thanks for playing, and tell us",
       {"Thanks for playing, ", "and tell us more."}},
      // Not when that would leave it nearly empty.
      {"Go everywhere today.", "Go everywhere", {"Go everywhere ", "today."}},
  };
  for (const auto& c : cases) {
    const float width = Shape(c.filled).Measure({.fontSize = 10}, INFINITY).x;
    EXPECT_EQ(LinesOf(Shape(c.text).LayOut({.fontSize = 10}, {0, 0, width, 100})), c.lines) << c.text;
  }
}

TEST(TextLayoutTest, AlignsInTheBoxAndFitsItsOwnMeasure) {
  const ShapedText text = Shape("あい \nう");
  const TextLayoutOptions options{.fontSize = 10, .alignment = Alignment::LowerRight};
  const TextLayout layout = text.LayOut(options, {0, 0, 100, 100});
  EXPECT_EQ(layout.lines[0].bounds, (Rect{80, 12.5f, 20, 12.5f}));
  EXPECT_EQ(layout.lines[1].bounds, (Rect{90, 0, 10, 12.5f}));

  const ShapedText words = Shape("Tolby AVoids <size=17>wavy</size> water");
  const TextLayoutOptions spaced{.fontSize = 23, .characterSpacing = 0.1f};
  const Vector2 size = words.Measure(spaced, INFINITY);
  EXPECT_TRUE(words.LayOut(spaced, {0, 0, size.x, size.y}).fits);
}

TEST(TextLayoutTest, CutsOffWhatDoesNotFit) {
  const ShapedText text = Shape("あいうえおかきく");
  const auto cut = [&](TextOverflow overflow, bool wrap, float height) {
    return LinesOf(text.LayOut({.fontSize = 10, .wrap = wrap, .overflow = overflow}, {0, 0, 30, height}));
  };
  EXPECT_EQ(cut(TextOverflow::Truncate, true, 30), (Lines{"あいう", "えおか"}));
  EXPECT_EQ(cut(TextOverflow::Ellipsis, true, 30), (Lines{"あいう", "えお…"}));
  EXPECT_EQ(cut(TextOverflow::Ellipsis, false, 1), (Lines{"あい…"}));
  EXPECT_EQ(cut(TextOverflow::Overflow, true, 1).size(), 3u);
}

TEST(TextLayoutTest, BestFitShrinksRatherThanBreakAWord) {
  const TextLayoutOptions options{.fontSize = 40, .bestFit = true, .minFontSize = 12};
  EXPECT_EQ(Shape("あい").LayOut(options, {0, 0, 200, 100}).fontSize, 40);
  EXPECT_EQ(Shape("あいうえ").LayOut(options, {0, 0, 100, 40}).fontSize, 25);
  EXPECT_EQ(Shape("あいうえ").LayOut(options, {0, 0, 5, 5}).fontSize, 12);
  EXPECT_EQ(Shape("Wonderful").LayOut(options, {0, 0, 100, 500}).lines.size(), 1u);
}

TEST(TextLayoutTest, SymbolsThatTheFontLacksAreStillDrawn) {
  for (const ShapedGlyph& glyph : Font::Default()->Shape(U"★♪→♥～＋Ａ％ｶ【《〇", FontWeight::Bold)) {
    EXPECT_GT(glyph.id, ShapedGlyph::kMissing);
  }
}

TEST(TextLayoutTest, SurvivesHostileInput) {
  const std::string_view pieces[] = {
      "<size=1e30>", "<size=-5>", "<b>",  "</size>", "<material=-9>", "<material=7>", "<",  ">",      "\xFF",
      "\r\n",        " ",         "word", "猫",      "\u3099",        "😀",           "\t", {"\0", 1}};
  const TextStyle style;
  const TextStyle* styles[] = {&style};
  GlyphAtlas atlas(512);
  std::mt19937 random(1);
  for (int round = 0; round < 300; ++round) {
    std::string source;
    for (int i = random() % 20; i > 0; --i) source += pieces[random() % std::size(pieces)];
    const TextLayout layout = Shape(source).LayOut(
        {.wrap = round % 2 == 0, .overflow = static_cast<TextOverflow>(round % 3), .bestFit = round % 5 == 0},
        {0, 0, random() % 200 - 20.0f, random() % 100 - 20.0f});
    for (const GlyphQuad& quad : MakeGlyphQuads(layout, {styles}, atlas)) {
      EXPECT_TRUE(std::isfinite(quad.corners[0].position.x)) << source;
    }
    EXPECT_LE(layout.NearestCaret({50, 20}), std::ssize(layout.characters));
  }
}

TEST(GlyphAtlasTest, AFullAtlasIsReplaced) {
  const TextStyle style;
  const TextStyle* styles[] = {&style};
  GlyphAtlas atlas(180);
  const auto draw = [&](const char* text) {
    return MakeGlyphQuads(Shape(text).LayOut({}, {}), {styles}, atlas).size();
  };
  EXPECT_EQ(draw("国圏園"), 3u);
  const std::shared_ptr<Texture> first = atlas.texture();
  EXPECT_EQ(draw("園国"), 2u);
  EXPECT_EQ(atlas.texture(), first);
  EXPECT_EQ(draw("海猫旅"), 3u);
  EXPECT_NE(atlas.texture(), first);
}

// Clearing a page of the game's size costs a frame 4 to 5 ms: neither the first page, when it was asked for ahead, nor
// the one that replaces a full one may be cleared on the thread that draws the glyphs.
TEST(GlyphAtlasTest, EachPageIsClearedAheadOnAnotherThread) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "allocations are not counted under a sanitizer";
  EXPECT_EQ(GlyphAtlas().texture()->size(), Vector2(kGlyphPageSide)) << "the side that is cleared ahead";
  constexpr int kSide = 180;
  const TextStyle style;
  const TextStyle* styles[] = {&style};
  ClearGlyphPageAhead(kSide);
  GlyphAtlas atlas(kSide);
  size_t largest = 0;
  const auto draw = [&](const char* text) {
    const TextLayout layout = Shape(text).LayOut({}, {});
    const AllocationCount count;
    const size_t quads = MakeGlyphQuads(layout, {styles}, atlas).size();
    largest = std::max(largest, count.largest());
    return quads;
  };
  EXPECT_EQ(draw("国圏園"), 3u);
  const std::shared_ptr<Texture> first = atlas.texture();
  EXPECT_EQ(draw("海猫旅"), 3u);
  EXPECT_NE(atlas.texture(), first);
  EXPECT_EQ(atlas.texture()->size(), Vector2(kSide));
  EXPECT_LT(largest, size_t{kSide} * kSide);
}

TEST(DistanceFieldTest, IsSignedWhicheverWayAContourRuns) {
  for (const bool reversed : {false, true}) {
    std::vector<OutlineEdge> square{{{4, 4}, {12, 4}}, {{12, 4}, {12, 12}}, {{12, 12}, {4, 12}}, {{4, 12}, {4, 4}}};
    for (OutlineEdge& edge : square) {
      if (reversed) std::swap(edge.from, edge.to);
    }
    const Bytes field = MakeDistanceField(square, {16, 16}, 4);
    EXPECT_NEAR(field[8 * 16 + 5], 127.5 + 127.5 * 1.5 / 4, 1);
    EXPECT_NEAR(field[8 * 16 + 14], 127.5 - 127.5 * 2.5 / 4, 1);
    EXPECT_EQ(field[0], 0);
  }
}

}  // namespace
}  // namespace jorvel
