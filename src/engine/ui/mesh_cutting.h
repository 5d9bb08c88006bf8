// Cuts parts off a flat mesh of one colour, keeping the picture where it was.
#pragma once

#include "engine/render/mesh.h"

namespace jorvel {

// Keeps the side of the line through `point` that `inward` points to.
void KeepHalfPlane(Mesh& mesh, Vector2 point, Vector2 inward);

// Keeps a slice around the centre of `frame`. Angles are in turns, clockwise from the top, as if the frame were square.
void KeepSector(Mesh& mesh, const Rect& frame, float start, float sweep);

}  // namespace jorvel
