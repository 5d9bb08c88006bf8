/*
 * Looks at and disturbs an SDL window from the X server's side, beneath SDL. `ReadXWindow` returns
 * the pixels that the server holds, and `AtXWindowDepth` reduces a picture to the same precision,
 * so that the two can be compared exactly. The other functions read the display's depth, map or
 * unmap the window, or cover it for a moment. All of them throw when SDL does not run on X11.
 */
#include "support/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace jorvel {
namespace {

SDL_SysWMinfo X11InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the layout of the struct, so it must be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    throw std::runtime_error("the window is not on an X display");
  }
  return info;
}

// A channel at the top of its byte: one of fewer than 8 bits with its lowest 0, one of more cut to its highest 8.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // The mask needs at least one bit. With the 5-bit mask 0xF800, a full channel is 31 and becomes
  // 31 << 3 = 248; with 10 bits, 1023 becomes 1023 >> 2 = 255.
  const int bits = std::popcount(mask);
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  return static_cast<uint8_t>(bits > 8 ? value >> (bits - 8) : value << (8 - bits));
}

uint8_t Cut(uint8_t channel, unsigned long mask) {
  // Five bits lose 3, so 255 becomes 248, just as `Channel` reads it. The `min` keeps the shift
  // from going negative for masks wider than 8 bits.
  const int lost = 8 - std::min(std::popcount(mask), 8);
  return static_cast<uint8_t>(channel >> lost << lost);
}

Visual* VisualOf(SDL_Window* window) {
  const SDL_SysWMinfo info = X11InfoOf(window);
  XWindowAttributes attributes;
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
  return attributes.visual;
}

}  // namespace

Bitmap ReadXWindow(SDL_Window* window) {
  const SDL_SysWMinfo info = X11InfoOf(window);
  Display* const display = info.info.x11.display;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, info.info.x11.window, &attributes);
  XImage* const image =
      XGetImage(display, info.info.x11.window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  // Checked before the image is used; from here on it is ours, and XDestroyImage below frees it.
  if (!image) throw std::runtime_error("the window's pixels cannot be read");
  Bitmap pixels(attributes.width, attributes.height);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.SetPixel(
          x, y,
          {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask), 255});
    }
  }
  XDestroyImage(image);
  return pixels;
}

Bitmap AtXWindowDepth(SDL_Window* window, Bitmap picture) {
  // Works on its own copy of the picture. Alpha is set to 255 throughout, as in `ReadXWindow`, so
  // it cannot make a comparison fail.
  const Visual& visual = *VisualOf(window);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Color32 pixel = picture.Pixel(x, y);
      picture.SetPixel(
          x, y, {Cut(pixel.r, visual.red_mask), Cut(pixel.g, visual.green_mask), Cut(pixel.b, visual.blue_mask), 255});
    }
  }
  return picture;
}

int XDisplayDepth(SDL_Window* window) {
  const SDL_SysWMinfo info = X11InfoOf(window);
  // The depth of the default screen, which need not be that of the window's own visual.
  return DefaultDepth(info.info.x11.display, DefaultScreen(info.info.x11.display));
}

void MapXWindow(SDL_Window* window, bool mapped) {
  const SDL_SysWMinfo info = X11InfoOf(window);
  if (mapped) {
    XMapWindow(info.info.x11.display, info.info.x11.window);
  } else {
    XUnmapWindow(info.info.x11.display, info.info.x11.window);
  }
  // Waits until the server has carried out the request. False leaves the events in the queue,
  // where SDL can still find them.
  XSync(info.info.x11.display, False);
}

void CoverXWindow(SDL_Window* window) {
  const SDL_SysWMinfo info = X11InfoOf(window);
  XWindowAttributes covered;
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &covered);
  int x = 0;
  int y = 0;
  ::Window child = 0;
  // A window manager may have put the window inside a frame, so its own x and y would not be its
  // place on the screen. This asks for its top left corner relative to the root.
  XTranslateCoordinates(info.info.x11.display, info.info.x11.window, covered.root, 0, 0, &x, &y, &child);
  // The cover belongs to a second connection, as another program's window would, and SDL's
  // connection is left out of it.
  Display* const display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display");
  XSetWindowAttributes attributes{};
  // Keeps the window manager from moving, decorating or delaying the cover.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  const ::Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(covered.width),
                                       static_cast<unsigned>(covered.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  // The cover is up on the server before it is destroyed, and gone before this function returns.
  // The window beneath is then exposed again, unless a compositor keeps its contents.
  XSync(display, False);
  XDestroyWindow(display, cover);
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace jorvel
