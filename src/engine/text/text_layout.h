// From a string to the place of each of its characters. `ShapedText` does the costly part once; laying it out in
// another box or at another size is cheap. Nothing here touches a scene or a texture.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/alignment.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace jorvel {

// What becomes of text that does not fit its box. The first line is always shown.
enum class TextOverflow {
  Overflow,  // It runs past the box.
  Truncate,  // It is cut off.
  Ellipsis,  // It is cut off, and ends in "…".
};

struct TextLayoutOptions {
  float fontSize = 28;
  Alignment alignment = Alignment::MiddleCenter;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 1;       // A factor.
  float characterSpacing = 0;  // In ems.
  // Takes the largest size from `fontSize` down to `minFontSize` at which the text fits with its words whole.
  bool bestFit = false;
  float minFontSize = 14;
};

// One character of the text without its tags.
struct CharacterInfo {
  char32_t character = 0;
  int line = -1;      // -1 when it was cut off.
  Vector2 origin{0};  // The left end of its baseline.
  float advance = 0;
  float size = 0;
  TextAttributes attributes;
  ShapedGlyph glyph;  // None for what leaves no ink.

  bool isVisible() const { return line >= 0 && glyph.id != ShapedGlyph::kNone; }
  float baseline() const { return origin.y; }
};

struct LineInfo {
  int begin = 0;  // Its characters, with the spaces or the line break that end it.
  int end = 0;
  Rect bounds;  // Without those spaces.
  float baseline = 0;
};

struct TextLayout {
  std::vector<CharacterInfo> characters;
  std::vector<LineInfo> lines;  // At least one.
  Vector2 size{0};
  float fontSize = 0;  // After best fit.
  bool fits = true;    // Nothing was cut off or runs past the box.

  // The character whose cell holds the point, or -1.
  int CharacterAt(Vector2 point) const;
  // Carets stand between characters: 0 is before the first. The rectangle has no width.
  Rect CaretRect(int caret) const;
  int NearestCaret(Vector2 point) const;
};

class ShapedText {
 public:
  ShapedText(RichText text, std::shared_ptr<Font> font, FontWeight weight);

  const RichText& text() const { return mText; }

  // The size that the text takes at its full font size when it may be `width` wide.
  Vector2 Measure(const TextLayoutOptions& options, float width) const;
  // The result points into the font.
  TextLayout LayOut(const TextLayoutOptions& options, Rect box) const;

 private:
  class Typesetter;
  // `Allowed` lies inside a run of letters, as between two kana or kanji, where a word may be cut; `Preferred` beside a
  // space, a bracket or a punctuation mark.
  enum class BreakAfter : uint8_t { Never, Allowed, Preferred, Required };

  void Shape();
  void FindBreaks();

  RichText mText;
  std::shared_ptr<Font> mFont;
  FontWeight mWeight;
  std::vector<ShapedGlyph> mGlyphs;
  std::vector<BreakAfter> mBreaks;
};

}  // namespace jorvel
