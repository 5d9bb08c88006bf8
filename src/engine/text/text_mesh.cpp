/*
 * Looks up each visible character's glyph in the atlas and gives it a four-cornered quad, then
 * adds those quads to a mesh as shadow, outline and face. MakeGlyphQuads fixes the positions,
 * texture coordinates and face colours; AddGlyphLayers reads them back, so a caller may change the
 * corners between the two calls. Both need the same layout, because a quad knows its character
 * only by index. TextPaint picks the style of each character in both steps.
 */
#include "engine/text/text_mesh.h"

namespace jorvel {
namespace {

constexpr float kItalicSlant = 0.2f;
// A gradient runs between these heights above the baseline, in ems: those of a capital letter.
constexpr float kGradientBottom = 0;
constexpr float kGradientTop = 0.73f;
// The field's last stretch is kept for anti-aliasing; an edge there would show the quad as a faint box.
constexpr float kLowestEdge = 0.1f;

// Turns a length in ems into a share of the distance field's range, which covers kSpread ems on
// either side of the ink's edge. A length of kSpread gives 0.5.
float ToFieldUnits(float ems) { return ems / (2 * GlyphAtlas::kSpread); }

Color FaceColor(const CharacterInfo& character, const TextPaint& paint, float height) {
  const TextStyle& style = paint.StyleOf(character);
  if (const auto& tagged = character.attributes.color) return tagged->WithAlpha(tagged->a * paint.color.a);
  // Half way up a capital, at 0.365 ems, this is 0.5 and the two gradient colours mix evenly. The
  // quad's margin reaches below 0 and can reach above 1.
  const float rise = (height - kGradientBottom) / (kGradientTop - kGradientBottom);
  const Color gradient = Lerp(style.gradientBottom, style.gradientTop, rise);
  return paint.color * style.faceColor * gradient;
}

GlyphQuad MakeQuad(int index, const CharacterInfo& character, const AtlasGlyph& glyph, const TextPaint& paint) {
  constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const float slant = character.attributes.italic || paint.StyleOf(character).italic ? kItalicSlant : 0;
  GlyphQuad quad{.character = index};
  for (size_t i = 0; i < quad.corners.size(); ++i) {
    Vector2 ems = character.glyph.offset + glyph.bounds.min() + glyph.bounds.size() * kCorners[i];
    // Leans around half the height of a capital, so the glyph stays centred on its place: a corner
    // at 0.73 ems moves 0.073 ems right, one on the baseline as far left.
    ems.x += (ems.y - kGradientTop / 2) * slant;
    quad.corners[i] = {Vector3(character.origin + ems * character.size, 0),
                       glyph.uv.min() + glyph.uv.size() * kCorners[i],
                       Color32::From(FaceColor(character, paint, ems.y))};
  }
  return quad;
}

// Returns false when the atlas had no room for some glyph.
bool AddQuads(std::vector<GlyphQuad>& quads, const TextLayout& layout, const TextPaint& paint, GlyphAtlas& atlas) {
  bool complete = true;
  for (int i = 0; i < std::ssize(layout.characters); ++i) {
    const CharacterInfo& character = layout.characters[i];
    if (!character.isVisible()) continue;
    const AtlasGlyph* glyph = atlas.FindOrAdd(*character.glyph.face, character.glyph.id);
    if (glyph && glyph->bounds.width > 0) quads.push_back(MakeQuad(i, character, *glyph, paint));
    // A glyph without room does not end the loop, so the second attempt in MakeGlyphQuads still
    // yields all those that fit.
    complete = complete && glyph;
  }
  return complete;
}

// A copy of the glyph in one colour, grown by `width`, blurred by `softness` and moved by `offset`, all in ems.
void AddCopy(Mesh& mesh, const GlyphQuad& quad, float size, Color color, float width, float softness, Vector2 offset) {
  const float blur = std::min(ToFieldUnits(softness), 0.5f);
  for (Vertex vertex : quad.corners) {
    vertex.position += Vector3(offset * size, 0);
    vertex.color = Color32::From(color.WithAlpha(color.a * vertex.color.ToColor().a));
    // The edge moves outwards from 0.5 as the width grows, but stops where half the blur below it
    // still leaves 0.1. With a blur of 0.2 it goes no lower than 0.2.
    vertex.edge = {std::max(0.5f - ToFieldUnits(width), kLowestEdge + blur / 2), blur};
    mesh.vertices.push_back(vertex);
  }
}

}  // namespace

const TextStyle& TextPaint::StyleOf(const CharacterInfo& character) const {
  const int index = character.attributes.material;
  return *styles[index > 0 && index < std::ssize(styles) ? index : 0];
}

std::vector<GlyphQuad> MakeGlyphQuads(const TextLayout& layout, const TextPaint& paint, GlyphAtlas& atlas) {
  std::vector<GlyphQuad> quads;
  if (!AddQuads(quads, layout, paint, atlas)) {
    atlas.BeginAgain();
    // Quads from the first attempt hold texture coordinates from before the restart, so all are
    // made again.
    quads.clear();
    AddQuads(quads, layout, paint, atlas);
  }
  return quads;
}

void AddGlyphLayers(Mesh& mesh, std::span<const GlyphQuad> quads, const TextLayout& layout, const TextPaint& paint) {
  for (const GlyphQuad& quad : quads) {
    const CharacterInfo& character = layout.characters[quad.character];
    const TextStyle& style = paint.StyleOf(character);
    if (style.shadowColor.a <= 0) continue;
    AddCopy(mesh, quad, character.size, style.shadowColor, style.outlineWidth, style.shadowSoftness,
            style.shadowOffset);
  }
  for (const GlyphQuad& quad : quads) {
    const CharacterInfo& character = layout.characters[quad.character];
    const TextStyle& style = paint.StyleOf(character);
    if (style.outlineWidth > 0) AddCopy(mesh, quad, character.size, style.outlineColor, style.outlineWidth, 0, {});
  }
  for (const GlyphQuad& quad : quads)
    mesh.vertices.insert(mesh.vertices.end(), quad.corners.begin(), quad.corners.end());
}

}  // namespace jorvel
