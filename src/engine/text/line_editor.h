// One line of text with a caret and a selection: the editing rules of an input field, without its looks.
// Positions count code points, and stand between characters.
#pragma once

#include <string>
#include <string_view>

namespace jorvel {

enum class TextContent { Standard, Alphanumeric, Digits };

struct TextRules {
  TextContent content = TextContent::Standard;
  int limit = 0;  // In UTF-16 units; 0 for none.
};

class LineEditor {
 public:
  const std::u32string& characters() const { return mCharacters; }
  std::string text() const;
  // Leaves the caret at the end.
  void SetText(std::string_view text, TextRules rules);

  int caret() const { return mCaret; }
  int selectionBegin() const { return std::min(mCaret, mAnchor); }
  int selectionEnd() const { return std::max(mCaret, mAnchor); }
  bool hasSelection() const { return mCaret != mAnchor; }
  std::string selectedText() const;

  // With `select`, the selection stretches from where it began to the new position.
  void MoveTo(int position, bool select);
  // One character to the left (-1) or the right (1).
  void Step(int direction, bool select);
  void SelectAll();

  // Replaces the selection. What the rules do not allow, or have no room for, is dropped.
  void Insert(std::string_view text, TextRules rules);
  // Removes the selection, or else the character on that side of the caret.
  void Erase(int direction);
  void EraseSelection();

 private:
  std::u32string mCharacters;
  int mCaret = 0;
  int mAnchor = 0;
};

}  // namespace jorvel
