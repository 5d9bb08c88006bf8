// Whether a quad paints its pixels opaquely, and so hides what was drawn under it: from its shape, its batch's state
// and what its texture's `PixelFacts` know of the texture's squares. Needs no GL, and sends nothing to the GPU.
#pragma once

#include <optional>
#include <span>

#include "engine/render/batch.h"

namespace jorvel {

// A quad shown at least this large samples no mipmap: the shaders sample half a level sharper than GL would.
constexpr float kSharpestStep = 1.4f;

// Whether a quad is sure to sample no mipmap of the picture, so that only a texel beyond what it shows must be opaque
// for it to be opaque: a picture without mipmaps, or one shown at least as large as `kSharpestStep` allows. `toPixels`
// takes view coordinates to pixels, or is zero where the viewport is not known, and then only the first holds. The
// GPU's choice of sampling each quad from the picture alone is wider (`ShrinksLessThanHalf` in draw_plan.cpp).
bool SamplesNoMipmap(const Texture& picture, std::span<const ProjectedVertex> corners, Vector2 toPixels);

// Between its corners, a quad samples only what lies between their texture coordinates.
Rect PartSampled(std::span<const ProjectedVertex> corners);

// Whether the quad paints every pixel between its corners opaquely. `toPixels` takes view coordinates to pixels, or is
// zero where the viewport is not known. `pictureAlone` where the quad is known to sample no mipmap, in a run drawn with
// or without them: one that stands square to the view and shrinks its picture less than half, whose edges measure how
// far a step of a pixel goes through its picture.
bool PaintsOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners, Vector2 toPixels = Vector2(0),
                    bool pictureAlone = false);

// The box, in view coordinates and within its clip, of a quad of a batch in that state that paints every pixel of it
// opaquely, hiding all that was drawn there before; none for any other quad.
std::optional<Rect> OpaqueBox(const DrawState& state, std::span<const ProjectedVertex> corners);

// Whether a quad of a batch in that state paints every pixel of `box`, in view coordinates, opaquely, a pixel away
// from its edges. `toPixels` takes view coordinates to pixels.
bool Hides(const DrawState& state, std::span<const ProjectedVertex> corners, const Rect& box, Vector2 toPixels);

}  // namespace jorvel
