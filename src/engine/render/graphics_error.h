// What the render folder throws when GL cannot draw, read or take a picture: the game catches it where a picture that
// could not be had is said to the player, as a share is, without reaching into the GL folder.
#pragma once

#include <stdexcept>

namespace jorvel {

// This machine cannot draw. The message is one line for the player.
class GraphicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace jorvel
