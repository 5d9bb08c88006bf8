// Turns a glyph's outline into a signed distance field, from which one small picture draws sharp text of any size.
#pragma once

#include <span>

#include "engine/base/bytes.h"
#include "engine/base/math.h"

namespace jorvel {

// A straight piece of a closed contour.
struct OutlineEdge {
  Vector2 from{0};
  Vector2 to{0};
};

// One byte a pixel, bottom row first: 0.5 on the outline, 1 at `spread` pixels inside it and 0 as far outside.
// The edges are in pixels. Contours must not overlap one another, which holds for the glyphs of static fonts.
Bytes MakeDistanceField(std::span<const OutlineEdge> edges, Vector2Int size, float spread);

}  // namespace jorvel
