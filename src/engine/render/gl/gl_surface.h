// An SDL window with a current OpenGL ES 3 context.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/base/math.h"

struct SDL_Window;

namespace jorvel {

// This machine cannot draw. The message is one line for the player.
class GraphicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlSurface {
 public:
  enum class BackBuffer { Unknown, Kept, Aged };

  // Without `onDisplay`, or when there is no display, the window exists only in memory. It starts hidden.
  GlSurface(const std::string& title, Vector2Int size, bool onDisplay);
  ~GlSurface();

  SDL_Window* window() const { return mWindow; }
  bool isOnDisplay() const { return mOnDisplay; }
  // How many presents ago the window's back buffer held what was shown then; 0 when what it holds is unknown.
  int backBufferAge() const;

 private:
  bool Open(const std::string& title, Vector2Int size);
  void Close();

  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  bool mOnDisplay = false;
  BackBuffer mBackBuffer = BackBuffer::Unknown;
};

}  // namespace jorvel
