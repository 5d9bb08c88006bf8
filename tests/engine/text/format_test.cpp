/*
 * Puts single values through FormatValue and whole strings through Format, and compares the text.
 * A well-formed placeholder takes its argument by index, with an optional width and pattern. A
 * malformed one stays as it was written.
 */
#include "engine/text/format.h"

#include <gtest/gtest.h>

namespace jorvel {

// Pear must print as its name, while 9, which no member has, must print as a number.
enum class Fruit { Apple, Pear };

namespace {

TEST(FormatTest, WritesValuesByPattern) {
  // Rounding goes by the decimal digits as written: the double 2.675 lies just below that value,
  // yet F2 gives 2.68.
  const struct {
    FormatArg value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {7, "D3", "007"},
      {-7, "D3", "-007"},
      {1234, "D2", "1234"},
      {0, "D0", "0"},
      {INT64_MIN, "", "-9223372036854775808"},
      {3, "000/", "003/"},
      {-3, "00", "-03"},
      {0, "#,0", "0"},
      {-1234567, "#,0", "-1,234,567"},
      {999.5, "N0", "1,000"},
      {2.25f, "f1", "2.3"},
      {2.675, "F2", "2.68"},
      {-0.04f, "f1", "0.0"},
      {5, "F3", "5.000"},
      {1.5f, "0.0#", "1.5"},
      {0.256, "0%", "26%"},
      {0.1f, "", "0.1"},
      {100.0, "", "100"},
      {uint8_t{10}, "x2", "0a"},
      {-1, "X", "FFFFFFFF"},
      {1.5, "D3", "1.5"},
      {"text", "D3", "text"},
      {true, "", "True"},
      {Fruit::Pear, "", "Pear"},
      {static_cast<Fruit>(9), "", "9"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.pattern), c.expected) << c.pattern;
}

TEST(FormatTest, FillsPlaceholders) {
  EXPECT_EQ(Format("{1}:{0:D2} {1}", 5, std::string("h")), "h:05 h");
  EXPECT_EQ(Format("{{{0}}}", 3), "{3}");
  EXPECT_EQ(Format("[{0,4}][{1,-5:00}]", "猫", 7), "[   猫][07   ]");
  // Inserted text is not searched for placeholders, so the {1} that argument 0 brings in stays.
  EXPECT_EQ(Format("{0}{1}", "{1}", "x"), "{1}x");
}

TEST(FormatTest, KeepsWhatIsMalformed) {
  for (const char* format : {"{", "}", "a{0", "{1}", "{-1}", "{name}", "{}", "{0,99999999}", "{99999999999}"}) {
    const std::array<FormatArg, 1> args{1};
    EXPECT_EQ(FormatList(format, args), format);
    EXPECT_FALSE(TryFormatList(format, args)) << format;
  }
  EXPECT_EQ(Format("{oops {0}", 1), "{oops 1");
}

}  // namespace
}  // namespace jorvel
