// Keeps the last picture of the screen in a texture of its own, and brings it up to date by repainting only what
// changed. Each paint builds the screen's draw lists and compares them with the last ones run by run; the boxes of
// the runs that were added, removed or changed are repainted, scissored, with all that lies under and over them. A
// change of size, of the cameras' places, clears or effects repaints everything. An image effect spreads what it is
// given, and so what changes under it is repainted that much wider; the pictures that the effects read are kept from
// one paint to the next, so that the rest of them holds what they read last. What changes under an opaque quad of a
// view above, such as a popup's window, is not repainted. When nothing changed, nothing is painted.
//
// A part of the screen that changes again and again, such as a partner's idle, is mostly what lies under its changes:
// the scenery and the map. The painter keeps what lies there under the lowest quad that changes, an underlay, and
// repaints such a part from it, painting only the quads from that one up. It keeps the underlay from one paint to the
// next, and paints anew into it what changes there under that quad, such as a boat passing behind the figure.
#pragma once

#include "engine/render/render_system.h"

namespace jorvel {

class ScreenPainter {
 public:
  ScreenPainter();
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // Brings the picture up to date at that size, letterboxed. False when nothing in it changed. A paint that GL refuses
  // part-way throws, and leaves the next one to repaint everything.
  bool Paint(Vector2Int size);
  // The next paint repaints everything.
  void Forget() { mForgotten = true; }

  // Null before the first paint.
  const RenderTexture* picture() const { return mPicture.get(); }
  // What the last paint repainted, in the picture's pixels from its lower left.
  std::span<const PixelRect> repainted() const { return mRepainted.rects(); }
  // Of those, how many were repainted from an underlay.
  int underlaid() const { return mUnderlaid; }
  // Whether the last paint made an underlay anew, rather than keeping the last one up to date.
  bool madeUnderlay() const { return mMadeUnderlay; }
  // Lays this translucent colour over those rectangles in `target`, or the window where null, which has the picture's
  // size.
  void TintRepainted(const Texture* target) const;
  static constexpr Color kTint{1, 0, 1, 0.35f};

 private:
  bool PaintChanges(Vector2Int size);
  // Adds to the repainted rectangles where `after` paints otherwise than `before`; false when all must be repainted.
  bool FindDamage(const ScreenFrame& before, const ScreenFrame& after);
  // Adds to `mCovers` the pixels that the view paints opaquely.
  void AddCovers(const ScreenFrame::View& view);
  // Cuts out of `mPieces` what the cover hides of them, where the pieces left cost less to repaint.
  void CutCovered(const PixelRect& cover);
  // Makes the underlay for a repaint of `rect`, where it is worth it and can be had; whether there is one for it.
  bool ReadyUnderlay(const ScreenFrame& frame, const PixelRect& rect);
  // Paints anew into the underlay what changed in it, under its quad, since the frame before.
  void RepairUnderlay(const ScreenFrame& frame);

  // What the picture holds within `rect` under `top` in the last frame's painting. Its own picture spans the picture's
  // pixels from their lower left to the far corner of `rect`, so that each quad is painted at the same place, to the
  // same pixels.
  struct Underlay {
    std::unique_ptr<RenderTexture> picture;
    PixelRect rect;
    PaintPlace top;
    bool holds = false;
  };
  // A change that was repainted, and its place in the painting.
  struct PlacedChange {
    PixelRect pixels;
    PaintPlace place;
  };

  ScreenFrame mFrames[2];
  int mLast = 0;
  std::unique_ptr<RenderTexture> mPicture;
  EffectSources mEffectSources;
  ChangeFinder mChanges;
  DamageRects mRepainted;
  // What the views above the one being compared hide, in pixels, and one view's in view coordinates.
  std::vector<PixelRect> mCovers;
  std::vector<Rect> mViewCovers;
  // What is left of a change being cut by the covers.
  std::vector<PixelRect> mPieces;
  bool mForgotten = true;
  Underlay mUnderlay;
  std::vector<PlacedChange> mPlacedChanges;
  // What changed in the underlay's part under its quad, in the last frame compared.
  DamageRects mUnderlayRepairs;
  // The last part large enough for an underlay that a paint without one repainted: one is made for a part that was
  // repainted before, however many paints of small parts came between, such as the clouds' between the partner's.
  PixelRect mLastLarge;
  // Of the rectangles that the paint repaints, those inside the underlay.
  std::vector<PixelRect> mUnderlaidRects;
  int mUnderlaid = 0;
  bool mMadeUnderlay = false;
};

}  // namespace jorvel
