/*
 * Paints each frame by its changes alone, then compares the result pixel by pixel with a full
 * capture of the same size. The painter keeps its picture between calls, and the counters add up
 * over all checked frames. They are updated before the comparison, so a frame that throws is
 * counted too.
 */
#include "tools/drive/repaint_check.h"

#include <fmt/format.h>

#include "engine/render/gl/gpu.h"
#include "engine/render/render_texture.h"
#include "engine/scene/time.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

// The smallest rectangle that holds every pixel in which the two differ, from the top left; empty where none does.
PixelRect Difference(const Bitmap& a, const Bitmap& b) {
  PixelRect differing;
  // Both bitmaps must share one size and channel count, as b is read by a's measures.
  const size_t rowBytes = static_cast<size_t>(a.width()) * a.channels();
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* rowA = a.Row(y);
    const uint8_t* rowB = b.Row(y);
    if (std::equal(rowA, rowA + rowBytes, rowB)) continue;
    for (int x = 0; x < a.width(); ++x) {
      const size_t at = static_cast<size_t>(x) * a.channels();
      if (!std::equal(rowA + at, rowA + at + a.channels(), rowB + at)) differing = differing.Union({x, y, 1, 1});
    }
  }
  return differing;
}

std::string Describe(std::span<const PixelRect> rects, int height) {
  std::string text;
  for (const PixelRect& rect : rects) {
    // Turns a lower-left origin into a top-left one: at height 100, a rectangle with y 10 and
    // height 20 is reported at 70.
    text += fmt::format("{}{} x {} at ({}, {})", text.empty() ? "" : ", ", rect.width, rect.height, rect.x,
                        height - rect.y - rect.height);
  }
  return text.empty() ? "nothing" : text;
}

}  // namespace

void RepaintCheck::Check() {
  ++mCheckedFrames;
  if (mPainter.Paint(mSize)) {
    ++mRepaintedFrames;
    for (const PixelRect& rect : mPainter.repainted()) mRepaintedPixels += int64_t{rect.width} * rect.height;
    mUnderlaidRects += mPainter.underlaid();
    mUnderlaysMade += mPainter.madeUnderlay() ? 1 : 0;
  }
  // Compared even when Paint returned false, so that a change it missed still fails the frame.
  const Bitmap painted = mPainter.picture()->ReadPixels();
  const Bitmap whole = RenderSystem::Get().CaptureScreen(mSize);
  if (const PixelRect differing = Difference(painted, whole); !differing.empty()) {
    throw DriveError(fmt::format(
        "frame {}: painting what changed differs from a whole repaint in the {} x {} pixels at ({}, {}) of {} x {}; "
        "it repainted {}",
        Time::frameCount(), differing.width, differing.height, differing.x, differing.y, mSize.x, mSize.y,
        Describe(mPainter.repainted(), mSize.y)));
  }
}

double RepaintCheck::repaintedShare() const {
  // Frames that repainted nothing count here too: 25,000 pixels over 10 frames of 100 x 100 give
  // 0.25.
  const double all = static_cast<double>(mCheckedFrames) * mSize.x * mSize.y;
  return all > 0 ? static_cast<double>(mRepaintedPixels) / all : 0;
}

Bitmap RepaintCheck::TintedPicture() const {
  if (!mPainter.picture()) return RenderSystem::Get().CaptureScreen(mSize);
  // The tint goes on a copy, which leaves the painter's own picture as it was painted.
  const RenderTexture tinted(mSize.x, mSize.y);
  Gpu& gpu = Gpu::Get();
  gpu.CopyToTarget({&tinted}, *mPainter.picture());
  mPainter.TintRepainted(&tinted);
  return tinted.ReadPixels();
}

}  // namespace jorvel
