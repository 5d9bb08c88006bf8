/*
 * Fixes the exact results of the small value types: flags, stage ids, random numbers, points,
 * colours and digit counts. The tests need no engine and share no state; each builds its values
 * and compares them with written results. Many cases sit on an edge, such as overflow, reversed
 * bounds, NaN or a value halfway between two others, because callers get a defined result there
 * and not an error.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "game/core/define/flags.h"
#include "game/core/values/bit_flag.h"
#include "game/core/values/color_extensions.h"
#include "game/core/values/hsv.h"
#include "game/core/values/number_extensions.h"
#include "game/core/values/point.h"
#include "game/core/values/random.h"
#include "game/core/values/stage_id_helper.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

TEST(BitFlag, AsksForAnyBitAndWidensWithTheSign) {
  using Id = Define::OtherFlag::Id;
  BitFlag word(1025);
  word.On(Id::CHANGE_PROFILE_FIRST, Id::BAN);
  // One of the given bits is enough. Asking for no bits at all, as in the next line, is therefore
  // false.
  EXPECT_TRUE(word.IsOn(Id::CHANGE_PROFILE_GENELAL, Id::CHANGE_PROFILE_FIRST));
  EXPECT_FALSE(word.IsOn(0));
  // Clears the two bits the word started with (1025 is 1024 + 1), which leaves just 131072.
  word.Set(1024 | 1, false);
  EXPECT_EQ(word.Flag, 131072);
  // Widening INT32_MIN to 64 bits copies its sign, so bits 31 to 63 are set, bit 40 among them.
  word.On(Id{INT32_MIN});
  EXPECT_TRUE(word.IsOn(int64_t{1} << 40));
}

TEST(StageIDHelper, CodesIdsAndDisplayNumbers) {
  using namespace StageIDHelper;
  // An id is 1,000,000 + city * 1000 + order. City 999 has no such ids, so the next line gives 0.
  EXPECT_EQ(OrderIDToStageID(1, 16), 1001016);
  EXPECT_EQ(OrderIDToStageID(999, 3), 0);
  // Adding a city gives 1002016, and the order is then replaced by 3.
  EXPECT_EQ(SetOrderID(AddCityID(1001016, 1), 3), 1002003);
  EXPECT_TRUE(IsCityStageID(1002001, 2));
  // The middle digits do match the cities asked for, but both ids lie outside 1,000,000 to
  // 1,999,999.
  EXPECT_FALSE(IsCityStageID(999999, 999) || IsCityStageID(2000000, 0));

  // A range holds a city and its first and last display number. Order 1 of city 2 is shown as 46,
  // and 51 leads back to order 51 - 46 + 1 = 6.
  const DisplayRange cities[] = {{1, 1, 45}, {999, 1, 50}, {2, 46, 90}};
  EXPECT_EQ(StageIDToDisplayID(1002001, cities), 46);
  EXPECT_EQ(StageIDToDisplayID(1003001, cities), 0);
  EXPECT_EQ(DisplayIDToStageID(45, cities), 1001045);
  EXPECT_EQ(DisplayIDToStageID(46, cities), 0) << "the first range that holds the number decides";
  EXPECT_EQ(DisplayIDToStageID(51, cities), 1002006);
  EXPECT_EQ(DisplayIDToStageID(91, cities), 0);
}

TEST(Random, RepeatsItsSequence) {
  const auto draws = [](int32_t seed) {
    Types::Random random(seed);
    std::vector<int32_t> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(random.Range(0, INT32_MAX));
    return numbers;
  };
  // Literal numbers pin the algorithm itself. Comparing two generators with one seed would still
  // pass after a change that altered the sequences.
  EXPECT_THAT(draws(1), ElementsAre(2058, 1029, 1, 1029));
  EXPECT_THAT(draws(-123456789), ElementsAre(46967508, 324745751, 61727950, 282642553));
}

TEST(Random, StaysInItsRanges) {
  // With a fixed seed the 200 draws are the same in each run, so the sets below cannot vary.
  Types::Random random(20240310);
  std::set<int32_t> whole;
  std::set<float> real;
  for (int i = 0; i < 200; ++i) {
    whole.insert(random.Range(-1, 1));
    real.insert(random.Range(0.5f, 0.5f));
    // The range holds 2^31 values, one more than a signed 32-bit count can express.
    EXPECT_LT(random.Range(INT32_MIN, -1), 0);
    EXPECT_NEAR(glm::length(random.onUnitSphere()), 1, 1e-3);
    EXPECT_NEAR(glm::length(random.rotationUniform()), 1, 1e-4);
    EXPECT_EQ(random.ColorHSV(0, 0, 1, 1, 1, 1, 0.5f, 0.5f), (Color{1, 0, 0, 0.5f}));
  }
  // Whole ranges include both ends. A real range reaches 0.00001 past its upper end, so even one
  // of no width gives two values.
  EXPECT_THAT(whole, ElementsAre(-1, 0, 1));
  EXPECT_THAT(real, ElementsAre(0.5f, 0.50001f));
  // Reversed bounds return the first argument.
  EXPECT_EQ(random.Range(3, 2), 3);
  EXPECT_THAT(random.GetRandomString(8), testing::MatchesRegex("[0-9a-zA-Z]{8}"));
}

TEST(Random, PicksShufflesAndRedraws) {
  Types::Random random(7);
  const std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<int> shuffled = random.Shuffle(items);
  // Depends on the seed: another one could happen to return the items in their old order.
  EXPECT_NE(shuffled, items);
  EXPECT_THAT(shuffled, testing::UnorderedElementsAreArray(items));
  EXPECT_THROW(random.PickUp(std::vector<int>()), std::invalid_argument);

  int draws = 0;
  // The condition is never met, so drawing stops after 100 attempts and the last number drawn is
  // returned.
  EXPECT_EQ(random.RangeUntil(0, 0, [&](int) { return ++draws < 0; }, 100), 0);
  EXPECT_EQ(draws, 100);
  EXPECT_EQ(random.RangeUntil(0, 50, [](int drawn) { return drawn == 33; }), 33);
}

TEST(Point, DoesArithmeticAcrossKinds) {
  using namespace Types;
  // A packed number holds x in its low 16 bits and y in its high 16. Both are read as unsigned, so
  // -1 gives 65535 twice.
  EXPECT_EQ(Point(0x00030002), Point(2, 3));
  EXPECT_EQ(Point(-1), Point(65535, 65535));
  EXPECT_EQ(Point(7, -7) / 2, Point(3, -3));
  // Overflow wraps round instead of saturating.
  EXPECT_EQ(Point(INT32_MAX, 0) + Point(1, 0), Point(INT32_MIN, 0));
  EXPECT_EQ(Point(1, 2) - PointF(0.5f, 0.5f), PointF(0.5f, 1.5f));
  EXPECT_EQ(2 * SizeF(1.5f, 2) * Size(2, 3), SizeF(6, 12));
  EXPECT_EQ(Point::Round({2.5f, -2.6f}), Point(2, -2));
  EXPECT_EQ(Point::Ceiling({2.1f, -2.1f}), Point(3, -2));
  EXPECT_EQ(SizeF(2.9f, -2.9f).ToSize(), Size(2, -2));
  EXPECT_EQ(Size(3, 4).Combine(Point(1, 2)), (Types::RectInt{1, 2, 3, 4}));
  EXPECT_EQ(Point(1, 2).Combine(SizeF(0.5f, 4)), (Rect{1, 2, 0.5f, 4}));
  EXPECT_EQ(Point(1, -2).ToString() + PointF(1, 0.25f).ToString(), "(1, -2)(1.000, 0.250)");

  const PointF lost(NAN, 0);
  // Equals treats NaN as equal to itself, while == follows the usual floating-point rule.
  EXPECT_TRUE(lost.Equals(lost));
  EXPECT_FALSE(lost == lost);
  EXPECT_TRUE(Size::Empty.IsEmpty());
}

TEST(HSV, ClampsWrapsAndConverts) {
  using Types::HSV;
  EXPECT_EQ(HSV(1.5f, -0.2f, 0.5f).ToString("F1"), "(1.0, 0.0, 0.5, 1.0)");
  // Hue is a circle, so 1.25 wraps to 0.25; saturation is cut at 1 instead. The constructor
  // differs and cuts a hue of 1.5 to 1.
  EXPECT_EQ(HSV(0.75f, 0.75f, 0) + HSV(0.5f, 0.5f, 0.25f), HSV(0.25f, 1, 0.25f));
  EXPECT_THROW(HSV()[4], std::out_of_range);
  // Alpha is not carried over in either direction: a colour comes out with 1, an HSV with 0. That
  // is why the round trip below starts from alpha 0.
  EXPECT_EQ(HSV::HSVToRGB({1, 1, 1, 0.5f}), (Color{1, 0, 0, 1}));
  EXPECT_EQ(HSV::RGBToHSV({0, 1, 0, 1}), HSV(1.0f / 3, 1, 1, 0));
  EXPECT_EQ(HSV::RGBToHSV({-1, -1, -1, 1}), HSV());

  for (int step = 0; step < 12; ++step) {
    // Twelve hues put two in each sixth of the colour circle, and the 0.3 keeps them off the
    // borders between the sixths.
    const HSV hsv((step + 0.3f) / 12, 0.6f, 0.8f, 0);
    const HSV back = HSV::RGBToHSV(HSV::HSVToRGB(hsv));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], hsv[i], 1e-5) << hsv.ToString();
  }
}

TEST(NumberExtensions, CountDigitsExactly) {
  // A negative number counts as one digit whatever its size. 99,999,999 becomes 100,000,000 as a
  // float, so counting through a float would give nine.
  for (const auto& [value, digits] : {std::pair(0, 1), {-250, 1}, {9, 1}, {10, 2}, {99'999'999, 8}}) {
    EXPECT_EQ(Digit(value), digits) << value;
  }
  EXPECT_EQ(Digit(UINT64_MAX), 20);
  EXPECT_THAT((std::array{Digit(123.4f), Digit(0.5f), Digit(0.05f), Digit(-3.0f)}), ElementsAre(3, 1, 0, 1));
  // The lower bound is tested first, so with reversed bounds 5 is raised to 10.
  EXPECT_EQ(ToClamp(5, 10, 0), 10);
}

TEST(ColorExtensions, PackAndBlend) {
  const Color color = Color32{0x11, 0x22, 0x33, 0x44}.ToColor();
  EXPECT_EQ(ToRGBA(0x11223344u), color);
  EXPECT_EQ(ToARGB(0x44112233u), color);
  // The X byte is ignored, whatever it holds, and alpha becomes 1.
  EXPECT_EQ(ToXRGB(0x07112233u), color.WithAlpha(1));
  EXPECT_EQ(ToRGBX(0x11223307u), color.WithAlpha(1));
  EXPECT_EQ(ToARGB(color), 0x44112233u);
  // Channels are cut to the range 0 to 1 and then rounded down: 0.5 * 255 = 127.5 gives 7F.
  EXPECT_EQ(ToRGBA(Color{2, -1, 0.5f, 1}), 0xFF007FFFu);

  // Black has length zero and must come back unchanged, not divided by zero.
  EXPECT_EQ(NormalizeRGB(Color::Black()), Color::Black());
  const Color stops[] = {Color::Clear(), Color::Black(), Color::White()};
  // Three stops make two stretches, so 0.75 lies halfway along the second. At 1 there is no
  // further stop to blend with.
  EXPECT_EQ(Lerp(stops, 0.75f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Lerp(stops, 1), Color::White());
  // A channel moves by at most 0.25 and does not overshoot: 0.9 stops at 1.
  EXPECT_EQ(MoveTowards({0, 1, 0.9f, 1}, {1, 0, 1, 1}, 0.25f), (Color{0.25f, 0.75f, 1, 1}));
}

}  // namespace
}  // namespace jorvel
