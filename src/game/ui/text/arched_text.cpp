/*
 * Bends a line of text by walking along its quads and laying the original gaps end to end in the
 * curve's directions. The quads are changed in place, first one by one and then all by a common
 * shift for the alignment.
 */
#include "game/ui/text/arched_text.h"

#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

Vector2 BaselineMidpoint(const GlyphQuad& quad, const TextLayout& layout) {
  const float left = quad.corners[GlyphQuad::kLowerLeft].position.x;
  const float right = quad.corners[GlyphQuad::kUpperRight].position.x;
  return {(left + right) / 2, layout.characters[quad.character].baseline()};
}

// Takes the quad's point `from` to `to`, and turns its baseline to `direction`.
void Place(GlyphQuad& quad, Vector2 from, Vector2 to, Vector2 direction) {
  // `up` is the direction turned a quarter to the left. A direction of (1, 0) gives (0, 1), and
  // the quad is moved without being turned.
  const Vector2 up(-direction.y, direction.x);
  for (Vertex& corner : quad.corners) {
    const Vector2 local = Vector2(corner.position) - from;
    corner.position = {to + direction * local.x + up * local.y, corner.position.z};
  }
}

}  // namespace

REGISTER_COMPONENT(ArchedText);

void ArchedText::Describe(ComponentFields<ArchedText>& f) {
  f("vAlignment", &ArchedText::vAlignment);
  f("hAlignment", &ArchedText::hAlignment);
  f("vertexCurve", &ArchedText::vertexCurve);
}

Vector2 ArchedText::TangentAt(int character, int characterCount) const {
  constexpr float kStep = 0.0001f;
  // Spreads the characters inside the curve, clear of both ends: four of them sample it at 0.2,
  // 0.4, 0.6 and 0.8.
  const float x = static_cast<float>(character + 1) / static_cast<float>(characterCount + 1);
  return glm::normalize(Vector2(kStep, vertexCurve.Evaluate(x + kStep) - vertexCurve.Evaluate(x)));
}

void ArchedText::ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout& layout) {
  if (quads.empty()) return;
  const Vector2 first = BaselineMidpoint(quads.front(), layout);
  Vector2 unbent = first;
  Vector2 bent = first;
  Vector2 lastTangent{0};
  float lowest = first.y;
  float highest = first.y;
  for (GlyphQuad& quad : quads) {
    const Vector2 midpoint = BaselineMidpoint(quad, layout);
    const Vector2 tangent = TangentAt(quad.character, static_cast<int>(layout.characters.size()));
    // Steps along the mean of the two neighbouring directions. Tangents always point to the right,
    // so their sum cannot be zero. For the first quad the distance is 0, and it stays in place.
    bent += glm::normalize(tangent + lastTangent) * glm::distance(midpoint, unbent);
    Place(quad, midpoint, bent, tangent);
    lowest = std::min(lowest, bent.y);
    highest = std::max(highest, bent.y);
    lastTangent = tangent;
    unbent = midpoint;
  }

  Vector3 shift{0};
  // If the last character stood at 100 and the bent line ends at 90, Right shifts everything by 10
  // and Center by 5.
  if (hAlignment != TextHAlignment::Left)
    shift.x = (unbent.x - bent.x) / (hAlignment == TextHAlignment::Center ? 2 : 1);
  // With a first baseline at 0 and a highest point of 12, Top lowers the line by 12.
  if (vAlignment != TextVAlignment::Base) shift.y = first.y - (vAlignment == TextVAlignment::Top ? highest : lowest);
  for (GlyphQuad& quad : quads) {
    for (Vertex& corner : quad.corners) corner.position += shift;
  }
}

}  // namespace jorvel
