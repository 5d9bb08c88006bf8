/*
 * Pins down how texts are parsed, reshaped, cleaned and built. The parsing helpers come in a
 * strict kind, which refuses a text unless the whole of it fits the type, and a lenient kind for
 * vectors, which fills in zeros. The FastString tests chain edits on one buffer, so each result
 * depends on the steps before it in the chain. The rank test alone needs the engine fixture,
 * because its result follows the current language.
 */
#include <gmock/gmock.h>

#include <map>

#include "game/core/define/language.h"
#include "game/core/text/fast_string.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

TEST(TextExtensions, ParseWholeTextsThatFit) {
  EXPECT_EQ(ParseOrDefaultInt(" +42 "), 42);
  EXPECT_EQ(ParseOrDefaultLong("-9000000000"), -9000000000);
  // The last text is one more than the largest int. Thousands separators are refused here, though
  // the float parser below accepts them.
  for (const char* text : {"", "12x", "1.5", "1,000", "+-1", "2147483648"}) EXPECT_FALSE(TryParse<int>(text)) << text;
  // A value out of range gives the default, not its low bits, which would be 44.
  EXPECT_EQ(ParseOrDefaultByte("300"), 0);
  EXPECT_EQ(ParseOrDefaultUInt("-1"), 0u);
  EXPECT_EQ(ParseOrDefaultFloat("1,000.5"), 1000.5f);
  EXPECT_EQ(ParseOrDefaultDouble("-2e3"), -2000);
  // A comma may neither follow the decimal point nor open the number, and a value too large for a
  // float is refused instead of becoming infinity.
  for (const char* text : {"nan", "1e99", "1.0,5", ",5"}) EXPECT_FALSE(TryParse<float>(text)) << text;
  EXPECT_TRUE(ParseOrDefaultBool(" tRUE "));
  // The result is one UTF-16 unit, so a character of several UTF-8 bytes still fits.
  EXPECT_EQ(ParseOrDefaultChar("あ"), u'あ');
  EXPECT_EQ(ParseOrDefaultChar("ab"), 0);
}

TEST(TextExtensions, ReshapeText) {
  EXPECT_EQ(SplitPascalCase("ABCWord"), "A B C Word");
  // A word wholly in capitals is kept, a mixed one is lowered after its first letter, and an
  // apostrophe does not start a new word.
  EXPECT_EQ(ToTitleCase("it's wAR and NASA, été"), "It's War And NASA, Été");
  EXPECT_EQ(OptimizePath("a\\b\\"), "a/b/");
  EXPECT_EQ(ConvertNoBreakSpace("a b\u3000c "), "a\u00A0b\u3000c\u00A0");
  EXPECT_EQ(ToDigitSeparator(-1234567), "-1,234,567");
  EXPECT_TRUE(IsNullOrWhitespace("\t\u3000"));
  // The first argument is the shorter one here: "ab" is matched against the start of "abc", "bc"
  // against its end.
  EXPECT_TRUE(StartsWithEx("ab", "abc") && EndsWidthEx("bc", "abc"));
  EXPECT_FALSE(StartsWithEx("abc", "abd") || EndsWidthEx("abc", "ab"));
}

TEST(StringUtils, ParsesVectorsLeniently) {
  // An element that cannot be read becomes 0, as do missing ones; surplus elements are ignored.
  EXPECT_EQ(StringUtils::TryParse_Vector3("(1.5, 2, x)"), Vector3(1.5f, 2, 0));
  EXPECT_EQ(StringUtils::TryParse_Vector3("7"), Vector3(7, 0, 0));
  EXPECT_EQ(StringUtils::TryParse_Vector2(" ((1, 2, 3, 4) "), Vector2(1, 2));
  EXPECT_EQ(StringUtils::TryParse_Vector2("()"), Vector2(0));
  EXPECT_EQ(StringUtils::TryParse_Int("", 5), 5);
}

TEST(StringUtils, ExtractsPlaceholders) {
  using namespace StringUtils;
  // The earlier placeholder takes as much as it can, so the split falls at the last dash.
  EXPECT_THAT(TryExtract("a-b-c", "{0}-{1}"), Optional(ElementsAre("a-b", "c")));
  // Results are ordered by placeholder number, not by position. The match may sit inside a longer
  // text, and a value ends with its line.
  EXPECT_THAT(TryExtract("skip\nsay (猫).to 3\nrest", "({1}).to {0}"), Optional(ElementsAre("3", "猫")));
  // A repeated placeholder keeps its last value, "b" and not "a". Since {1} is missing, {2} is not
  // a placeholder and must appear literally.
  EXPECT_THAT(TryExtract("a:b{2}", "{0}:{0}{2}"), Optional(ElementsAre("b")));
  EXPECT_THAT(TryExtract("anything", "no placeholder"), Optional(IsEmpty()));
  EXPECT_FALSE(TryExtract("WAIT=Long", "wait={0}"));
  EXPECT_THAT(ParseExact("WAIT=Long", "wait={0}", true), ElementsAre("Long"));
  EXPECT_THROW(ParseExact("abc", "{0}-{1}"), std::invalid_argument);
}

