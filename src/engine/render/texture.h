// Pixels that can be drawn with. A texture reaches the GPU only when it is first drawn, so everything loads and steps
// without GL.
#pragma once

#include <memory>

#include "engine/prefab/asset.h"
#include "engine/render/bitmap.h"

namespace jorvel {

struct GpuTexture;

struct Sampling {
  // Off shows each pixel as a square.
  bool smooth = true;
  bool repeat = false;
  // Keeps reduced copies, so that the picture stays smooth at less than half its size.
  bool mipmaps = false;

  bool operator==(const Sampling&) const = default;
};

class Texture : public Asset {
 public:
  static constexpr std::string_view kKind = "texture";
  static std::shared_ptr<Texture> Load(const Value& stored, AssetSource& assets);

  explicit Texture(Bitmap pixels, Sampling sampling = {});
  // From what `Bake` made.
  explicit Texture(const Value& baked);
  ~Texture() override;

  static Value Bake(const Bitmap& picture, Sampling sampling);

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

 protected:
  // Has no pixels outside the GPU.
  Texture(int width, int height, Sampling sampling);

 private:
  friend class Gpu;

  bool hasPixels() const { return !mPixels.empty() || !mPacked.empty(); }

  int mWidth = 0;
  int mHeight = 0;
  Sampling mSampling;
  // One or the other: baked pixels stay compressed, and are unpacked only on their way to the GPU.
  Bitmap mPixels;
  Bytes mPacked;
  mutable std::unique_ptr<GpuTexture> mGpu;
  // What the GPU's copy lacks.
  mutable PixelRect mStale;
};

}  // namespace jorvel
