// Pixels that can be drawn with. A texture reaches the GPU only when it is first drawn, so everything loads and steps
// without GL.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/prefab/asset.h"
#include "engine/render/bitmap.h"
#include "engine/render/pixel_facts.h"

namespace jorvel {

struct GpuTexture;
// Lets go of a texture's objects, which the GPU made in its context.
struct GpuTextureRelease {
  void operator()(GpuTexture* gpu) const;
};
using GpuTextureHandle = std::unique_ptr<GpuTexture, GpuTextureRelease>;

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
  // Whether whatever samples the texture within `uv` reads only opaque pixels; `noMipmap` where it samples no mipmap
  // (`SamplesNoMipmap`). False where that is not known. Looks at a picture's pixels, on the CPU, the first time that it
  // is asked.
  bool IsOpaque(const Rect& uv, bool noMipmap = false) const;

  // What the GPU keeps of the texture and takes from it, and all that it reaches. Its objects in a context, none before
  // its first draw or once its picture is replaced; the GPU's copy is then sent whole.
  GpuTexture* gpuObjects() const { return mGpu.get(); }
  // The objects that hold the whole picture as it is now.
  void TakeGpuObjects(GpuTextureHandle objects) const;
  void DropGpuObjects() const { mGpu.reset(); }
  // What the GPU's copy lacks of the picture, which is then taken to be sent; `KeepStale` gives it back where it was
  // not.
  PixelRect TakeStale() const { return std::exchange(mStale, {}); }
  void KeepStale(const PixelRect& stale) const { mStale = stale; }
  // The pixels of `area` that the GPU's copy lacks.
  Bitmap PixelsOf(const PixelRect& area) const { return mPixels.Cropped(area); }
  PixelFormat format() const { return mPixels.format(); }
  bool hasPixels() const { return !mPixels.empty() || mPacked; }
  // The baked pixels, still packed; null for a picture that was given or changed.
  const std::shared_ptr<const Bytes>& packed() const { return mPacked; }
  // What `Bake` packed, as the picture that it was.
  static Bitmap Unpacked(const Bytes& packed, int width, int height);
  // What drawing tells the texture's facts: its pixels changed inside `area`, from the lower left; or they were lost
  // with the context that held them.
  void Drawn(const PixelRect& area) const { mFacts.Changed(area); }
  void Lost() const { mFacts.Replaced(); }
  // Which squares of the picture are opaque, found from the pixels on their way to the GPU, where none were looked at.
  void LearnSquares(const Bitmap& pixels) const;
  void LearnSquares(std::vector<bool> opaque) const;

 protected:
  // Has no pixels outside the GPU.
  Texture(int width, int height, Sampling sampling);

 private:
  // Drops the picture's pixels, a large one on a worker.
  void LetGoOfPixels();

  int mWidth = 0;
  int mHeight = 0;
  Sampling mSampling;
  // One or the other: baked pixels stay compressed, and are unpacked only on their way to the GPU. Shared with a worker
  // that readies them, and never changed: a new picture replaces them.
  Bitmap mPixels;
  std::shared_ptr<const Bytes> mPacked;
  mutable PixelFacts mFacts;
  mutable GpuTextureHandle mGpu;
  // What the GPU's copy lacks.
  mutable PixelRect mStale;
};

}  // namespace jorvel
