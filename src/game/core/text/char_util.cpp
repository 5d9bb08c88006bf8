/*
 * Classifies single UTF-16 units by their Unicode category, so digits and letters beyond ASCII
 * count too.
 */
#include "game/core/text/char_util.h"

#include "engine/text/unicode.h"

namespace jorvel::CharUtil {

using enum Unicode::Category;

bool IsDigit(char16_t unit) { return Unicode::CategoryOf(unit) == DecimalDigitNumber; }

// Wider than IsDigit: a Roman numeral sign or a fraction such as ½ passes here only.
bool IsNumber(char16_t unit) {
  const Unicode::Category category = Unicode::CategoryOf(unit);
  return category == DecimalDigitNumber || category == LetterNumber || category == OtherNumber;
}

// Tests letter case, not script, so Greek and Cyrillic letters pass.
bool IsLatinLetter(char16_t unit) {
  const Unicode::Category category = Unicode::CategoryOf(unit);
  return category == UppercaseLetter || category == LowercaseLetter;
}

bool IsHalfwidth(char16_t unit) { return unit <= 0x80 || IsLatinLetter(unit) || IsHalfwidthKatakana(unit); }

}  // namespace jorvel::CharUtil
