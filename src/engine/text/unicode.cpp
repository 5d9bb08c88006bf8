/*
 * Converts between UTF-8, code points and UTF-16, and classifies and maps single code points with
 * utf8proc's tables. Next and Append carry the rest: reading goes through Next, which turns bad
 * bytes into U+FFFD, and writing UTF-8 goes through Append, which does the same to code points
 * that cannot be encoded. Malformed input therefore never stops a loop or reaches the output of an
 * encoder.
 */
#include "engine/text/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace jorvel::Unicode {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogateMask = 0x3FF;

// CategoryOf casts utf8proc's number straight to Category. PrivateUse comes last, at 29, so an
// enumerator too many or too few before it fails here.
static_assert(static_cast<int>(Category::PrivateUse) == UTF8PROC_CATEGORY_CO, "Category follows utf8proc's order");

int Utf16Units(char32_t codePoint) { return codePoint < kFirstSupplementary ? 1 : 2; }

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
  std::string result;
  for (size_t offset = 0; offset < text.size();) Append(result, map(Next(text, offset)));
  return result;
}

}  // namespace

char32_t Next(std::string_view text, size_t& offset) {
  utf8proc_int32_t codePoint = 0;
  const auto size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + offset),
                                     static_cast<utf8proc_ssize_t>(text.size() - offset), &codePoint);
  // A failed read still moves on by one byte, which lets callers loop until the end. A three-byte
  // character cut off after two bytes reads as two U+FFFD.
  offset += size > 0 ? size : 1;
  return size > 0 ? static_cast<char32_t>(codePoint) : kReplacement;
}

void Append(std::string& text, char32_t codePoint) {
  if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(codePoint))) codePoint = kReplacement;
  std::array<utf8proc_uint8_t, 4> bytes{};
  const auto size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes.data());
  text.append(bytes.begin(), bytes.begin() + size);
}

std::u32string Decode(std::string_view text) {
  std::u32string codePoints;
  for (size_t offset = 0; offset < text.size();) codePoints += Next(text, offset);
  return codePoints;
}

std::string Encode(std::u32string_view codePoints) {
  std::string text;
  for (const char32_t codePoint : codePoints) Append(text, codePoint);
  return text;
}

// A malformed byte comes back as the three bytes of U+FFFD, so the texts differ; a genuine U+FFFD
// comes back unchanged.
bool IsValid(std::string_view text) { return Encode(Decode(text)) == text; }

int Length(std::string_view text) {
  int length = 0;
  for (size_t offset = 0; offset < text.size(); ++length) Next(text, offset);
  return length;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  for (const char32_t codePoint : Decode(text)) {
    if (codePoint < kFirstSupplementary) {
      units += static_cast<char16_t>(codePoint);
    } else {
      units += static_cast<char16_t>(kHighSurrogates + ((codePoint - kFirstSupplementary) >> 10));
      // The low ten bits need no subtraction, since those of 0x10000 are zero. U+1F600 becomes
      // 0xD83D and 0xDE00.
      units += static_cast<char16_t>(kLowSurrogates + (codePoint & kSurrogateMask));
    }
  }
  return units;
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t codePoint = units[i];
    // A pair is joined and its second unit skipped. A lone half falls through to Append, which
    // replaces it.
    if ((codePoint & ~kSurrogateMask) == kHighSurrogates && i + 1 < units.size() &&
        (units[i + 1] & ~kSurrogateMask) == kLowSurrogates) {
      codePoint = kFirstSupplementary + ((codePoint & kSurrogateMask) << 10) + (units[++i] & kSurrogateMask);
    }
    Append(text, codePoint);
  }
  return text;
}

int Utf16Length(std::string_view text) {
  int length = 0;
  for (size_t offset = 0; offset < text.size();) length += Utf16Units(Next(text, offset));
  return length;
}

std::string Utf16Substring(std::string_view text, int start, int length) {
  // The default length is the largest int, so the sum would overflow an int for any start above 0.
  const int64_t end = int64_t{start} + length;
  std::string result;
  int64_t position = 0;
  for (size_t offset = 0; offset < text.size() && position < end;) {
    const char32_t codePoint = Next(text, offset);
    // With "a", U+1F600 and "b", a start of 0 and a length of 2 give just "a": the second
    // character covers units 1 and 2, and the range ends before unit 2.
    if (position >= start && position + Utf16Units(codePoint) <= end) Append(result, codePoint);
    position += Utf16Units(codePoint);
  }
  return result;
}

Category CategoryOf(char32_t codePoint) {
  return static_cast<Category>(utf8proc_category(static_cast<utf8proc_int32_t>(codePoint)));
}

bool IsLetter(char32_t codePoint) {
  const Category category = CategoryOf(codePoint);
  // Relies on the five letter categories standing next to each other in the enum.
  return category >= Category::UppercaseLetter && category <= Category::OtherLetter;
}

bool IsDigit(char32_t codePoint) { return CategoryOf(codePoint) == Category::DecimalDigitNumber; }

bool IsWhiteSpace(char32_t codePoint) {
  constexpr char32_t kNextLine = 0x85;
  const Category category = CategoryOf(codePoint);
  // Tab to carriage return and U+0085 have the category Control, so they are named one by one; the
  // separator categories cover the other spaces, the no-break space among them.
  return (codePoint >= '\t' && codePoint <= '\r') || codePoint == kNextLine ||
         (category >= Category::SpaceSeparator && category <= Category::ParagraphSeparator);
}

bool IsControl(char32_t codePoint) { return CategoryOf(codePoint) == Category::Control; }

char32_t ToUpper(char32_t codePoint) { return utf8proc_toupper(static_cast<utf8proc_int32_t>(codePoint)); }
char32_t ToLower(char32_t codePoint) { return utf8proc_tolower(static_cast<utf8proc_int32_t>(codePoint)); }
std::string ToUpper(std::string_view text) { return MapCodePoints(text, ToUpper); }
std::string ToLower(std::string_view text) { return MapCodePoints(text, ToLower); }

char32_t ToUsualWidth(char32_t codePoint) {
  const auto wide = static_cast<utf8proc_int32_t>(codePoint);
  const int type = utf8proc_get_property(wide)->decomp_type;
  if (type != UTF8PROC_DECOMP_TYPE_WIDE && type != UTF8PROC_DECOMP_TYPE_NARROW) return codePoint;
  utf8proc_int32_t usual = 0;
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);
  // The buffer holds one code point, and a longer result leaves the input as it is. U+FF21 becomes
  // "A", but U+FFE3 breaks up into a space and a combining macron and so stays.
  return utf8proc_decompose_char(wide, &usual, 1, options, nullptr) == 1 ? static_cast<char32_t>(usual) : codePoint;
}

std::string_view Trim(std::string_view text) {
  // Starting at the end makes a text of nothing but white space come out empty. For two spaces, "a
  // b" and a space, begin becomes 2 and end 5; the inner space stays. The result points into the
  // caller's bytes.
  size_t begin = text.size();
  size_t end = text.size();
  for (size_t offset = 0; offset < text.size();) {
    const size_t start = offset;
    if (IsWhiteSpace(Next(text, offset))) continue;
    begin = std::min(begin, start);
    end = offset;
  }
  return text.substr(begin, end - begin);
}

}  // namespace jorvel::Unicode
