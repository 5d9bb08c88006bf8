/*
 * Checks lengths, cuts, repairs and case on short strings. The Utf16 functions count units, two
 * for the emoji, while Length counts characters.
 */
#include "engine/text/unicode.h"

#include <gtest/gtest.h>

namespace jorvel::Unicode {
namespace {

TEST(UnicodeTest, CountsAndCutsInUtf16Units) {
  const std::string text = "a猫😀b";
  EXPECT_EQ(Length(text), 4);
  EXPECT_EQ(Utf16Length(text), 5);
  EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
  EXPECT_EQ(Utf16Substring(text, 1, 3), "猫😀");
  // The emoji holds units 2 and 3, so a cut after three units would split it; the half is dropped.
  EXPECT_EQ(Utf16Substring(text, 0, 3), "a猫");
  EXPECT_EQ(Utf16Substring(text, 3), "b");
  EXPECT_EQ(Utf16Substring(text, 9), "");
}

TEST(UnicodeTest, ReplacesWhatIsMalformed) {
  EXPECT_FALSE(IsValid("a\xE7\x8C"));
  EXPECT_EQ(Decode("\xFFz\xE7"), U"\uFFFDz\uFFFD");
  EXPECT_EQ(FromUtf16(std::u16string{0xD83D, u'x'}), "\uFFFDx");
}

TEST(UnicodeTest, KnowsCategoriesAndCase) {
  EXPECT_EQ(CategoryOf(U'😀'), Category::OtherSymbol);
  EXPECT_TRUE(IsLetter(U'ー'));
  EXPECT_EQ(ToUpper("café"), "CAFÉ");
  EXPECT_EQ(Trim("\u3000 a b\n"), "a b");
  EXPECT_EQ(Trim("  "), "");
}

}  // namespace
}  // namespace jorvel::Unicode
