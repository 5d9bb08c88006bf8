/*
 * Parses, splits and recases text, on bytes where ASCII is all that matters and on decoded code
 * points where letters do. TryParse picks a path by type: numbers are trimmed and go to
 * ParseNumber, reals by way of WithoutGrouping, so commas are accepted in reals but not in
 * integers.
 */
#include "game/core/text/text_extensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "engine/text/unicode.h"

namespace jorvel::inline Extensions {
namespace {

bool IsInWord(char32_t codePoint) {
  // The apostrophe keeps "don't" one word, giving "Don't" and not "Don'T".
  return Unicode::IsLetter(codePoint) || Unicode::IsDigit(codePoint) || codePoint == U'\'';
}

void Capitalise(std::span<char32_t> word) {
  const auto isLower = [](char32_t c) { return Unicode::CategoryOf(c) == Unicode::Category::LowercaseLetter; };
  // Leaves "NASA" alone, and also returns for the empty span that ToTitleCase can pass at the end
  // of a text, on which front() below would be invalid.
  if (std::ranges::none_of(word, isLower)) return;
  for (char32_t& c : word) c = Unicode::ToLower(c);
  word.front() = Unicode::ToUpper(word.front());
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  // from_chars takes no leading plus, so one is removed, except in "+-5", which would otherwise
  // read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12px" gives nothing. isfinite refuses the "inf" and "nan"
  // that from_chars reads.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string WithoutGrouping(std::string_view number) {
  // Commas go from the whole part alone: "1,234.5" gives "1234.5", while ",5" and "1.2,3" keep
  // theirs and fail to parse. Group sizes are not checked, so "1,2" reads as 12.
  const size_t wholeEnd = number.starts_with(',') ? 0 : std::min(number.find_first_of(".eE"), number.size());
  return ReplaceAll(number.substr(0, wholeEnd), ",", "").append(number.substr(wholeEnd));
}

}  // namespace

bool IsNullOrWhitespace(std::string_view text) { return Unicode::Trim(text).empty(); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` is found at 0 each time and would loop forever without the check.
  for (size_t at = text.find(from); !from.empty() && at != text.npos; at = text.find(from)) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t at = text.find(separator); at != text.npos; at = text.find(separator)) {
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::string OptimizePath(std::string_view path) { return ReplaceAll(path, "\\", "/"); }

std::string SplitPascalCase(std::string_view text) {
  std::string spaced;
  for (const char c : text) {
    // A run of capitals is split too: "HTTPServer" gives "H T T P Server". The blank before a
    // leading capital is trimmed at the end.
    if (c >= 'A' && c <= 'Z') spaced += ' ';
    spaced += c;
  }
  return std::string(Unicode::Trim(spaced));
}

std::string ToTitleCase(std::string_view text) {
  std::u32string codePoints = Unicode::Decode(text);
  for (auto word = codePoints.begin(); word != codePoints.end();) {
    word = std::find_if(word, codePoints.end(), Unicode::IsLetter);
    const auto end = std::find_if_not(word, codePoints.end(), IsInWord);
    Capitalise({word, end});
    word = end;
  }
  return Unicode::Encode(codePoints);
}

template <class T>
std::optional<T> TryParse(std::string_view text) {
  if constexpr (std::same_as<T, char16_t>) {
    const std::u16string units = Unicode::ToUtf16(text);
    return units.size() == 1 ? std::optional(units.front()) : std::nullopt;
  } else if constexpr (std::same_as<T, bool>) {
    const std::string word = Unicode::ToLower(Unicode::Trim(text));
    return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
  } else if constexpr (std::floating_point<T>) {
    return ParseNumber<T>(WithoutGrouping(Unicode::Trim(text)));
  } else {
    return ParseNumber<T>(Unicode::Trim(text));
  }
}

// The template's body is in this source file, so a type needs a line here before other files can
// use it.
template std::optional<uint8_t> TryParse(std::string_view);
template std::optional<int8_t> TryParse(std::string_view);
template std::optional<int16_t> TryParse(std::string_view);
template std::optional<uint16_t> TryParse(std::string_view);
template std::optional<int32_t> TryParse(std::string_view);
template std::optional<uint32_t> TryParse(std::string_view);
template std::optional<int64_t> TryParse(std::string_view);
template std::optional<uint64_t> TryParse(std::string_view);
template std::optional<float> TryParse(std::string_view);
template std::optional<double> TryParse(std::string_view);
template std::optional<long double> TryParse(std::string_view);
template std::optional<bool> TryParse(std::string_view);
template std::optional<char16_t> TryParse(std::string_view);

}  // namespace jorvel::inline Extensions
