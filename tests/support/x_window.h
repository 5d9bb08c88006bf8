// What an SDL window on an X display shows, as the X server holds it, for tests that run under Xvfb. Kept apart since
// the X headers define names such as None and Status.
#pragma once

#include "engine/render/bitmap.h"

struct SDL_Window;

namespace jorvel {

// The window's pixels on the display, from its top left, opaque. On a display of fewer than 8 bits a channel, each
// channel's bits are the highest of its byte, and the lowest are 0; on one of more, each byte holds its highest 8.
Bitmap ReadXWindow(SDL_Window* window);
// The picture as the window's display can show it: each channel cut to the display's bits, as `ReadXWindow` gives them.
Bitmap AtXWindowDepth(SDL_Window* window, Bitmap picture);
// The bits of a pixel of the window's display, as its root window has them.
int XDisplayDepth(SDL_Window* window);
// Lays a white window of another client over it, and takes it away, so that the display loses what the window showed
// and asks it to show that again.
void CoverXWindow(SDL_Window* window);
// Takes the window off the display, as a desktop does when it is minimised, or puts it back.
void MapXWindow(SDL_Window* window, bool mapped);

}  // namespace jorvel
