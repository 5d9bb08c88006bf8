/*
 * Parses tagged strings and compares the characters that remain, the attributes kept beside them
 * by index, and the list of links.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/text/unicode.h"

namespace jorvel {
namespace {

TEST(RichTextTest, TagsApplyUntilClosedEvenWhenTheyOverlap) {
  const RichText text =
      RichText::Parse("<b>a<color=red>b</b>c<color=#00F>d</color>e</color><link=\"https://x.test/?a=1\"><size=50%>f");
  ASSERT_EQ(text.characters, U"abcdef");
  EXPECT_TRUE(text.attributes[1].bold);
  EXPECT_FALSE(text.attributes[2].bold);
  EXPECT_EQ(text.attributes[3].color, (Color{0, 0, 1, 1}));
  // Closing the blue brings back the red that was opened before it.
  EXPECT_EQ(text.attributes[4].color, (Color{1, 0, 0, 1}));
  // The link is an index into links, so 0 is the address checked below.
  EXPECT_EQ(text.attributes[5], (TextAttributes{.sizeFactor = 0.5f, .link = 0}));
  EXPECT_EQ(text.links, std::vector<std::string>{"https://x.test/?a=1"});
}

TEST(RichTextTest, WhatIsNoTagIsShown) {
  for (const char* source :
       {"1 < 2 > 0", "<>", "</>", "<b", "(>_<)", "<script>", "<size=nan>", "<size=>", "<color=#12>", "<link>"}) {
    EXPECT_EQ(Unicode::Encode(RichText::Parse(source).characters), source);
  }
  EXPECT_EQ(RichText::Parse("</b></size><<i>x").characters, U"<x");
  EXPECT_EQ(RichText::Plain("<b>").characters, U"<b>");
}

}  // namespace
}  // namespace jorvel
