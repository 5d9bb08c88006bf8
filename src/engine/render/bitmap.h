// A picture in memory: 8 bits a channel, rows from top to bottom, alpha not premultiplied. Needs no GL.
#pragma once

#include <optional>

#include "engine/base/bytes.h"
#include "engine/base/math.h"

namespace jorvel {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  static constexpr Color32 White() { return {255, 255, 255, 255}; }
  static Color32 From(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  Color32 operator*(Color32 o) const { return {Times(r, o.r), Times(g, o.g), Times(b, o.b), Times(a, o.a)}; }
  bool operator==(const Color32&) const = default;

  static uint8_t Channel(float value) {
    // Adding a half rounds correctly, as the value is not negative here; lround would cost a call for each channel.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return value > 0 ? static_cast<uint8_t>(std::min(value, 1.0f) * 255 + 0.5f) : 0;
  }
  static uint8_t Times(uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); }
};

// Whole pixels, from the top left of a bitmap.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  PixelRect Intersection(const PixelRect& other) const;
  PixelRect Union(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

enum class PixelFormat { Rgba, OneChannel };

class Bitmap {
 public:
  // The longest side that a bitmap may have, and so the most that a decoder will allocate for.
  static constexpr int kMaxSide = 4096;

  Bitmap() = default;
  // Both throw std::invalid_argument on a size out of range. Without `bytes` every channel is 0.
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgba, Bytes bytes = {});
  Bitmap(int width, int height, Color32 fill);

  // Reads PNG or JPEG from untrusted bytes. Nothing when they are damaged, of another kind or too large.
  static std::optional<Bitmap> Decode(ByteSpan file);
  Bytes EncodePng() const;

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  PixelRect area() const { return {0, 0, mWidth, mHeight}; }
  bool empty() const { return mBytes.empty(); }
  PixelFormat format() const { return mFormat; }
  int channels() const { return mFormat == PixelFormat::Rgba ? 4 : 1; }

  ByteSpan bytes() const { return mBytes; }
  uint8_t* Row(int y) { return mBytes.data() + static_cast<size_t>(y) * mWidth * channels(); }
  const uint8_t* Row(int y) const { return mBytes.data() + static_cast<size_t>(y) * mWidth * channels(); }

  // A one-channel pixel is white with that alpha. Both throw std::out_of_range outside the bitmap.
  Color32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);

  // Overwrites pixels with those of `source`, which has the same format; what falls outside is dropped.
  void Paste(const Bitmap& source, int x, int y);
  // The part of `area` that lies inside.
  Bitmap Cropped(const PixelRect& area) const;
  Bitmap Resized(int width, int height) const;
  // The smallest rectangle around every pixel that is not wholly transparent.
  PixelRect VisibleArea() const;

  void FlipVertically();
  // For the borders with GL and cairo, which hold colour multiplied by alpha.
  void Premultiply();
  void Unpremultiply();

  bool operator==(const Bitmap&) const = default;

 private:
  int mWidth = 0;
  int mHeight = 0;
  PixelFormat mFormat = PixelFormat::Rgba;
  Bytes mBytes;
};

}  // namespace jorvel
