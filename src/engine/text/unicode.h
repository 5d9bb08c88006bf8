// Every std::string in the program is UTF-8. These functions look inside one; a malformed byte reads as U+FFFD.
// Limits that are shared with the server (the length of a name, say) count UTF-16 units, so those are here too.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace jorvel::Unicode {

constexpr char32_t kReplacement = 0xFFFD;

// The general categories.
enum class Category {
  OtherNotAssigned,
  UppercaseLetter,
  LowercaseLetter,
  TitlecaseLetter,
  ModifierLetter,
  OtherLetter,
  NonSpacingMark,
  SpacingCombiningMark,
  EnclosingMark,
  DecimalDigitNumber,
  LetterNumber,
  OtherNumber,
  ConnectorPunctuation,
  DashPunctuation,
  OpenPunctuation,
  ClosePunctuation,
  InitialQuotePunctuation,
  FinalQuotePunctuation,
  OtherPunctuation,
  MathSymbol,
  CurrencySymbol,
  ModifierSymbol,
  OtherSymbol,
  SpaceSeparator,
  LineSeparator,
  ParagraphSeparator,
  Control,
  Format,
  Surrogate,
  PrivateUse,
};

// Reads the code point at byte `offset`, which must lie inside the text, and moves `offset` past it.
char32_t Next(std::string_view text, size_t& offset);
void Append(std::string& text, char32_t codePoint);

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
bool IsValid(std::string_view text);
// In code points.
int Length(std::string_view text);

std::u16string ToUtf16(std::string_view text);
// Half a surrogate pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);
int Utf16Length(std::string_view text);
// The range is clamped to the text. A character that the range would cut in two is left out.
std::string Utf16Substring(std::string_view text, int start, int length = std::numeric_limits<int>::max());

Category CategoryOf(char32_t codePoint);
bool IsLetter(char32_t codePoint);
bool IsDigit(char32_t codePoint);
bool IsWhiteSpace(char32_t codePoint);
bool IsControl(char32_t codePoint);

// One code point for one, the same in every language.
char32_t ToUpper(char32_t codePoint);
char32_t ToLower(char32_t codePoint);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// The ordinary width of a full-width letter, digit or sign, or of a half-width kana. Anything else stays as it is.
char32_t ToUsualWidth(char32_t codePoint);

// Without white space at either end, the ideographic space included.
std::string_view Trim(std::string_view text);

}  // namespace jorvel::Unicode
