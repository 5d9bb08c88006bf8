/*
 * Fills numbered placeholders such as {0,6:F1} with arguments, writing numbers by a standard
 * letter or by a picture of digits. The text is scanned once; a placeholder is split into index,
 * width and pattern, and its value is formatted and then padded. Numbers are first turned into
 * decimal digits, on which scaling, rounding and grouping work as text. A malformed placeholder
 * stays in the output as written, and the callers decide whether that counts as failure or only
 * earns a warning.
 */
#include "engine/text/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/base/log.h"
#include "engine/text/unicode.h"

namespace jorvel {
namespace {

constexpr int kMaxWidth = 1000;
constexpr int kMaxPrecision = 99;

// A number as decimal digits, so that rounding sees 2.675 and not the binary fraction just below it.
struct Decimal {
  bool negative = false;
  std::string whole;  // Without leading zeros: empty for zero.
  std::string fraction;

  void TrimWhole() { whole.erase(0, whole.find_first_not_of('0')); }

  void TimesHundred() {
    // Two digits must be there to move: 0.5 becomes "50" and gives 50, while 0.05 gives "05",
    // which is trimmed to 5.
    fraction.resize(std::max<size_t>(fraction.size(), 2), '0');
    whole += fraction.substr(0, 2);
    fraction.erase(0, 2);
    TrimWhole();
  }

