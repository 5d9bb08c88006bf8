/*
 * Refuses sizes outside 1 to the bitmap's largest side, and hands out a texture's pixels, at once
 * or as a read-back that withholds them until a later frame.
 */
#include "engine/render/render_texture.h"

#include <fmt/format.h>

#include "engine/render/gl/gpu.h"
#include "engine/scene/time.h"

namespace jorvel {

ReadBack::ReadBack(Bitmap pixels) : mPixels(std::move(pixels)), mRequestFrame(Time::frameCount()) {}

// Requested in frame 7, it is done from frame 8, though it holds the pixels already.
bool ReadBack::done() const { return Time::frameCount() > mRequestFrame; }

const Bitmap& ReadBack::pixels() const {
  if (!done()) throw std::logic_error("a read-back was used before it was done");
  return mPixels;
}

RenderTexture::RenderTexture(int width, int height, Sampling sampling) : Texture(width, height, sampling) {
  if (width < 1 || height < 1 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide) {
    throw std::invalid_argument(fmt::format("a render texture cannot be {} x {}", width, height));
  }
}

Bitmap RenderTexture::ReadPixels() const { return Gpu::Get().ReadPixels(*this); }

}  // namespace jorvel
