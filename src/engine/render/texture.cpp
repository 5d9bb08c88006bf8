/*
 * Holds a picture's pixels in main memory, plain or packed with LZ4, beside facts about them and
 * the area that the GPU's copy lacks. Replacing the picture drops the GPU objects and resets the
 * facts, while updating a part records the changed area in both. Questions about change and
 * opacity are answered from those facts, which are filled in from the pixels when first needed.
 * The facts and GPU state are mutable because const methods alter them.
 */
#include "engine/render/texture.h"

#include <lz4hc.h>

#include "engine/async/workers.h"
#include "engine/base/log.h"

namespace jorvel {

std::shared_ptr<Texture> Texture::Load(const Value& stored, AssetSource&) { return std::make_shared<Texture>(stored); }
REGISTER_ASSET(Texture);

Texture::Texture(Bitmap pixels, Sampling sampling) : mSampling(sampling) { SetPixels(std::move(pixels)); }

Texture::Texture(int width, int height, Sampling sampling) : mWidth(width), mHeight(height), mSampling(sampling) {
  mFacts.NoneOpaque();
}

Texture::Texture(const Value& baked)
    : mWidth(baked.At("width").AsInt()),
      mHeight(baked.At("height").AsInt()),
      mSampling{baked.At("smooth").AsBool(), baked.At("repeat").AsBool(), baked.At("mipmaps").AsBool()},
      mPacked(std::make_shared<const Bytes>(baked.At("pixels").AsBinary())) {
  // Checked before anything is unpacked, because the size alone decides how much Unpacked
  // allocates.
  if (mWidth < 1 || mHeight < 1 || mWidth > Bitmap::kMaxSide || mHeight > Bitmap::kMaxSide) {
    baked.Fail("the texture's size is out of range");
  }
}

Texture::~Texture() { LetGoOfPixels(); }

void Texture::LetGoOfPixels() {
  // The exchange leaves the member empty, so the plain resets below free only what was too small
  // for a worker.
  if (mPixels.bytes().size() >= kLargeBlockBytes) LetGoOnWorker(std::exchange(mPixels, {}));
  if (mPacked && mPacked->size() >= kLargeBlockBytes) LetGoOnWorker(std::exchange(mPacked, {}));
  mPixels = {};
  mPacked.reset();
}

Value Texture::Bake(const Bitmap& picture, Sampling sampling) {
  // No pixel format is stored with the baked value, and Unpacked makes its bitmap from width and
  // height alone, so just one format can be accepted.
  if (picture.empty() || picture.format() != PixelFormat::Rgba) {
    throw std::invalid_argument("only a colour picture can be baked");
  }
  const std::string_view raw = AsText(picture.bytes());
  Bytes packed(LZ4_compressBound(static_cast<int>(raw.size())));
  // The buffer starts at LZ4's worst-case size, so the output fits; it is then cut to the length
  // actually written.
  packed.resize(LZ4_compress_HC(raw.data(), reinterpret_cast<char*>(packed.data()), static_cast<int>(raw.size()),
                                static_cast<int>(packed.size()), LZ4HC_CLEVEL_MIN));
  return Value::Map{{"width", picture.width()},  {"height", picture.height()},  {"smooth", sampling.smooth},
                    {"repeat", sampling.repeat}, {"mipmaps", sampling.mipmaps}, {"pixels", std::move(packed)}};
}

void Texture::TakeGpuObjects(GpuTextureHandle objects) const {
  mGpu = std::move(objects);
  // The new objects hold the whole picture, so nothing is left to send.
  mStale = {};
}

void Texture::LearnSquares(const Bitmap& pixels) const {
  if (!mFacts.knowsSquares()) mFacts.FindOpaque(pixels, pixels.area());
}

void Texture::LearnSquares(std::vector<bool> opaque) const {
  if (!mFacts.knowsSquares()) mFacts.TakeSquares(std::move(opaque), mWidth);
}

Rect Texture::UvRect(const PixelRect& pixels) const {
  const Vector2 whole = glm::max(size(), Vector2(1));
  // Turns the rows over: the top 16 rows of a texture 64 high start at (64 - 0 - 16) / 64 = 0.75.
  return {pixels.x / whole.x, (mHeight - pixels.y - pixels.height) / whole.y, pixels.width / whole.x,
          pixels.height / whole.y};
}

Bitmap Texture::ReadPixels() const { return mPacked ? Unpacked(*mPacked, mWidth, mHeight) : mPixels; }

Bitmap Texture::Unpacked(const Bytes& packed, int width, int height) {
  Bitmap pixels(width, height);
  const int size = static_cast<int>(pixels.bytes().size());
  // LZ4 returns the number of bytes written, or a negative number on bad input. Anything but the
  // full size gives up the partly written bitmap for a new one of the same size.
  if (LZ4_decompress_safe(AsText(packed).data(), reinterpret_cast<char*>(pixels.Row(0)),
                          static_cast<int>(packed.size()), size) != size) {
    Log::Warning("A baked texture of {} x {} is damaged", width, height);
    return Bitmap(width, height);
  }
  return pixels;
}

void Texture::SetPixels(Bitmap pixels) {
  LetGoOfPixels();
  mPixels = std::move(pixels);
  mWidth = mPixels.width();
  mHeight = mPixels.height();
  mGpu.reset();
  mFacts.Replaced();
}

void Texture::Update(const Bitmap& part, int x, int y) {
  // Pasting needs plain pixels. A packed picture is unpacked for good here, which also drops its
  // GPU objects.
  if (mPixels.empty()) SetPixels(ReadPixels());
  mPixels.Paste(part, x, y);
  // Clipped to the picture: a part 10 wide pasted at x = -4 changes only columns 0 to 6.
  const PixelRect changed = mPixels.area().Intersection({x, y, part.width(), part.height()});
  mStale = mStale.Union(changed);
  if (changed.empty()) return;
  // When the squares are not known yet, the work is left to IsOpaque, which looks at the whole
  // picture.
  if (mFacts.knowsSquares()) mFacts.FindOpaque(mPixels, changed);
  // The facts count rows from the lower left, unlike the pixels.
  mFacts.Changed({changed.x, mHeight - changed.y - changed.height, changed.width, changed.height});
}

std::optional<Rect> Texture::ChangedSince(uint64_t revision) const {
  if (revision == mFacts.revision()) return Rect();
  // A repeated picture shows a change in every repetition, which one rectangle within 0 to 1
  // cannot tell.
  if (mSampling.repeat) return std::nullopt;
  const std::optional<PixelRect> area = mFacts.ChangedSince(revision);
  if (!area) return std::nullopt;
  if (area->empty()) return Rect();
  // Filtering reads a texel beyond, and a mipmap's texel holds several of the picture's.
  const int spread = mSampling.mipmaps ? (1 << Sampling::kLastMipLevel) + 1 : 1;
  // With mipmaps the spread is 4 + 1 = 5, so a change 4 wide at x = 10 widens to 14 from x = 5,
  // before clipping.
  const PixelRect read =
      PixelRect{area->x - spread, area->y - spread, area->width + 2 * spread, area->height + 2 * spread}.Intersection(
          {0, 0, mWidth, mHeight});
  return Rect(read.x / size().x, read.y / size().y, read.width / size().x, read.height / size().y);
}

bool Texture::IsOpaque(const Rect& uv, bool noMipmap) const {
  if (mSampling.repeat) return false;
  if (!mFacts.knowsSquares()) {
    if (!mPixels.empty()) {
      mFacts.FindOpaque(mPixels, mPixels.area());
    } else if (mPacked) {
      // The qualified call bypasses overrides, so this unpacks mPacked itself. The copy serves
      // only this search; the texture stays packed.
      Bitmap pixels = Texture::ReadPixels();
      mFacts.FindOpaque(pixels, pixels.area());
      if (pixels.bytes().size() >= kLargeBlockBytes) LetGoOnWorker(std::move(pixels));
    } else {
      mFacts.NoneOpaque();
    }
  }
  // Filtering reads a pixel beyond, and a mipmap's pixel holds several of the picture's.
  const int spread = mSampling.mipmaps && !noMipmap ? (1 << Sampling::kLastMipLevel) + 1 : 1;
  constexpr int kBlock = PixelFacts::kOpaqueBlock;
  // From the top left, as the squares are. Beyond its edges, sampling reads the edges.
  const int left = std::max(static_cast<int>(std::floor(uv.x * mWidth)) - spread, 0);
  // Rounded outwards, so that a pixel which `uv` covers only in part is counted.
  const int right = std::min(static_cast<int>(std::ceil(uv.max().x * mWidth)) + spread, mWidth);
  const int top = std::max(static_cast<int>(std::floor((1 - uv.max().y) * mHeight)) - spread, 0);
  const int bottom = std::min(static_cast<int>(std::ceil((1 - uv.y) * mHeight)) + spread, mHeight);
  // Nothing of the picture is left to judge, which counts as not opaque.
  if (left >= right || top >= bottom) return false;
  // `right` and `bottom` lie one past the last pixel. Without the -1, an area ending exactly at a
  // block's edge would also ask about the next block.
  return mFacts.AllOpaque(left / kBlock, top / kBlock, (right - 1) / kBlock, (bottom - 1) / kBlock);
}

}  // namespace jorvel
