/*
 * Copies changed rectangles of a picture from GL into SDL's window surface, then has SDL put them
 * on screen. Show finds a usable surface, chooses what to read, reads it, lays on the tint and
 * updates the window, in that order. Between calls it remembers which surface it filled and which
 * parts it tinted. Failures go through Fail, which forgets that surface, so the next Show starts
 * again with the whole picture.
 */
#include "engine/render/window_surface.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/gl/gpu.h"

namespace jorvel {
namespace {

// How a surface's pixels are written from what GL reads, a red, green, blue and alpha byte: as read, with red and blue
// swapped, or converted by SDL, as for a display of 16 or 24 bits a pixel.
enum class Order { AsRead, BlueFirst, Converted };
// Names the order of the bytes in memory, red first, whatever the processor's byte order.
constexpr uint32_t kReadFormat = SDL_PIXELFORMAT_RGBA32;

// SDL names these formats from the highest bits down, so on a little-endian processor ABGR has red
// in its first byte. The X kinds ignore the fourth byte, so alpha may be copied into it. Nullopt
// refuses the surface: palette and FourCC layouts, and those under two bytes a pixel.
std::optional<Order> OrderOf(const SDL_Surface& surface) {
  const uint32_t format = surface.format->format;
  switch (format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888: return Order::AsRead;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_XRGB8888: return Order::BlueFirst;
    default: break;
  }
  const bool direct =
      !SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_ISPIXELFORMAT_INDEXED(format) && SDL_BYTESPERPIXEL(format) >= 2;
  return direct ? std::optional(Order::Converted) : std::nullopt;
}

// Alpha and green stay in place: 0x44332211 becomes 0x44112233.
uint32_t SwapRedAndBlue(uint32_t pixel) {
  return (pixel & 0xff00ff00u) | ((pixel & 0xffu) << 16) | ((pixel >> 16) & 0xffu);
}

// Steps by the pitch, as a row may be longer than its pixels.
uint8_t* PixelOf(SDL_Surface& surface, int x, int row) {
  return static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(row) * surface.pitch +
         static_cast<ptrdiff_t>(x) * surface.format->BytesPerPixel;
}

uint32_t* RowOf(SDL_Surface& surface, int row) { return reinterpret_cast<uint32_t*>(PixelOf(surface, 0, row)); }

// In the surface's rows, from its top.
SDL_Rect FromTop(const PixelRect& rect, int height) {
  // In a surface 100 high, a rectangle 20 high from y 10 starts at row 70.
  return {rect.x, height - rect.y - rect.height, rect.width, rect.height};
}

}  // namespace

WindowSurface::WindowSurface(SDL_Window* window, std::function<SDL_Surface*()> surfaceOf)
    : mWindow(window), mSurfaceOf(std::move(surfaceOf)) {
  // Captures the window and not `this`, so that the object can be moved.
  if (!mSurfaceOf) mSurfaceOf = [window] { return SDL_GetWindowSurface(window); };
}

bool WindowSurface::Ready() { return Usable() != nullptr; }

SDL_Surface* WindowSurface::Usable() {
  // Asked for anew each time, as SDL may have replaced the surface since, for example when the
  // window was resized.
  SDL_Surface* const surface = mSurfaceOf();
  if (!surface) {
    Fail(fmt::format("the window has no surface ({})", SDL_GetError()));
  } else if (!OrderOf(*surface)) {
    Fail(fmt::format("its surface is laid out as {}", SDL_GetPixelFormatName(surface->format->format)));
  } else {
    return surface;
  }
  return nullptr;
}

bool WindowSurface::Show(const Texture& picture, std::span<const PixelRect> repainted, bool whole,
                         std::optional<Color> tint) {
  SDL_Surface* const surface = Usable();
  if (!surface) return false;
  if (surface->w != picture.width() || surface->h != picture.height()) {
    return Fail(fmt::format("its surface of {} x {} does not match its {} x {} pixels", surface->w, surface->h,
                            picture.width(), picture.height()));
  }
  const PixelRect all{0, 0, surface->w, surface->h};
  // The same surface may have been given new pixels, so both are compared.
  const bool fresh = surface != mShown || surface->pixels != mShownPixels;
  mRead.Clear();
  if (fresh) {
    mRead.Add(all);
  } else {
    for (const PixelRect& rect : repainted) mRead.Add(rect.Intersection(all));
    // Reading these parts again removes the last tint. They were clipped to this same surface, as
    // a fresh one takes the other branch.
    for (const PixelRect& rect : mTinted) mRead.Add(rect);
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    return Fail(fmt::format("its surface cannot be written ({})", SDL_GetError()));
  }
  for (const PixelRect& rect : mRead.rects()) {
    if (std::string failure = Read(picture, rect, *surface); !failure.empty()) {
      // What was read so far stays in the surface, but Fail makes the next call read everything.
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      return Fail(std::move(failure));
    }
  }
  mTinted.clear();
  if (tint) {
    for (const PixelRect& rect : repainted) mTinted.push_back(rect.Intersection(all));
    // Tinted only after the last read, which would otherwise overwrite the tint where parts
    // overlap.
    for (const PixelRect& rect : mTinted) Tint(rect, *tint, *surface);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  mShown = surface;
  mShownPixels = surface->pixels;

  std::array<SDL_Rect, DamageRects::kMost> put{};
  size_t count = 0;
  // `whole` widens what is put on screen, not what is read: a surface that is not fresh still
  // holds the rest of the picture.
  if (whole || fresh) {
    put[count++] = FromTop(all, all.height);
  } else {
    for (const PixelRect& rect : mRead.rects()) put[count++] = FromTop(rect, all.height);
  }
  // With nothing read and nothing exposed there is nothing to put on screen, and the call
  // succeeds.
  if (count > 0 && SDL_UpdateWindowSurfaceRects(mWindow, put.data(), static_cast<int>(count)) != 0) {
    return Fail(fmt::format("its surface cannot be put on screen ({})", SDL_GetError()));
  }
  return true;
}

// Returns false so that a caller can fail and return in one statement. Clearing `mShown` makes the
// next surface count as fresh.
bool WindowSurface::Fail(std::string reason) {
  mFailure = std::move(reason);
  mShown = nullptr;
  return false;
}

std::string WindowSurface::Read(const Texture& picture, const PixelRect& rect, SDL_Surface& surface) {
  if (rect.empty()) return {};
  const size_t width = static_cast<size_t>(rect.width);
  const size_t count = width * static_cast<size_t>(rect.height);
  // Kept as large as the largest part read: grown again for each frame's largest part, it would be cleared first.
  if (mPixels.size() < count) mPixels.resize(count);
  // The buffer may be larger than this part, whose rows are packed at its own width from the
  // start.
  const std::span<uint32_t> read = std::span(mPixels).first(count);
  try {
    Gpu::Get().ReadPixels(picture, rect, read);
  } catch (const GraphicsError& failure) {
    // What the buffer holds is some earlier frame's.
    return fmt::format("its picture cannot be read ({})", failure.what());
  }
  // Has a value, since Show only passes on a surface that Usable accepted.
  const Order order = *OrderOf(surface);
  const auto rowRead = [&](int row) { return read.data() + static_cast<size_t>(row) * width; };
  if (order == Order::Converted) {
    // Turned over in place, then converted at once.
    for (int top = 0, bottom = rect.height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(rowRead(top), rowRead(top) + width, rowRead(bottom));
    }
    // Writes from the part's top left pixel in the surface; the rows now run downwards, as SDL
    // expects.
    const bool converted =
        SDL_ConvertPixels(rect.width, rect.height, kReadFormat, read.data(), static_cast<int>(width * sizeof(uint32_t)),
                          surface.format->format, PixelOf(surface, rect.x, surface.h - rect.y - rect.height),
                          surface.pitch) == 0;
    return converted ? std::string() : fmt::format("its surface cannot take the picture ({})", SDL_GetError());
  }
  for (int row = 0; row < rect.height; ++row) {
    const uint32_t* from = rowRead(row);
    // GL's first row is the lowest. In a surface 100 high, a part 20 high from y 10 sends row 0 to
    // 89 and row 19 to 70.
    uint32_t* to = RowOf(surface, surface.h - 1 - rect.y - row) + rect.x;
    if (order == Order::BlueFirst) {
      std::transform(from, from + width, to, SwapRedAndBlue);
    } else {
      std::memcpy(to, from, width * sizeof(uint32_t));
    }
  }
  return {};
}

// As the painter lays it over a picture in GL: premultiplied, over what is there.
void WindowSurface::Tint(const PixelRect& rect, Color tint, SDL_Surface& surface) {
  // A channel of 100 under a value of 1 at alpha 0.25 gives 75 + 63.75, rounded to 139.
  const auto over = [&](uint8_t channel, float value) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(channel) * (1 - tint.a) + value * tint.a * 255));
  };
  const SDL_PixelFormat* format = surface.format;
  const uint32_t colours = format->Rmask | format->Gmask | format->Bmask;
  const size_t bytes = format->BytesPerPixel;
  for (int row = surface.h - rect.y - rect.height; row < surface.h - rect.y; ++row) {
    for (uint8_t* at = PixelOf(surface, rect.x, row); at != PixelOf(surface, rect.x + rect.width, row); at += bytes) {
      // Zeroed first, as a pixel of two or three bytes fills only part of it. Copying by bytes
      // also avoids reading at an address that is not aligned.
      uint32_t pixel = 0;
      std::memcpy(&pixel, at, bytes);
      Color32 colour;
      SDL_GetRGB(pixel, format, &colour.r, &colour.g, &colour.b);
      const uint32_t tinted =
          SDL_MapRGB(format, over(colour.r, tint.r), over(colour.g, tint.g), over(colour.b, tint.b));
      // SDL_MapRGB makes the alpha bits opaque where the format has them, so only the colour bits
      // are taken from it and the others stay as they were.
      pixel = (pixel & ~colours) | (tinted & colours);
      std::memcpy(at, &pixel, bytes);
    }
  }
}

}  // namespace jorvel
