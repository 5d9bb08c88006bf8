/*
 * Resizes a texture by blending the four source pixels around each target pixel. The source is
 * read into a bitmap, the target's rows are split into slices that workers and the calling
 * coroutine fill side by side, and a new texture is made once all have finished. The slices share
 * one object but need no lock, since the source is only read and no row belongs to two slices.
 */
#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/async/workers.h"
#include "engine/render/texture.h"
#include "game/core/util/util.h"

namespace jorvel::Util {
namespace {

// The two source pixels on either side of a target pixel, along one axis.
struct Neighbours {
  int first;
  int second;
  float fraction;
};

Neighbours NeighboursOf(int index, int sourceSize, int targetSize) {
  // With 5 source and 8 target pixels the stride is 4 / 8 = 0.5, so index 7 lies at 3.5: halfway
  // between pixels 3 and 4.
  const float place = static_cast<float>(index) * (static_cast<float>(sourceSize - 1) / static_cast<float>(targetSize));
  const int first = static_cast<int>(place);
  // On a source side of one pixel the limit makes both neighbours pixel 0.
  return {first, std::min(first + 1, sourceSize - 1), place - static_cast<float>(first)};
}

// Shared by the workers, each of which writes rows of its own.
struct Resize {
  Bitmap source;
  Bitmap target;

  void FillRows(int start, int end) {
    for (int y = start; y < end; ++y) {
      const Neighbours rows = NeighboursOf(y, source.height(), target.height());
      for (int x = 0; x < target.width(); ++x) {
        const Neighbours columns = NeighboursOf(x, source.width(), target.width());
        const Color blend = LerpUnclamped(Along(rows.first, columns), Along(rows.second, columns), rows.fraction);
        target.SetPixel(x, y, Color32::From(blend));
      }
    }
  }

  Color Along(int row, Neighbours columns) const {
    return LerpUnclamped(source.Pixel(columns.first, row).ToColor(), source.Pixel(columns.second, row).ToColor(),
                         columns.fraction);
  }
};

Task<> FillInSlices(std::shared_ptr<Resize> resize) {
  const int rows = resize->target.height();
  // The core count may be reported as 0, hence the lower limit. The upper one needs at least one
  // row, which the caller has checked.
  const int slices = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, rows);
  const int slice = rows / slices;
  std::vector<Task<>> workers;
  for (int i = 0; i < slices - 1; ++i) {
    // The copied pointer keeps both bitmaps alive for as long as a worker runs, even if nobody
    // waits for it any more.
    workers.push_back(AsTask(RunOnWorker([=] { resize->FillRows(i * slice, (i + 1) * slice); })));
  }
  // The last slice also takes the remainder: 10 rows in 4 slices give the workers rows 0 to 5, two
  // each, and leave 6 to 9 for here.
  resize->FillRows((slices - 1) * slice, rows);
  co_await WhenAll(std::move(workers));
  co_await NextFrame();
}

}  // namespace

Task<std::shared_ptr<Texture>> ResizeTexture2D(std::shared_ptr<Texture> from, Vector2Int to, CancellationToken token) {
  // This comes before the check of the sides, so a null texture comes back as null even with a bad
  // size.
  if (!from || Vector2Int(from->width(), from->height()) == to) co_return from;
  if (to.x < 1 || to.y < 1) throw std::invalid_argument("to parameter is less equal 0.");

  const auto resize = std::make_shared<Resize>(from->ReadPixels());
  resize->target = Bitmap(to.x, to.y, resize->source.format());
  co_await WithCancellation(token, FillInSlices(resize));

  Sampling sampling = from->sampling();
  sampling.mipmaps = false;
  // The target can be moved out only because the wait above covers every worker.
  co_return std::make_shared<Texture>(std::move(resize->target), sampling);
}

}  // namespace jorvel::Util
