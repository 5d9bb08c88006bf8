// The pages of the glyph atlas, each cleared ahead on a thread of its own: clearing a page of 2,048 x 2,048 costs the
// frame that needs it 4 to 5 ms, nearly all of it in faults on its fresh memory. One page at a time is on its way.
#pragma once

#include "engine/render/bitmap.h"

namespace jorvel {

// The side of the atlas that the texts share.
inline constexpr int kGlyphPageSide = 2048;

// Begins to clear a page of that side, unless one is on its way already; one of another side is dropped.
void ClearGlyphPageAhead(int side = kGlyphPageSide);
// The page on its way, when it has that side, once it is cleared; else one cleared here.
Bitmap TakeGlyphPage(int side);

}  // namespace jorvel
