/*
 * Holds pixels in one tightly packed block, and does its geometry by clipping rectangles first and
 * then copying whole rows. Cropping is a paste at a negative offset, and the visible area is a
 * union of one strip per row. Nothing records whether colour has been multiplied by alpha, so
 * callers must keep track: a second Premultiply would darken translucent pixels again.
 */
#include "engine/render/bitmap.h"

#include <fmt/format.h>
#include <stb_image_resize.h>

#include <cstring>
#include <stdexcept>

namespace jorvel {
namespace {

constexpr int kAlpha = 3;

void RequireInside(const Bitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) {
    throw std::out_of_range(fmt::format("pixel ({}, {}) is outside the bitmap", x, y));
  }
}

}  // namespace

PixelRect PixelRect::Intersection(const PixelRect& other) const {
  const int left = std::max(x, other.x);
  const int top = std::max(y, other.y);
  // Rectangles that do not meet give a size of 0 rather than a negative one.
  return {left, top, std::max(0, std::min(x + width, other.x + other.width) - left),
          std::max(0, std::min(y + height, other.y + other.height) - top)};
}

PixelRect PixelRect::Union(const PixelRect& other) const {
  // An empty rectangle adds nothing, not even its corner, so a default one can start a running
  // union.
  if (empty()) return other;
  if (other.empty()) return *this;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  return {left, top, std::max(x + width, other.x + other.width) - left,
          std::max(y + height, other.y + other.height) - top};
}

Bitmap::Bitmap(int width, int height, PixelFormat format, Bytes bytes)
    : mWidth(width), mHeight(height), mFormat(format), mBytes(std::move(bytes)) {
  // Must come before the size is computed, as a negative side cast to size_t would become huge.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
    throw std::invalid_argument(fmt::format("a bitmap cannot be {} x {}", width, height));
  }
  const size_t size = static_cast<size_t>(width) * height * channels();
  if (mBytes.empty()) mBytes.resize(size);
  if (mBytes.size() != size) throw std::invalid_argument("the bytes do not match the bitmap's size");
}

Bitmap::Bitmap(int width, int height, Color32 fill) : Bitmap(width, height) {
  // The delegated constructor makes an Rgba bitmap, so the byte count is a multiple of the fill's
  // 4 bytes.
  for (size_t i = 0; i < mBytes.size(); i += sizeof fill) std::memcpy(&mBytes[i], &fill, sizeof fill);
}

Color32 Bitmap::Pixel(int x, int y) const {
  RequireInside(*this, x, y);
  const uint8_t* pixel = Row(y) + x * channels();
  if (mFormat == PixelFormat::OneChannel) return {255, 255, 255, *pixel};
  return {pixel[0], pixel[1], pixel[2], pixel[kAlpha]};
}

void Bitmap::SetPixel(int x, int y, Color32 color) {
  RequireInside(*this, x, y);
  if (mFormat == PixelFormat::OneChannel) {
    Row(y)[x] = color.a;
  } else {
    std::memcpy(Row(y) + x * sizeof color, &color, sizeof color);
  }
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
  if (source.mFormat != mFormat) throw std::invalid_argument("the bitmaps differ in format");
  const PixelRect target = area().Intersection({x, y, source.mWidth, source.mHeight});
  if (target.empty()) return;
  for (int row = target.y; row < target.y + target.height; ++row) {
    // A source 4 wide pasted at x = -1 has its target at 0, 3 wide, and is read from its column 0
    // - -1 = 1.
    std::memcpy(Row(row) + target.x * channels(), source.Row(row - y) + (target.x - x) * channels(),
                static_cast<size_t>(target.width) * channels());
  }
}

Bitmap Bitmap::Cropped(const PixelRect& wanted) const {
  const PixelRect inside = area().Intersection(wanted);
  Bitmap part(inside.width, inside.height, mFormat);
  // The shift puts the pixel at inside's corner on (0, 0). An empty `inside` makes an empty
  // bitmap, and the paste returns early.
  part.Paste(*this, -inside.x, -inside.y);
  return part;
}

Bitmap Bitmap::Resized(int width, int height) const {
  Bitmap result(width, height, mFormat);
  if (empty() || result.empty()) return result;
  // Strides of 0 mean packed rows. Naming the alpha channel makes stb weight colour by alpha, so
  // that the hidden colour of clear pixels does not bleed into edges.
  stbir_resize_uint8_generic(Row(0), mWidth, mHeight, 0, result.Row(0), width, height, 0, channels(),
                             mFormat == PixelFormat::Rgba ? kAlpha : STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                             STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr);
  return result;
}

PixelRect Bitmap::VisibleArea() const {
  const int step = channels();
  PixelRect visible;
  for (int y = 0; y < mHeight; ++y) {
    const uint8_t* row = Row(y);
    // Looks at a pixel's last byte, which is alpha in both formats: for x = 2 that is byte 11 in
    // Rgba and byte 2 in one channel.
    const auto isClear = [&](int x) { return row[(x + 1) * step - 1] == 0; };
    int first = 0;
    int end = mWidth;
    while (first < end && isClear(first)) ++first;
    while (first < end && isClear(end - 1)) --end;
    // Wholly clear rows are skipped; if all are, the result stays an empty rectangle at (0, 0).
    if (first < end) visible = visible.Union({first, y, end - first, 1});
  }
  return visible;
}

void Bitmap::FlipVertically() {
  // With an odd height the middle row stays: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < mHeight / 2; ++y) std::swap_ranges(Row(y), Row(y + 1), Row(mHeight - 1 - y));
}

void Bitmap::Premultiply() {
  if (mFormat != PixelFormat::Rgba) return;
  for (uint8_t *pixel = Row(0), *end = Row(mHeight); pixel != end; pixel += 4) {
    if (pixel[kAlpha] == 255) continue;
    // Rounding loses detail: 200 at alpha 128 becomes 100, which Unpremultiply turns into 199. At
    // alpha 0 the colour is gone for good.
    for (int c = 0; c < kAlpha; ++c) pixel[c] = Color32::Times(pixel[c], pixel[kAlpha]);
  }
}

void Bitmap::Unpremultiply() {
  if (mFormat != PixelFormat::Rgba) return;
  for (uint8_t *pixel = Row(0), *end = Row(mHeight); pixel != end; pixel += 4) {
    const int alpha = pixel[kAlpha];
    // Alpha 0 would divide by zero, and at 255 the colour is already right.
    if (alpha == 0 || alpha == 255) continue;
    // Adding half of alpha rounds to nearest. The cap matters when a channel exceeds its alpha:
    // 200 at alpha 100 would give 510, which does not fit a byte.
    for (int c = 0; c < kAlpha; ++c) pixel[c] = std::min(255, (pixel[c] * 255 + alpha / 2) / alpha);
  }
}

}  // namespace jorvel
