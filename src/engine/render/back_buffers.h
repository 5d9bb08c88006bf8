// What a window's back buffer lacks of the picture to be shown. A swap may hand back a buffer that holds the picture of
// one, two or more presents ago, or nothing known; only the parts repainted since the frame it holds need be copied
// into it, which spares the copy of the whole picture in each present.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "engine/render/damage.h"

namespace jorvel {

class BackBuffers {
 public:
  // Beyond this age a buffer is taken as unknown, and gets the whole picture.
  static constexpr int kOldest = 4;
  // The first swap at a new size may give back a buffer made anew, whatever it is said to keep; so the presents up to
  // and after it get the whole picture.
  static constexpr int kWholeAfterResize = 2;

  // What must be copied into a back buffer of `age` presents (0: unknown) for it to show a picture of `size` in which
  // `repainted` changed since the last present, and remembers that for the presents to come.
  std::span<const PixelRect> Take(int age, Vector2Int size, std::span<const PixelRect> repainted);

 private:
  Vector2Int mSize;
  int mPresentsAtSize = 0;
  // What each of the last presents repainted, the latest first.
  std::deque<std::vector<PixelRect>> mRecent;
  DamageRects mCopied;
};

}  // namespace jorvel
