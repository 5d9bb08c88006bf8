// Pixels that can be drawn with. A texture reaches the GPU only when it is first drawn, so everything loads and steps
// without GL.
#pragma once

#include <memory>

#include "engine/base/value.h"
#include "engine/render/bitmap.h"

namespace jorvel {

struct GpuTexture;

struct Sampling {
  // Off shows each pixel as a square.
  bool smooth = true;
  bool repeat = false;
  // Keeps reduced copies, so that the picture stays smooth at less than half its size.
  bool mipmaps = false;
};

class Texture {
 public:
  explicit Texture(Bitmap pixels, Sampling sampling = {});
  virtual ~Texture();

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  Vector2 size() const { return {mWidth, mHeight}; }
  const Sampling& sampling() const { return mSampling; }

  // The texture coordinates of some pixels. Pixels count from the top left, coordinates from the lower left.
  Rect UvRect(const PixelRect& pixels) const;

  virtual Bitmap ReadPixels() const;
  // Replaces the whole picture; the size may change.
  void SetPixels(Bitmap pixels);
  // Overwrites a part, whose top left is (x, y). Only that part is uploaded again.
  void Update(const Bitmap& part, int x, int y);

 private:
  friend class Gpu;

  int mWidth = 0;
  int mHeight = 0;
  Sampling mSampling;
  Bitmap mPixels;
  // What the GPU's copy lacks.
  mutable PixelRect mStale;
};

}  // namespace jorvel
