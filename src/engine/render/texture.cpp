#include "engine/render/texture.h"

namespace jorvel {

Texture::Texture(Bitmap pixels, Sampling sampling) : mSampling(sampling) { SetPixels(std::move(pixels)); }

Texture::~Texture() = default;

Rect Texture::UvRect(const PixelRect& pixels) const {
  const Vector2 whole = glm::max(size(), Vector2(1));
  return {pixels.x / whole.x, (mHeight - pixels.y - pixels.height) / whole.y, pixels.width / whole.x,
          pixels.height / whole.y};
}

Bitmap Texture::ReadPixels() const { return mPixels; }

void Texture::SetPixels(Bitmap pixels) {
  mPixels = std::move(pixels);
  mWidth = mPixels.width();
  mHeight = mPixels.height();
  mStale = mPixels.area();
}

void Texture::Update(const Bitmap& part, int x, int y) {
  mPixels.Paste(part, x, y);
  mStale = mStale.Union(mPixels.area().Intersection({x, y, part.width(), part.height()}));
}

}  // namespace jorvel
