// Small operations on text: tests, replacements, parsing and grouped digits. Numbers read alike in every language.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/format.h"

namespace jorvel::inline Extensions {

inline bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
bool IsNullOrWhitespace(std::string_view text);

// Either text may be the longer: each asks whether one starts, or ends, with the other.
inline bool StartsWithEx(std::string_view a, std::string_view b) { return a.starts_with(b) || b.starts_with(a); }
inline bool EndsWidthEx(std::string_view a, std::string_view b) { return a.ends_with(b) || b.ends_with(a); }

std::string Formats(std::string_view format, const auto&... values) { return Format(format, values...); }

// 1234567 gives "1,234,567".
std::string ToDigitSeparator(std::integral auto value) { return FormatValue(value, "#,0"); }

// From left to right, without overlaps. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Every space becomes a no-break space, so that a line is never wrapped there.
inline std::string ConvertNoBreakSpace(std::string_view text) { return ReplaceAll(text, " ", "\u00A0"); }
// Keeps empty pieces, so there is always at least one. They point into `text`.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// Turns backslashes into slashes.
std::string OptimizePath(std::string_view path);
// "PlayerName" gives "Player Name".
std::string SplitPascalCase(std::string_view text);
// Capitalises each word and lowers the rest of it; a word that is all capitals stays.
std::string ToTitleCase(std::string_view text);

// Nothing when the text is no `T`, or does not fit in one. Numbers may have a sign and blanks around them, and reals
// an exponent and grouping commas; a bool is "true" or "false" in any case; a `char16_t` is exactly one unit.
template <class T>
std::optional<T> TryParse(std::string_view text);

template <class T>
T ParseOrDefault(std::string_view text) {
  return TryParse<T>(text).value_or(T());
}

inline constexpr auto& ParseOrDefaultByte = ParseOrDefault<uint8_t>;
inline constexpr auto& ParseOrDefaultSByte = ParseOrDefault<int8_t>;
inline constexpr auto& ParseOrDefaultShort = ParseOrDefault<int16_t>;
inline constexpr auto& ParseOrDefaultUShort = ParseOrDefault<uint16_t>;
inline constexpr auto& ParseOrDefaultInt = ParseOrDefault<int32_t>;
inline constexpr auto& ParseOrDefaultUInt = ParseOrDefault<uint32_t>;
inline constexpr auto& ParseOrDefaultLong = ParseOrDefault<int64_t>;
inline constexpr auto& ParseOrDefaultULong = ParseOrDefault<uint64_t>;
inline constexpr auto& ParseOrDefaultFloat = ParseOrDefault<float>;
inline constexpr auto& ParseOrDefaultDouble = ParseOrDefault<double>;
inline constexpr auto& ParseOrDefaultDecimal = ParseOrDefault<long double>;
inline constexpr auto& ParseOrDefaultBool = ParseOrDefault<bool>;
inline constexpr auto& ParseOrDefaultChar = ParseOrDefault<char16_t>;

}  // namespace jorvel::inline Extensions
