// Proves that painting only what changed shows what a whole repaint shows. While it is on, each frame that the driver
// steps is painted as the window paints it, by comparing the draw lists with the last frame's, and also drawn anew
// in full; the first pixel that differs fails the frame.
#pragma once

#include "engine/render/screen_painter.h"

namespace jorvel {

class RepaintCheck {
 public:
  explicit RepaintCheck(Vector2Int size) : mSize(size) {}

  // Throws DriveError, naming the frame and the rectangle of pixels that differ.
  void Check();
  void Resize(Vector2Int size) { mSize = size; }

  Vector2Int size() const { return mSize; }
  int64_t checkedFrames() const { return mCheckedFrames; }
  // Frames in which something was repainted, and the pixels repainted in all, against those of whole repaints.
  int64_t repaintedFrames() const { return mRepaintedFrames; }
  double repaintedShare() const;
  // Of the rectangles repainted, those repainted from what lies under a part that changes again and again; and how
  // often such a part was made anew.
  int64_t underlaidRects() const { return mUnderlaidRects; }
  int64_t underlaysMade() const { return mUnderlaysMade; }
  // The last frame's picture with what it repainted tinted.
  Bitmap TintedPicture() const;

 private:
  ScreenPainter mPainter;
  Vector2Int mSize;
  int64_t mCheckedFrames = 0;
  int64_t mRepaintedFrames = 0;
  int64_t mRepaintedPixels = 0;
  int64_t mUnderlaidRects = 0;
  int64_t mUnderlaysMade = 0;
};

}  // namespace jorvel
