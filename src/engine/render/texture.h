// Pixels that can be drawn with. A texture reaches the GPU only when it is first drawn, so everything loads and steps
// without GL.
#pragma once

#include <memory>

#include "engine/prefab/asset.h"
#include "engine/render/bitmap.h"
#include "engine/render/pixel_facts.h"

namespace jorvel {

struct GpuTexture;

struct Sampling {
  // Off shows each pixel as a square.
  bool smooth = true;
  bool repeat = false;
  // Keeps reduced copies, so that the picture stays smooth at less than half its size.
  bool mipmaps = false;
  // The last of those copies: an atlas's padding keeps its sprites apart down to it.
  static constexpr int kLastMipLevel = 2;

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

  // What is known of its pixels, as `PixelFacts` says; none of these sends anything to the GPU. See
  // `PixelFacts::revision`.
  uint64_t revision() const { return mFacts.revision(); }
  // Where a quad that samples the texture may show otherwise than it did when the texture had that revision, in texture
  // coordinates; nothing when that is not known, as for a revision that it never had.
  std::optional<Rect> ChangedSince(uint64_t revision) const;
  // Whether whatever samples the texture within `uv` reads only opaque pixels; `magnified` where it samples no mipmap.
  // False where that is not known. Looks at a picture's pixels, on the CPU, the first time that it is asked.
  bool IsOpaque(const Rect& uv, bool magnified = false) const;

 protected:
  // Has no pixels outside the GPU.
  Texture(int width, int height, Sampling sampling);

 private:
  friend class Gpu;

  bool hasPixels() const { return !mPixels.empty() || mPacked; }
  // What `Bake` packed, as the picture that it was.
  static Bitmap Unpacked(const Bytes& packed, int width, int height);

  int mWidth = 0;
  int mHeight = 0;
  Sampling mSampling;
  // One or the other: baked pixels stay compressed, and are unpacked only on their way to the GPU. Shared with a worker
  // that readies them, and never changed: a new picture replaces them.
  Bitmap mPixels;
  std::shared_ptr<const Bytes> mPacked;
  mutable PixelFacts mFacts;
  mutable std::unique_ptr<GpuTexture> mGpu;
  // What the GPU's copy lacks.
  mutable PixelRect mStale;
};

}  // namespace jorvel
