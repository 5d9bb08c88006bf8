/*
 * Asks SDL for the X11 window behind an SDL window and counts the set bits in each colour mask of
 * its visual, so a green mask of 0x07E0 gives 6; a failed lookup gives nothing.
 */
#include "engine/render/gl/window_visual.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <bit>

namespace jorvel {

std::optional<ChannelBits> ChannelBitsOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it has to be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0 || !attributes.visual) {
    return std::nullopt;
  }
  const Visual& visual = *attributes.visual;
  return ChannelBits{.red = std::popcount(visual.red_mask),
                     .green = std::popcount(visual.green_mask),
                     .blue = std::popcount(visual.blue_mask)};
}

}  // namespace jorvel
