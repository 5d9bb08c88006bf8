// From placed characters to quads, in two steps so that effects can move the glyphs in between: first one quad for
// each visible character, then the shadow, outline and face that its style asks for.
#pragma once

#include <array>
#include <span>

#include "engine/render/mesh.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

namespace jorvel {

struct GlyphQuad {
  enum Corner { kLowerLeft, kUpperLeft, kUpperRight, kLowerRight };

  int character = 0;  // An index into `TextLayout::characters`.
  // The quad has an even margin around the ink. The colours are those of the face; their alpha also fades the outline
  // and the shadow.
  std::array<Vertex, 4> corners;
};

struct TextPaint {
  // The text's own style, then those that <material=1>, <material=2>... choose. Never empty.
  std::span<const TextStyle* const> styles;
  // Tints the face. A <color> tag takes the place of both this and the style's face colour, all but this alpha.
  Color color = Color::White();

  const TextStyle& StyleOf(const CharacterInfo& character) const;
};

// The quads use the texture that the atlas has afterwards.
std::vector<GlyphQuad> MakeGlyphQuads(const TextLayout& layout, const TextPaint& paint, GlyphAtlas& atlas);

// All shadows come first, then all outlines, so that neither covers a neighbour's face.
void AddGlyphLayers(Mesh& mesh, std::span<const GlyphQuad> quads, const TextLayout& layout, const TextPaint& paint);

}  // namespace jorvel
