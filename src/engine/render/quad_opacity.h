// Whether a quad paints its pixels opaquely, and so hides what was drawn under it: from its shape, its batch's state
// and what its texture's `PixelFacts` know of the texture's squares. Needs no GL, and sends nothing to the GPU.
#pragma once

#include <optional>
#include <span>

#include "engine/render/batch.h"

namespace jorvel {

// Short of this many texels in every step of a pixel, a quad reads its picture alone: the shaders sample half a level
// sharper than GL would, which keeps the picture itself until a step crosses two texels. Short of two, since the driver
// takes the first mipmap for a quad shrunk by half to within the rounding of its corners, such as a badge's cap of 26
// texels shown 13 pixels wide; in perspective, also for the pixels at a triangle's edge, whose steps GL may take from
// beyond it, where depth goes on.
constexpr float kLongestPictureStep = 1.9f;

// Whether a quad of a batch in that state samples no mipmap of its picture, in a draw sampled from the picture alone or
// from its mipmaps alike: a picture without mipmaps, or one that no step of the quad crosses `kLongestPictureStep`
// texels of (`SteepestStep`), but for the blur, which reads the mipmaps that its amount needs. Only a texel beyond what
// such a quad shows must then be opaque for it to be opaque, and the GPU may draw it from the picture alone, sparing
// the choice of a level at each pixel. `toPixels` takes view coordinates to pixels.
bool SamplesNoMipmap(const DrawState& state, std::span<const ProjectedVertex> corners, Vector2 toPixels);

// Between its corners, a quad samples only what lies between their texture coordinates.
Rect PartSampled(std::span<const ProjectedVertex> corners);

// Whether the quad paints every pixel between its corners opaquely; `noMipmap` where it samples no mipmap
// (`SamplesNoMipmap`), which its caller may know already.
bool PaintsOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners, bool noMipmap);

// The box, in view coordinates and within its clip, of a quad of a batch in that state that paints every pixel of it
// opaquely, hiding all that was drawn there before; none for any other quad. `toPixels` takes view coordinates to
// pixels.
std::optional<Rect> OpaqueBox(const DrawState& state, std::span<const ProjectedVertex> corners, Vector2 toPixels);

// Whether a quad of a batch in that state paints every pixel of `box`, in view coordinates, opaquely, a pixel away
// from its edges. `toPixels` takes view coordinates to pixels.
bool Hides(const DrawState& state, std::span<const ProjectedVertex> corners, const Rect& box, Vector2 toPixels);

}  // namespace jorvel
