// How the display keeps a window's pixels, where its system says. Kept apart since the X headers define names such as
// None and Status.
#pragma once

#include <optional>

struct SDL_Window;

namespace jorvel {

// The bits of red, green and blue in each of a window's pixels.
struct ChannelBits {
  int red = 8;
  int green = 8;
  int blue = 8;

  bool operator==(const ChannelBits&) const = default;
};

// On X11, those of the window's visual; elsewhere unknown.
std::optional<ChannelBits> ChannelBitsOf(SDL_Window* window);

}  // namespace jorvel
