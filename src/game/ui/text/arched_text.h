// Bends the one line of the text beside it along a curve. Only the curve's slope counts: each character is turned to
// it, and keeps its distance from the one before.
//
//   ArchedText: {hAlignment: Center, vertexCurve: {0: 0, 0.5 OutSine: 0.1, 1 InSine: 0}}
#pragma once

#include "engine/tween/curve.h"
#include "engine/ui/text.h"

namespace jorvel {

class ArchedText : public TextEffect {
 public:
  // What stays on the unbent baseline: the first character, the highest or the lowest.
  enum class TextVAlignment { Base, Top, Bottom };
  // What stays where it was, from left to right: the first character, the middle or the last.
  enum class TextHAlignment { Left, Center, Right };

  void ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout& layout) override;

  static void Describe(ComponentFields<ArchedText>& f);

  TextVAlignment vAlignment = TextVAlignment::Base;
  TextHAlignment hAlignment = TextHAlignment::Left;
  AnimationCurve vertexCurve{{0, 0}, {0.5f, 0.25f, Ease::InOutSine}, {1, 0, Ease::InOutSine}};

 private:
  // Of unit length.
  Vector2 TangentAt(int character, int characterCount) const;
};

}  // namespace jorvel
