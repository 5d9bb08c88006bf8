// What the Gpu's files share of GL itself: its errors, and a clear of a whole texture. Only the Gpu's files include
// this.
#pragma once

#include <string>

#include "engine/base/math.h"

namespace jorvel {

// The errors that the current context recorded since it was last asked, joined; empty when every call worked. GL says
// that a call failed only when asked, and otherwise goes on as if it had not: a texture that it could not make samples
// as black, a read that it refused leaves the memory read into as it was. It keeps one of each kind until asked, but a
// lost context may report its loss at every asking.
std::string TakeErrors();

// Clears the first level of the texture `name` to `color`, premultiplied, through a framebuffer of its own, leaving the
// target, the scissor and the colour mask as they were. A whole clear is the software renderer's cheapest: no program
// runs.
void ClearWhole(unsigned name, Color color = Color::Clear());

}  // namespace jorvel
