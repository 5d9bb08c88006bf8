// Sorts UTF-16 units by script and kind, for the filter and the width of names that players enter.
#pragma once

namespace jorvel::CharUtil {

constexpr bool InRange(char16_t unit, char16_t first, char16_t last) { return first <= unit && unit <= last; }

constexpr bool IsHiragana(char16_t unit) { return InRange(unit, 0x3041, 0x30A0) || unit == u'ー'; }
constexpr bool IsFullwidthKatakana(char16_t unit) {
  return InRange(unit, 0x30A0, 0x30FF) || InRange(unit, 0x31F0, 0x31FF) || InRange(unit, 0x3099, 0x309C);
}
constexpr bool IsHalfwidthKatakana(char16_t unit) { return InRange(unit, 0xFF61, 0xFF9F); }
constexpr bool IsKatakana(char16_t unit) { return IsFullwidthKatakana(unit) || IsHalfwidthKatakana(unit); }
constexpr bool IsKanji(char16_t unit) {
  return InRange(unit, 0x4E00, 0x9FCF) || InRange(unit, 0xF900, 0xFAFF) || InRange(unit, 0x3400, 0x4DBF);
}
constexpr bool IsLetterlikeSymbol(char16_t unit) { return InRange(unit, 0x2100, 0x214F); }
constexpr bool IsAsciiPrintable(char16_t unit) { return InRange(unit, u' ', u'~'); }

// A decimal digit of any script.
bool IsDigit(char16_t unit);
// Also numerals, fractions and circled numbers.
bool IsNumber(char16_t unit);
// Despite the name, any letter that has a case, full-width ones too.
bool IsLatinLetter(char16_t unit);
bool IsHalfwidth(char16_t unit);

}  // namespace jorvel::CharUtil