TEST(StringUtils, CleansNames) {
  // A character and the marks that follow it become a single asterisk, while a mark with nothing
  // before it just disappears. The precomposed é is one character and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"a😀b", "a*b"},  {"e\u0301\u0301x", "*x"}, {"😀\uFE0F", "*"},
      {"\u0301a", "a"}, {"™ℂ☆\n", "****"},        {"éあカｶ漢①Ａー~", "éあカｶ漢①Ａー~"},
  };
  for (const auto& [name, starred] : cases) {
    EXPECT_EQ(StringUtils::ReplaceEmojiToAsterisk(name), starred);
    // Holds because no input contains an asterisk of its own.
    EXPECT_EQ(StringUtils::RemoveEmoji(name), ReplaceAll(starred, "*", ""));
  }
  // A tag cannot span lines, so of "<a\nb>" only the brackets go. Stray brackets are dropped as
  // well.
  EXPECT_EQ(StringUtils::RemoveTag("<color=red>word</color> > <a\nb> <<i>c<"), "word  a\nb c");
  EXPECT_TRUE(StringUtils::CheckBlankString("\u3000 \u3000"));
  EXPECT_FALSE(StringUtils::CheckBlankString("\t"));
  EXPECT_EQ(StringUtils::GetStringLength("あいうabｶ😀"), 13);
}

TEST(StringUtils, JoinsCollections) {
  EXPECT_EQ(StringUtils::ToString(std::vector<std::string>{"", "b"}, ", "), ", b");
  EXPECT_EQ(StringUtils::ToString(std::map<int, float>{{1, 0.5f}, {2, 3}}, "=", ";"), "1=0.5;2=3");
  EXPECT_EQ(StringUtils::ToString(std::vector<int>(), ", "), "");
}

using RankText = EngineTest;

// Every list of players writes its ranks so: the score ranking, the carnival's and the special city's.
TEST_F(RankText, FollowsTheLanguage) {
  EXPECT_EQ(StringUtils::GetRankText(2), "2位");
  EXPECT_EQ(StringUtils::GetRankText(21), "21位");
  SetCurrentLanguage(LANGUAGE::ENGLISH);
  // The teens take "th" whatever their last digit, also above a hundred, so 112 differs from 102.
  for (const char* rank : {"1st", "2nd", "3rd", "4th", "11th", "13th", "21st", "102nd", "112th"}) {
    // std::stoi stops at the first letter, so the expected text also supplies the number.
    EXPECT_EQ(StringUtils::GetRankText(std::stoi(rank)), rank);
  }
}

TEST(FastString, WritesNumbers) {
  const std::pair<float, const char*> cases[] = {
      {-0.0f, "0"},    {0.05f, "0.05"},          {10, "10"},        {123.25f, "123.25"},
      {-1.5f, "-1.5"}, {1234.5678f, "1234.568"}, {2e6f, "2000000"}, {1e-30f, "0.000000000000000000000000000001"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FastString().Append(value).ToString(), text);
  // INT32_MIN is the edge case, as its absolute value does not fit in 32 bits.
  EXPECT_EQ(FastString().Set("x", INT32_MIN, FastString("!", 1)).AppendLine().ToString(), "x-2147483648!\n");
}

TEST(FastString, EditsInUtf16Units) {
  FastString text;
  EXPECT_EQ(text.Set("aaa").Replace("aa", "b").ToString(), "ba");
  EXPECT_EQ(text.Set("aba").Replace("a", "aa").ToString(), "aabaa");
  // The ranges are start and count. The first covers "world"; the second would end at 12 in a text
  // of 11 units, so the call changes nothing and both kinds of "l" remain.
  EXPECT_EQ(text.Set("hello world").Replace("o", "0", 6, 5).Replace("l", "1", 6, 6).ToString(), "hello w0rld");
  // The range holds "aba", so the second "ab" is not wholly inside and survives.
  EXPECT_EQ(text.Set("abab").Replace("ab", "", 0, 3).ToString(), "ab");
  EXPECT_THROW(text.Replace("", "x"), std::out_of_range);
  // The emoji takes units 0 and 1, so the first call removes "あb". A start beyond the end is
  // ignored, and a count that is too large is cut, which removes just "e".
  EXPECT_EQ(text.Set("😀あbcde").Remove(2, 2).Remove(10, 3).Remove(4, 99).ToUpper().ToString(), "😀CD");
  EXPECT_EQ(text.Length(), 4);
  EXPECT_EQ(text.Set("\u3000 a\\b ").Trim().ToString(), "a\\b");
  EXPECT_EQ(OptimizePath(text).ToString(), "a/b");
  EXPECT_TRUE(text.Set("  ").TrimEnd().IsEmpty());
}

TEST(FastString, GrowsAtLeastTwofoldAndNoticesNewValues) {
  // 72 is the initial 32 plus the 40 units added, which exceeds twice 32. Below, one unit too many
  // doubles 32 to 64, and Clear keeps that room.
  EXPECT_EQ(FastString(std::string(40, 'x'), 32).Capacity(), 72);
  FastString text(std::string(32, 'x'), 32);
  EXPECT_EQ(text.Append('y').Clear().Capacity(), 64);
  EXPECT_TRUE(text.IsModified(5));
  EXPECT_FALSE(text.IsModified(5));
}

}  // namespace
}  // namespace jorvel
