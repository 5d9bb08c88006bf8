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

// What GL reads, a red, green, blue and alpha byte, in the order of a surface's pixels.
enum class Order { AsRead, BlueFirst };

std::optional<Order> OrderOf(const SDL_Surface& surface) {
  switch (surface.format->format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888: return Order::AsRead;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_XRGB8888: return Order::BlueFirst;
    default: return std::nullopt;
  }
}

uint32_t SwapRedAndBlue(uint32_t pixel) {
  return (pixel & 0xff00ff00u) | ((pixel & 0xffu) << 16) | ((pixel >> 16) & 0xffu);
}

uint32_t* RowOf(SDL_Surface& surface, int row) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                     static_cast<ptrdiff_t>(row) * surface.pitch);
}

// In the surface's rows, from its top.
SDL_Rect FromTop(const PixelRect& rect, int height) {
  return {rect.x, height - rect.y - rect.height, rect.width, rect.height};
}

}  // namespace

bool WindowSurface::Show(const Texture& picture, std::span<const PixelRect> repainted, bool whole,
                         std::optional<Color> tint) {
  SDL_Surface* const surface = SDL_GetWindowSurface(mWindow);
  if (!surface) return Fail(fmt::format("the window has no surface ({})", SDL_GetError()));
  if (surface->w != picture.width() || surface->h != picture.height()) {
    return Fail(fmt::format("its surface of {} x {} does not match its {} x {} pixels", surface->w, surface->h,
                            picture.width(), picture.height()));
  }
  if (!OrderOf(*surface)) {
    return Fail(fmt::format("its surface is laid out as {}", SDL_GetPixelFormatName(surface->format->format)));
  }
  const PixelRect all{0, 0, surface->w, surface->h};
  const bool fresh = surface != mShown || surface->pixels != mShownPixels;
  mRead.Clear();
  if (fresh) {
    mRead.Add(all);
  } else {
    for (const PixelRect& rect : repainted) mRead.Add(rect.Intersection(all));
    for (const PixelRect& rect : mTinted) mRead.Add(rect);
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    return Fail(fmt::format("its surface cannot be written ({})", SDL_GetError()));
  }
  for (const PixelRect& rect : mRead.rects()) Read(picture, rect, *surface);
  mTinted.clear();
  if (tint) {
    for (const PixelRect& rect : repainted) mTinted.push_back(rect.Intersection(all));
    for (const PixelRect& rect : mTinted) Tint(rect, *tint, *surface);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  mShown = surface;
  mShownPixels = surface->pixels;

  std::array<SDL_Rect, DamageRects::kMost> put{};
  size_t count = 0;
  if (whole || fresh) {
    put[count++] = FromTop(all, all.height);
  } else {
    for (const PixelRect& rect : mRead.rects()) put[count++] = FromTop(rect, all.height);
  }
  if (count > 0 && SDL_UpdateWindowSurfaceRects(mWindow, put.data(), static_cast<int>(count)) != 0) {
    return Fail(fmt::format("its surface cannot be put on screen ({})", SDL_GetError()));
  }
  return true;
}

bool WindowSurface::Fail(std::string reason) {
  mFailure = std::move(reason);
  mShown = nullptr;
  return false;
}

void WindowSurface::Read(const Texture& picture, const PixelRect& rect, SDL_Surface& surface) {
  if (rect.empty()) return;
  const size_t width = static_cast<size_t>(rect.width);
  mPixels.resize(width * static_cast<size_t>(rect.height));
  Gpu::Get().ReadPixels(picture, rect, mPixels);
  const bool swap = OrderOf(surface) == Order::BlueFirst;
  for (int row = 0; row < rect.height; ++row) {
    const uint32_t* from = mPixels.data() + static_cast<size_t>(row) * width;
    uint32_t* to = RowOf(surface, surface.h - 1 - rect.y - row) + rect.x;
    if (swap) {
      std::transform(from, from + width, to, SwapRedAndBlue);
    } else {
      std::memcpy(to, from, width * sizeof(uint32_t));
    }
  }
}

// As the painter lays it over a picture in GL: premultiplied, over what is there.
void WindowSurface::Tint(const PixelRect& rect, Color tint, SDL_Surface& surface) {
  const auto over = [&](uint32_t channel, float value) {
    return static_cast<uint32_t>(std::lround(static_cast<float>(channel) * (1 - tint.a) + value * tint.a * 255));
  };
  const SDL_PixelFormat& format = *surface.format;
  for (int row = surface.h - rect.y - rect.height; row < surface.h - rect.y; ++row) {
    for (uint32_t& pixel : std::span(RowOf(surface, row) + rect.x, static_cast<size_t>(rect.width))) {
      const uint32_t red = over((pixel & format.Rmask) >> format.Rshift, tint.r);
      const uint32_t green = over((pixel & format.Gmask) >> format.Gshift, tint.g);
      const uint32_t blue = over((pixel & format.Bmask) >> format.Bshift, tint.b);
      pixel = (pixel & ~(format.Rmask | format.Gmask | format.Bmask)) | red << format.Rshift | green << format.Gshift |
              blue << format.Bshift;
    }
  }
}

}  // namespace jorvel
