#include "engine/render/texture.h"

#include <lz4hc.h>

#include "engine/base/log.h"
#include "engine/render/gl/gpu.h"

namespace jorvel {

std::shared_ptr<Texture> Texture::Load(const Value& stored, AssetSource&) { return std::make_shared<Texture>(stored); }
REGISTER_ASSET(Texture);

Texture::Texture(Bitmap pixels, Sampling sampling) : mSampling(sampling) { SetPixels(std::move(pixels)); }

Texture::Texture(int width, int height, Sampling sampling) : mWidth(width), mHeight(height), mSampling(sampling) {}

Texture::Texture(const Value& baked)
    : mWidth(baked.At("width").AsInt()),
      mHeight(baked.At("height").AsInt()),
      mSampling{baked.At("smooth").AsBool(), baked.At("repeat").AsBool(), baked.At("mipmaps").AsBool()},
      mPacked(baked.At("pixels").AsBinary()) {
  if (mWidth < 1 || mHeight < 1 || mWidth > Bitmap::kMaxSide || mHeight > Bitmap::kMaxSide) {
    baked.Fail("the texture's size is out of range");
  }
}

Texture::~Texture() = default;

Value Texture::Bake(const Bitmap& picture, Sampling sampling) {
  if (picture.empty() || picture.format() != PixelFormat::Rgba) {
    throw std::invalid_argument("only a colour picture can be baked");
  }
  const std::string_view raw = AsText(picture.bytes());
  Bytes packed(LZ4_compressBound(static_cast<int>(raw.size())));
  packed.resize(LZ4_compress_HC(raw.data(), reinterpret_cast<char*>(packed.data()), static_cast<int>(raw.size()),
                                static_cast<int>(packed.size()), LZ4HC_CLEVEL_MIN));
  return Value::Map{{"width", picture.width()},  {"height", picture.height()},  {"smooth", sampling.smooth},
                    {"repeat", sampling.repeat}, {"mipmaps", sampling.mipmaps}, {"pixels", std::move(packed)}};
}

Rect Texture::UvRect(const PixelRect& pixels) const {
  const Vector2 whole = glm::max(size(), Vector2(1));
  return {pixels.x / whole.x, (mHeight - pixels.y - pixels.height) / whole.y, pixels.width / whole.x,
          pixels.height / whole.y};
}

Bitmap Texture::ReadPixels() const {
  if (mPacked.empty()) return mPixels;
  Bitmap pixels(mWidth, mHeight);
  const int size = static_cast<int>(pixels.bytes().size());
  if (LZ4_decompress_safe(AsText(mPacked).data(), reinterpret_cast<char*>(pixels.Row(0)),
                          static_cast<int>(mPacked.size()), size) != size) {
    Log::Warning("A baked texture of {} x {} is damaged", mWidth, mHeight);
    return Bitmap(mWidth, mHeight);
  }
  return pixels;
}

void Texture::SetPixels(Bitmap pixels) {
  mPixels = std::move(pixels);
  mPacked = Bytes();
  mWidth = mPixels.width();
  mHeight = mPixels.height();
  mGpu.reset();
}

void Texture::Update(const Bitmap& part, int x, int y) {
  if (mPixels.empty()) SetPixels(ReadPixels());
  mPixels.Paste(part, x, y);
  mStale = mStale.Union(mPixels.area().Intersection({x, y, part.width(), part.height()}));
}

}  // namespace jorvel
