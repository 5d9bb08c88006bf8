#include "engine/render/prepared_pixels.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/render/pixel_facts.h"
#include "engine/render/texture.h"

namespace jorvel {
namespace {

constexpr int kChannels = 4;
// Rows of a band: a whole number of the squares whose opacity is known, and of the rows that the last mipmap halves.
constexpr int kBandRows = 64;
static_assert(kBandRows % PixelFacts::kOpaqueBlock == 0 && kBandRows % (1 << Sampling::kLastMipLevel) == 0);

// How far back a copy of the packed format may reach, and the shortest that it copies.
constexpr size_t kFarthestCopy = 65535;
constexpr size_t kShortestCopy = 4;
constexpr uint8_t kLengthGoesOn = 15;

// One pixel of the half row, each channel the mean of the four pixels that it covers, as `Halved` makes it.
void HalveRows(const uint8_t* top, const uint8_t* bottom, int width, uint8_t* out) {
  const int halfWidth = std::max(width / 2, 1);
  for (int x = 0; x < halfWidth; ++x) {
    const int left = std::min(2 * x, width - 1) * kChannels;
    const int right = std::min(2 * x + 1, width - 1) * kChannels;
    for (int c = 0; c < kChannels; ++c) {
      *out++ = static_cast<uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
    }
  }
}

// The rows of one level, from the top, which it sends a band at a time and halves into the next level. In a level of
// odd height `Halved` leaves out the top row, the last from the bottom, and pairs the rest from there.
class LevelBands {
 public:
  LevelBands(int level, Vector2Int size, const std::function<void(const PreparedBand&)>& send)
      : mLevel(level), mSize(size), mSend(send) {}

  void HalveInto(LevelBands& next) {
    mNext = &next;
    mPending.resize(static_cast<size_t>(mSize.x) * kChannels);
    mHalf.resize(static_cast<size_t>(next.mSize.x) * kChannels);
  }

  Vector2Int size() const { return mSize; }

  void Add(const uint8_t* row) {
    if (mBand.empty()) mBand = Bitmap(mSize.x, std::min(kBandRows, mSize.y - mBandTop));
    std::memcpy(mBand.Row(mInBand), row, static_cast<size_t>(mSize.x) * kChannels);
    if (++mInBand == mBand.height()) Flush();
    if (mNext) PassOn(row);
  }

 private:
  void Flush() {
    mBand.FlipVertically();
    mSend({.level = mLevel, .firstRow = mSize.y - mBandTop - mBand.height(), .pixels = mBand});
    mBandTop += mBand.height();
    mInBand = 0;
    mBand = Bitmap();
  }

  void PassOn(const uint8_t* row) {
    const int index = mRowsSeen++;
    if (mSize.y == 1) {
      HalveRows(row, row, mSize.x, mHalf.data());
      return mNext->Add(mHalf.data());
    }
    const int skipped = mSize.y - 2 * mNext->mSize.y;
    if (index < skipped) return;
    if ((index - skipped) % 2 == 0) {
      std::memcpy(mPending.data(), row, mPending.size());
      return;
    }
    HalveRows(mPending.data(), row, mSize.x, mHalf.data());
    mNext->Add(mHalf.data());
  }

