// The game's text functions: parsing, cleaning the names that players enter, and wording counts and ranks.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "game/core/text/text_extensions.h"

namespace jorvel::StringUtils {

inline constexpr std::string_view SPACE = " ";
inline constexpr std::string_view NEWLINE = "\n";
inline constexpr std::string_view PLUS = "+";
inline constexpr std::string_view HYPHEN = "-";
inline constexpr std::string_view HYPHEN_SPACE = " - ";
inline constexpr std::string_view HYPHENx3 = "---";
inline constexpr std::string_view SLASH = "/";
inline constexpr std::string_view SLASH_SPACE = " / ";
inline constexpr std::string_view UNDERSCORE = "_";
inline constexpr std::string_view COIN_STRING_FORMAT = "#,0";
inline constexpr std::string_view ZERO2_FORMAT = ":00";
inline constexpr std::string_view MAX2KETA_OVER = "99+";
inline constexpr std::string_view PERIOD_TIME_FORMAT = "COMMON_INFO_PERIOD_TIME";
inline constexpr std::string_view PERIOD_TIME_FORMAT_UTC = "COMMON_INFO_PERIOD_TIME_UTC";

// Parsing.

inline int TryParse_Int(std::string_view text, int fallback = 0) { return TryParse<int>(text).value_or(fallback); }
inline float TryParse_Float(std::string_view text, float fallback = 0) {
  return TryParse<float>(text).value_or(fallback);
}
// "(1.5, 2)", with or without the parentheses. A component that is missing or does not parse is 0.
Vector2 TryParse_Vector2(std::string_view text);
Vector3 TryParse_Vector3(std::string_view text);

// The reverse of formatting: finds `format` anywhere in `data` and gives what stood for {0}, {1} and so on.
// Each placeholder takes as much of its line as it can, so "{0}-{1}" splits "a-b-c" into "a-b" and "c".
std::optional<std::vector<std::string>> TryParseExact(std::string_view data, std::string_view format, bool ignoreCase);
inline auto TryExtract(std::string_view data, std::string_view format) { return TryParseExact(data, format, false); }
// Throws std::invalid_argument when there is no match.
std::vector<std::string> ParseExact(std::string_view data, std::string_view format, bool ignoreCase = false);

// Names that players enter.

// Replaces all but kana, kanji, numbers, cased letters and ASCII; also a character that carries a combining mark.
// The substitute 0 drops them.
std::string ReplaceEmoji(std::string_view text, char32_t substitute);
inline std::string RemoveEmoji(std::string_view text) { return ReplaceEmoji(text, 0); }
inline std::string ReplaceEmojiToAsterisk(std::string_view text) { return ReplaceEmoji(text, U'*'); }
// Removes rich-text tags, and then any angle bracket that is left.
std::string RemoveTag(std::string_view text);
// Whether it holds nothing but plain and ideographic spaces.
bool CheckBlankString(std::string_view text);
// The display width: 1 for each half-width UTF-16 unit and 2 for any other.
int GetStringLength(std::string_view text);

// Wording.

inline std::string NullTest(const std::optional<std::string>& text) { return text.value_or(""); }
std::string LineFeedBeforeParenthesis(std::string text);
// Appends an "s" for more than one.
void CheckPlural(int count, std::string& noun);
using Extensions::ToDigitSeparator;
// A count beside its icon, written one way everywhere: "x5", "x1,200".
inline std::string TimesText(std::integral auto count) { return "x" + ToDigitSeparator(count); }
// "21st", or "21位" while the wording is Japanese.
std::string GetRankText(int rank);
// The wording KEY of the layout for an event's period.
constexpr std::string_view GetPeriodTimeText(bool countryIsJapanese) {
  return countryIsJapanese ? PERIOD_TIME_FORMAT : PERIOD_TIME_FORMAT_UTC;
}

// Collections.

std::string ToString(const auto& list, std::string_view sequenceSeparator) {
  std::string text;
  std::string_view separator;
  for (const auto& item : list) text.append(std::exchange(separator, sequenceSeparator)).append(FormatValue(item));
  return text;
}

std::string ToString(const auto& map, std::string_view keyValueSeparator, std::string_view sequenceSeparator) {
  std::vector<std::string> pairs;
  for (const auto& [key, value] : map) pairs.push_back(Format("{0}{1}{2}", key, keyValueSeparator, value));
  return ToString(pairs, sequenceSeparator);
}

inline constexpr auto& ForEach = std::ranges::for_each;

}  // namespace jorvel::StringUtils
