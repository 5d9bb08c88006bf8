/*
 * Edits one line held as code points, with the selection lying between mAnchor and mCaret in
 * either order. Caret moves end in MoveTo, which clamps them to the text, and both Insert and
 * Erase remove the selection through EraseSelection before anything else changes.
 */
#include "engine/text/line_editor.h"

#include <algorithm>

#include "engine/text/unicode.h"

namespace jorvel {
namespace {

// Keeps a paste of any size from bringing a field without a limit to a crawl.
constexpr int kLongestLine = 1000;

bool Allows(TextContent content, char32_t character) {
  using Unicode::Category;
  const Category category = Unicode::CategoryOf(character);
  if (content == TextContent::Standard) {
    return category != Category::Control && category != Category::LineSeparator &&
           category != Category::ParagraphSeparator;
  }
  // Digits and letters of other scripts are refused here, whatever their category.
  const bool isAscii = character <= U'~';
  return isAscii &&
         (Unicode::IsDigit(character) || (content == TextContent::Alphanumeric && Unicode::IsLetter(character)));
}

}  // namespace

std::string LineEditor::text() const { return Unicode::Encode(mCharacters); }

void LineEditor::SetText(std::string_view text, TextRules rules) {
  *this = {};
  Insert(text, rules);
}

std::string LineEditor::selectedText() const {
  return Unicode::Encode(mCharacters.substr(selectionBegin(), selectionEnd() - selectionBegin()));
}

void LineEditor::MoveTo(int position, bool select) {
  mCaret = std::clamp(position, 0, static_cast<int>(mCharacters.size()));
  if (!select) mAnchor = mCaret;
}

void LineEditor::Step(int direction, bool select) {
  if (hasSelection() && !select) {
    // Without `select`, a selection collapses to its edge and the caret goes no further: with 2 to
    // 5 selected, a step left lands on 2.
    MoveTo(direction < 0 ? selectionBegin() : selectionEnd(), false);
  } else {
    MoveTo(mCaret + direction, select);
  }
}

void LineEditor::SelectAll() {
  mAnchor = 0;
  mCaret = static_cast<int>(mCharacters.size());
}

void LineEditor::Insert(std::string_view typed, TextRules rules) {
  std::u32string allowed;
  for (char32_t character : Unicode::Decode(typed)) {
    // Japanese input methods type full-width letters and digits unless told otherwise.
    if (rules.content != TextContent::Standard) character = Unicode::ToUsualWidth(character);
    if (Allows(rules.content, character)) allowed += character;
  }
  // Returning before the erase keeps the selection when nothing typed is allowed, as with a letter
  // in a digits field.
  if (allowed.empty()) return;

  EraseSelection();
  // Measured after the erase, so replaced text frees its room. With limit 5 and "bc" selected in
  // "abcd", typing "XYZW" leaves room for 3 and gives "aXYZd".
  const int room = (rules.limit > 0 ? rules.limit : kLongestLine) - Unicode::Utf16Length(text());
  const std::u32string kept = Unicode::Decode(Unicode::Utf16Substring(Unicode::Encode(allowed), 0, room));
  mCharacters.insert(mCaret, kept);
  MoveTo(mCaret + static_cast<int>(kept.size()), false);
}

void LineEditor::Erase(int direction) {
  // At either end of the line the step is clamped, the selection stays empty and nothing is
  // erased.
  if (!hasSelection()) Step(direction, true);
  EraseSelection();
}

void LineEditor::EraseSelection() {
  mCharacters.erase(selectionBegin(), selectionEnd() - selectionBegin());
  MoveTo(selectionBegin(), false);
}

}  // namespace jorvel
