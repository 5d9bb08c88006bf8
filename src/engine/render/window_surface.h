// Shows a window's frames through SDL's window surface rather than the GL swap, for a GL driver that draws on the
// processor. There the swap hands the display the whole window in each frame (on X11, written into the X server's
// socket), whatever changed. The window surface is a picture of the window in memory, which SDL puts on screen a
// rectangle at a time, through memory shared with the display where it offers that. It keeps what was shown, so each
// frame reads into it from the painter's picture only what was repainted since the last, and puts only that on screen.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/damage.h"

struct SDL_Surface;
struct SDL_Window;

namespace jorvel {

class Texture;

class WindowSurface {
 public:
  // Through the window's own surface, or, for a test, through the surfaces that `surfaceOf` gives in its place.
  explicit WindowSurface(SDL_Window* window, std::function<SDL_Surface*()> surfaceOf = {});

  // Whether the window has a surface that can take its frames; if not, the reason is in `failure()`.
  bool Ready();

  // Brings the surface up to `picture`, of which `repainted` changed since the last call, and puts that on screen; all
  // of it when `whole`, as after the window was covered. With a tint, lays it over what was repainted, until the next
  // call. False, with the reason in `failure()`, when the surface cannot be had, or cannot show the picture as it is:
  // then the frame is to be shown otherwise.
  bool Show(const Texture& picture, std::span<const PixelRect> repainted, bool whole, std::optional<Color> tint);
  // The next call reads all of the picture, as for a surface made anew.
  void Forget() { mShown = nullptr; }
  const std::string& failure() const { return mFailure; }

 private:
  bool Fail(std::string reason);
  // The window's surface, if it has one that can take the picture's pixels; else null, having failed.
  SDL_Surface* Usable();
  // Copies `rect` of the picture, in its pixels from the lower left, into the surface, whose rows run from the top.
  // Empty, or why it could not: GL could not read the picture, or SDL cannot convert it to the surface's pixels.
  std::string Read(const Texture& picture, const PixelRect& rect, SDL_Surface& surface);
  static void Tint(const PixelRect& rect, Color tint, SDL_Surface& surface);

  SDL_Window* mWindow;
  std::function<SDL_Surface*()> mSurfaceOf;
  // The surface that was brought up to the picture last, and its pixels; a new one holds nothing known.
  SDL_Surface* mShown = nullptr;
  void* mShownPixels = nullptr;
  DamageRects mRead;
  // What the last call tinted, which this one must read again.
  std::vector<PixelRect> mTinted;
  std::vector<uint32_t> mPixels;
  std::string mFailure;
};

}  // namespace jorvel