  void Round(size_t places) {
    // The first dropped digit decides, so halves round away from zero.
    bool carry = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    // The carry runs from the last kept place leftwards across the point. 9.995 at two places
    // turns "99" into "00" and "9" into "0", and the leftover carry puts a 1 in front: 10.00.
    for (std::string* digits : {&fraction, &whole}) {
      for (auto digit = digits->rbegin(); carry && digit != digits->rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
      }
    }
    if (carry) whole.insert(0, "1");
    // -0.001 at two places is written 0.00, without a sign.
    if (whole.empty() && fraction.find_first_not_of('0') == std::string::npos) negative = false;
  }
};

Decimal ToDecimal(const FormatArg::Integer& value) {
  return {value.negative, value.magnitude == 0 ? "" : std::to_string(value.magnitude), ""};
}

template <std::floating_point F>
Decimal ToDecimal(F value) {
  std::array<char, 400> buffer{};  // Holds the longest double without an exponent.
  // Given no precision, to_chars writes the fewest digits that read back as the same value.
  const char* end = std::to_chars(buffer.begin(), buffer.end(), std::abs(value), std::chars_format::fixed).ptr;
  const std::string_view text(buffer.data(), end);
  const size_t point = std::min(text.find('.'), text.size());
  Decimal decimal{value < 0, std::string(text.substr(0, point)),
                  std::string(text.substr(std::min(point + 1, text.size())))};
  decimal.TrimWhole();
  return decimal;
}

std::optional<int> ParseInt(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number makes it invalid, as do empty text and a value too large for
  // int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Write(Decimal number, size_t minWholeDigits, bool grouped) {
  if (number.whole.size() < minWholeDigits) number.whole.insert(0, minWholeDigits - number.whole.size(), '0');
  // Goes from the right: in 1234567 commas go in at 4 and then at 1, giving 1,234,567. Padding
  // zeros are already there and are grouped too.
  for (size_t at = number.whole.size(); grouped && at > 3; at -= 3) number.whole.insert(at - 3, ",");
  return (number.negative ? "-" : "") + number.whole + (number.fraction.empty() ? "" : "." + number.fraction);
}

std::string WriteHexadecimal(const FormatArg::Integer& value, int digits, bool upper) {
  // Negative values appear in two's complement, cut to the width of their type: -1 in 8 bits is
  // ff. `bits` must lie between 1 and 64, as a shift by 64 is undefined.
  const uint64_t bits = (value.negative ? 0 - value.magnitude : value.magnitude) & (~0ull >> (64 - value.bits));
  return upper ? fmt::format("{:0{}X}", bits, digits) : fmt::format("{:0{}x}", bits, digits);
}

std::string WriteStandard(const FormatArg& value, Decimal number, char letter, std::optional<int> precision) {
  const auto* integer = std::get_if<FormatArg::Integer>(&value.data());
  const int kind = std::toupper(letter);
  if (kind == 'X' && integer) return WriteHexadecimal(*integer, precision.value_or(1), letter == 'X');
  if (kind == 'D' && integer) return Write(number, std::max(precision.value_or(1), 1), false);
  // Other letters, and X or D on a value that is not an integer, write the plain number and ignore
  // the precision.
  if (kind != 'F' && kind != 'N' && kind != 'P') return Write(number, 1, false);
  // Scaled before rounding, so that the places count in the percentage: 0.1234 with P1 is 12.3%.
  if (kind == 'P') number.TimesHundred();
  number.Round(precision.value_or(2));
  return Write(number, 1, kind != 'F') + (kind == 'P' ? "%" : "");
}

// The digits take the place of the picture's first run of 0 # , and . ; the rest is literal.
std::string WritePicture(Decimal number, std::string_view picture) {
  const size_t begin = picture.find_first_of("0#.");
  if (begin == std::string_view::npos) return std::string(picture);
  const size_t end = std::min(picture.find_first_not_of("0#,.", begin), picture.size());
  const std::string_view digits = picture.substr(begin, end - begin);
  const std::string_view whole = digits.substr(0, digits.find('.'));
  const std::string_view fraction = digits.substr(std::min(whole.size() + 1, digits.size()));

  if (picture.find('%') != std::string_view::npos) number.TimesHundred();
  number.Round(fraction.size());
  // Places up to the last 0 are kept, and those marked # after it only if needed: with "0.0#", 1.5
  // stays 1.5 and 2 becomes 2.0. Without a 0, rfind's npos plus one wraps to 0.
  const size_t keptPlaces = fraction.rfind('0') + 1;
  while (number.fraction.size() > keptPlaces && number.fraction.back() == '0') number.fraction.pop_back();

  // The first 0 and what follows it set the least number of digits, commas not counted: "0,000"
  // writes 5 as 0,005, and "#.##" writes 0.5 as .5.
  const std::string_view padded = whole.substr(std::min(whole.find('0'), whole.size()));
  const size_t minDigits = padded.size() - std::ranges::count(padded, ',');
  // The sign is taken off the number so that it stands before the literal prefix: -5 in "$0.00"
  // gives -$5.00.
  const bool negative = std::exchange(number.negative, false);
  return fmt::format("{}{}{}{}", negative ? "-" : "", picture.substr(0, begin),
                     Write(number, minDigits, whole.find(',') != std::string_view::npos), picture.substr(end));
}

std::string WriteNumber(const FormatArg& value, Decimal number, std::string_view pattern) {
  if (pattern.empty()) return Write(number, 1, false);
  if (std::isalpha(static_cast<unsigned char>(pattern[0]))) {
    const std::optional<int> precision = ParseInt(pattern.substr(1));
    // A letter followed by anything but a valid precision is read as the start of a picture.
    if (pattern.size() == 1 || (precision && *precision >= 0 && *precision <= kMaxPrecision)) {
      return WriteStandard(value, number, pattern[0], precision);
    }
  }
  return WritePicture(number, pattern);
}

// `body` is what stands between the braces.
std::optional<std::string> Expand(std::string_view body, std::span<const FormatArg> args) {
  // Only the first colon divides, so a pattern may contain more of them.
  const std::string_view head = body.substr(0, body.find(':'));
  const size_t comma = head.find(',');
  const std::optional<int> index = ParseInt(head.substr(0, comma));
  // No comma means width 0, whereas a comma without a number after it fails the placeholder.
  const std::optional<int> width = comma == std::string_view::npos ? 0 : ParseInt(head.substr(comma + 1));
  if (!index || *index < 0 || *index >= std::ssize(args)) return std::nullopt;
  if (!width || *width < -kMaxWidth || *width > kMaxWidth) return std::nullopt;

  const std::string text = FormatValue(args[*index], body.substr(std::min(head.size() + 1, body.size())));
  const std::string padding(std::max(0, std::abs(*width) - Unicode::Utf16Length(text)), ' ');
  // A negative width aligns left: 2.5 in {0,6:F1} gets three spaces before it, and in {0,-6:F1}
  // three after it.
  return *width < 0 ? text + padding : padding + text;
}

// Returns whether the format was well formed.
bool AppendFormatted(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  bool wellFormed = true;
  for (size_t at = 0; at < format.size(); ++at) {
    const char c = format[at];
    if (c != '{' && c != '}') {
      out += c;
    } else if (at + 1 < format.size() && format[at + 1] == c) {
      out += format[++at];
    } else {
      const size_t close = format.find_first_of("{}", at + 1);
      const bool closed = c == '{' && close != std::string_view::npos && format[close] == '}';
      const auto text = closed ? Expand(format.substr(at + 1, close - at - 1), args) : std::nullopt;
      // On failure only the brace itself is written and the scan goes on behind it, so {9} with a
      // single argument comes out as {9}.
      out += text.value_or(std::string(1, c));
      if (text) at = close;
      wellFormed = wellFormed && text;
    }
  }
  return wellFormed;
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view pattern) {
  return std::visit(
      [&]<class T>(const T& data) -> std::string {
        // Strings ignore the pattern.
        if constexpr (std::is_same_v<T, std::string>) {
          return data;
        } else {
          if constexpr (std::floating_point<T>) {
            // These have no digits to work on, so they must return before ToDecimal.
            if (std::isnan(data)) return "NaN";
            if (std::isinf(data)) return data < 0 ? "-Infinity" : "Infinity";
          }
          return WriteNumber(value, ToDecimal(data), pattern);
        }
      },
      value.data());
}

std::optional<std::string> TryFormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string text;
  if (!AppendFormatted(text, format, args)) return std::nullopt;
  return text;
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string text;
  if (!AppendFormatted(text, format, args)) Log::Warning("Bad format for {} arguments: \"{}\"", args.size(), format);
  return text;
}

}  // namespace jorvel
