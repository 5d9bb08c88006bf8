#include "engine/render/back_buffers.h"

namespace jorvel {

std::span<const PixelRect> BackBuffers::Take(int age, Vector2Int size, std::span<const PixelRect> repainted) {
  if (size != mSize) {
    mSize = size;
    mRecent.clear();
    mPresentsAtSize = 0;
  }
  mRecent.emplace_front(repainted.begin(), repainted.end());
  if (mRecent.size() > kOldest) mRecent.pop_back();
  ++mPresentsAtSize;

  mCopied.Clear();
  // A buffer of age N holds the picture of N presents ago, and lacks what this one and the N - 1 before it repainted.
  if (age <= 0 || age > static_cast<int>(mRecent.size()) || mPresentsAtSize <= kWholeAfterResize) {
    mCopied.Add({0, 0, size.x, size.y});
    return mCopied.rects();
  }
  for (auto present = mRecent.begin(); present != mRecent.begin() + age; ++present) {
    for (const PixelRect& rect : *present) mCopied.Add(rect);
  }
  return mCopied.rects();
}

}  // namespace jorvel