  int mLevel;
  Vector2Int mSize;
  const std::function<void(const PreparedBand&)>& mSend;
  LevelBands* mNext = nullptr;
  Bitmap mBand;
  // From the top: the band's first row, and the rows of it filled.
  int mBandTop = 0;
  int mInBand = 0;
  int mRowsSeen = 0;
  Bytes mPending;
  Bytes mHalf;
};

}  // namespace

Bitmap Halved(const Bitmap& pixels) {
  Bitmap half(std::max(pixels.width() / 2, 1), std::max(pixels.height() / 2, 1), pixels.format());
  const int channels = pixels.channels();
  for (int y = 0; y < half.height(); ++y) {
    const uint8_t* top = pixels.Row(std::min(2 * y, pixels.height() - 1));
    const uint8_t* bottom = pixels.Row(std::min(2 * y + 1, pixels.height() - 1));
    uint8_t* out = half.Row(y);
    for (int x = 0; x < half.width(); ++x) {
      const int left = std::min(2 * x, pixels.width() - 1) * channels;
      const int right = std::min(2 * x + 1, pixels.width() - 1) * channels;
      for (int c = 0; c < channels; ++c) {
        *out++ = static_cast<uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
      }
    }
  }
  return half;
}

std::vector<Bitmap> PreparedLevels(Bitmap pixels, bool mipmaps) {
  pixels.Premultiply();
  pixels.FlipVertically();
  std::vector<Bitmap> levels;
  levels.push_back(std::move(pixels));
  for (int level = 1; mipmaps && level <= Sampling::kLastMipLevel; ++level) levels.push_back(Halved(levels.back()));
  return levels;
}

PackedRows::PackedRows(std::shared_ptr<const Bytes> packed, int width, int height)
    : mPacked(std::move(packed)), mWidth(width), mHeight(height) {}

uint8_t PackedRows::Take() {
  if (mIn >= mPacked->size()) throw ValueError("the packed pixels are cut short");
  return (*mPacked)[mIn++];
}

size_t PackedRows::LengthFrom(size_t start) {
  size_t length = start;
  if (start != kLengthGoesOn) return length;
  for (uint8_t more = 255; more == 255;) {
    more = Take();
    length += more;
  }
  return length;
}

// The packed format is a run of sequences: a token whose halves are the lengths of some bytes given as they are and of
// a copy of bytes unpacked before, each length going on in bytes of its own when it is 15 or more; the given bytes;
// and, but in the last sequence, how far back the copy begins, in two bytes, the lower first.
void PackedRows::Unpack(size_t count) {
  const Bytes& packed = *mPacked;
  while (count > 0) {
    if (mLiterals > 0) {
      const size_t taken = std::min(mLiterals, count);
      if (packed.size() - mIn < taken) throw ValueError("the packed pixels are cut short");
      mWindow.insert(mWindow.end(), packed.begin() + static_cast<ptrdiff_t>(mIn),
                     packed.begin() + static_cast<ptrdiff_t>(mIn + taken));
      mIn += taken;
      mLiterals -= taken;
      count -= taken;
    } else if (mMatch > 0) {
      const size_t copied = std::min(mMatch, count);
      const size_t end = mWindow.size();
      mWindow.resize(end + copied);
      if (mDistance >= copied) {
        std::memcpy(&mWindow[end], &mWindow[end - mDistance], copied);
      } else {
        // A copy that overlaps what it makes repeats the bytes that it reaches back to.
        for (size_t i = 0; i < copied; ++i) mWindow[end + i] = mWindow[end + i - mDistance];
      }
      mMatch -= copied;
      count -= copied;
    } else if (mMatchFollows) {
      mMatchFollows = false;
      if (mIn == packed.size()) throw ValueError("the packed pixels end before the picture");
      mDistance = Take();
      mDistance |= size_t{Take()} << 8;
      if (mDistance == 0 || mDistance > mWindow.size()) throw ValueError("the packed pixels copy from nowhere");
      mMatch = LengthFrom(mMatchToken & 0xF) + kShortestCopy;
    } else {
      const uint8_t token = Take();
      mLiterals = LengthFrom(token >> 4);
      mMatchToken = token;
      mMatchFollows = true;
    }
  }
}

Bitmap PackedRows::Next(int rows) {
  rows = std::min(rows, mHeight - mRowsRead);
  if (rows <= 0) return Bitmap();
  // What a copy may still reach of the rows before, then the band.
  if (mWindow.size() > kFarthestCopy) {
    mWindow.erase(mWindow.begin(), mWindow.end() - static_cast<ptrdiff_t>(kFarthestCopy));
  }
  const size_t start = mWindow.size();
  const size_t bytes = static_cast<size_t>(rows) * mWidth * kChannels;
  mWindow.reserve(start + bytes);
  Unpack(bytes);
  mRowsRead += rows;
  return Bitmap(mWidth, rows, PixelFormat::Rgba, Bytes(mWindow.begin() + static_cast<ptrdiff_t>(start), mWindow.end()));
}

std::vector<bool> PrepareInBands(std::shared_ptr<const Bytes> packed, Vector2Int size, bool mipmaps,
                                 const std::function<void(const PreparedBand&)>& send) {
  std::vector<LevelBands> levels;
  levels.reserve(Sampling::kLastMipLevel + 1);
  levels.emplace_back(0, size, send);
  for (int level = 1; mipmaps && level <= Sampling::kLastMipLevel; ++level) {
    levels.emplace_back(level, glm::max(levels.back().size() / 2, Vector2Int(1)), send);
  }
  for (size_t level = 0; level + 1 < levels.size(); ++level) levels[level].HalveInto(levels[level + 1]);

  PackedRows rows(std::move(packed), size.x, size.y);
  std::vector<bool> opaque;
  bool damaged = false;
  for (int top = 0; top < size.y; top += kBandRows) {
    const int height = std::min(kBandRows, size.y - top);
    Bitmap band;
    try {
      if (!damaged) band = rows.Next(height);
    } catch (const ValueError&) {
      Log::Warning("A baked texture of {} x {} is damaged", size.x, size.y);
      damaged = true;
    }
    if (damaged) band = Bitmap(size.x, height);
    const std::vector<bool> squares = PixelFacts::OpaqueSquares(band);
    opaque.insert(opaque.end(), squares.begin(), squares.end());
    band.Premultiply();
    for (int y = 0; y < band.height(); ++y) levels.front().Add(band.Row(y));
  }
  return opaque;
}

}  // namespace jorvel
