#include "engine/render/pixel_facts.h"

#include <atomic>

namespace jorvel {
namespace {

// Revisions are told apart across all textures, and a texture may be made on any thread. The one counter of the
// process: a revision stands for pixels wherever they are, so no object narrower than the process could keep it.
uint64_t NextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Whether the pixel of that column is opaque, in a row of colour pixels.
bool OpaqueAt(const uint8_t* line, int x) { return line[x * 4 + 3] == 255; }

void FindSquares(const Bitmap& pixels, const PixelRect& area, std::vector<bool>& opaque) {
  constexpr int kBlock = PixelFacts::kOpaqueBlock;
  const int columns = (pixels.width() + kBlock - 1) / kBlock;
  const int rows = (pixels.height() + kBlock - 1) / kBlock;
  opaque.resize(static_cast<size_t>(columns) * rows);
  for (int row = area.y / kBlock; row <= (area.y + area.height - 1) / kBlock && row < rows; ++row) {
    for (int column = area.x / kBlock; column <= (area.x + area.width - 1) / kBlock && column < columns; ++column) {
      bool all = true;
      for (int y = row * kBlock; all && y < std::min((row + 1) * kBlock, pixels.height()); ++y) {
        const uint8_t* line = pixels.Row(y);
        for (int x = column * kBlock; all && x < std::min((column + 1) * kBlock, pixels.width()); ++x) {
          all = OpaqueAt(line, x);
        }
      }
      opaque[static_cast<size_t>(row) * columns + column] = all;
    }
  }
}

}  // namespace

PixelFacts::PixelFacts() : mRevision(NextRevision()) {}

std::optional<PixelRect> PixelFacts::ChangedSince(uint64_t revision) const {
  if (revision == mRevision) return PixelRect();
  PixelRect area;
  for (auto change = mChanges.rbegin(); change != mChanges.rend(); ++change) {
    area = area.Union(change->area);
    if (change->from == revision) return area;
  }
  return std::nullopt;
}

void PixelFacts::Changed(const PixelRect& area) {
  if (!mTold && !mChanges.empty()) {
    // Nobody holds the revision that the last change gave, and so nobody asks what changed since.
    mChanges.back().area = mChanges.back().area.Union(area);
  } else {
    mChanges.push_back({mRevision, area});
    if (mChanges.size() > kKeptChanges) mChanges.pop_front();
  }
  mRevision = NextRevision();
  mTold = false;
}

void PixelFacts::Replaced() {
  mChanges.clear();
  mRevision = NextRevision();
  mTold = false;
  mKnowsSquares = false;
  mColumns = 0;
  mOpaque.clear();
  mOpaqueParts.clear();
}

void PixelFacts::FindOpaque(const Bitmap& pixels, const PixelRect& area) {
  if (!mKnowsSquares) {
    mKnowsSquares = true;
    if (pixels.format() != PixelFormat::Rgba) return;
    FindSquares(pixels, pixels.area(), mOpaque);
  } else if (!mOpaque.empty()) {
    FindSquares(pixels, area, mOpaque);
  } else {
    return;
  }
  mColumns = (pixels.width() + kOpaqueBlock - 1) / kOpaqueBlock;
  mOpaqueParts.clear();
}

void PixelFacts::TakeSquares(std::vector<bool> opaque, int width) {
  mKnowsSquares = true;
  mOpaque = std::move(opaque);
  mColumns = mOpaque.empty() ? 0 : (width + kOpaqueBlock - 1) / kOpaqueBlock;
  mOpaqueParts.clear();
}

std::vector<bool> PixelFacts::OpaqueSquares(const Bitmap& pixels) {
  std::vector<bool> opaque;
  if (pixels.format() == PixelFormat::Rgba) FindSquares(pixels, pixels.area(), opaque);
  return opaque;
}

bool PixelFacts::AllOpaque(int firstColumn, int firstRow, int lastColumn, int lastRow) const {
  if (mOpaque.empty()) return false;
  const auto allOpaque = [&] {
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!mOpaque[static_cast<size_t>(row) * mColumns + column]) return false;
      }
    }
    return true;
  };
  // Fewer squares are read sooner than an answer is looked up. Enough parts for every sprite of a large atlas.
  constexpr int kLeastKeptSquares = 64;
  constexpr size_t kMostKeptParts = 4096;
  if ((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) < kLeastKeptSquares) return allOpaque();
  // A texture is at most 65,536 squares wide and high.
  const uint64_t key = uint64_t{static_cast<uint16_t>(firstRow)} << 48 |
                       uint64_t{static_cast<uint16_t>(lastRow)} << 32 |
                       uint64_t{static_cast<uint16_t>(firstColumn)} << 16 | static_cast<uint16_t>(lastColumn);
  if (const auto known = mOpaqueParts.find(key); known != mOpaqueParts.end()) return known->second;
  if (mOpaqueParts.size() >= kMostKeptParts) mOpaqueParts.clear();
  return mOpaqueParts.emplace(key, allOpaque()).first->second;
}

}  // namespace jorvel
