// Where two builds of a draw list would paint differently, found without painting either. What a list paints follows
// from its quads in the order in which the GPU is given them, each with its batch's state: a pixel that no unmatched
// quad reaches is painted by the same quads in the same order in both. So the boxes of the quads that one build has
// and the other lacks hold every pixel that differs.
#pragma once

#include <functional>

#include "engine/render/batch.h"

namespace jorvel {

// A box in view coordinates, which run from -1 to 1 each way.
using ViewBoxVisitor = std::function<void(Vector2 min, Vector2 max)>;

// A batch list as the GPU is given it, with what each batch reads: the revisions of its textures and its material's
// values. Taken in the frame in which the list was built, while they live; it keeps no pointer that it follows.
class PaintedList {
 public:
  void Take(const BatchList& list);

  size_t quadCount() const { return mQuadLooks.size(); }
  // Whether the quad paints as that one of the other list does.
  bool SameQuad(size_t quad, const PaintedList& other, size_t otherQuad) const;
  // Calls `visit` with the box of each of those quads.
  void VisitQuads(size_t first, size_t count, const ViewBoxVisitor& visit) const;

 private:
  struct Look {
    DrawState state;
    uint64_t texture = 0;
    uint64_t mask = 0;
    Color color;
    float amount = 0;
    bool tinted = false;

    bool operator==(const Look& other) const;
  };

  std::vector<ProjectedVertex> mVertices;
  std::vector<Look> mLooks;
  // The look of each quad, by its place in `mLooks`.
  std::vector<uint32_t> mQuadLooks;
};

// Calls `changed` with the box of each quad that is painted by one list and not the other, in either.
void FindChanges(const PaintedList& before, const PaintedList& after, const ViewBoxVisitor& changed);
bool PaintAlike(const PaintedList& a, const PaintedList& b);

// The pixels of `viewport` that a box in view coordinates may reach, with a pixel to spare each way.
PixelRect PixelsOf(Vector2 min, Vector2 max, const PixelRect& viewport);

// A few rectangles that hold all that is added to them. Where two would overlap they become one, and beyond `kMost`
// the two whose union covers least that neither did become one.
class DamageRects {
 public:
  static constexpr size_t kMost = 6;

  void Clear() { mRects.clear(); }
  void Add(const PixelRect& rect);
  std::span<const PixelRect> rects() const { return mRects; }
  bool empty() const { return mRects.empty(); }
  int64_t area() const;

 private:
  std::vector<PixelRect> mRects;
};

}  // namespace jorvel
