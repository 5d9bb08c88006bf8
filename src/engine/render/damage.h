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
// values. Taken in the frame in which the list was built, while they live; it follows its textures only in that frame.
class PaintedList {
 public:
  void Take(const BatchList& list);

  size_t quadCount() const { return mQuadLooks.size(); }
  // Whether the quad paints as that one of the other list does.
  bool SameQuad(size_t quad, const PaintedList& other, size_t otherQuad) const;
  // Where the quad may paint otherwise than that one of an earlier list, which it matches but for what its texture
  // held then: the box of the part of the texture that changed since, as the quad shows it. Nothing where it matches
  // otherwise, or where the change cannot be told apart. Only in the frame in which this list was taken.
  std::optional<Rect> ChangedPart(size_t quad, const PaintedList& before, size_t beforeQuad) const;
  // Adds the boxes, in view coordinates, of the quads that are at least `leastArea` large and paint each of their
  // pixels opaquely, hiding all beneath. Only in the frame in which this list was taken.
  void AddCovers(float leastArea, std::vector<Rect>& covers) const;
  // Calls `visit` with the box of each of those quads.
  void VisitQuads(size_t first, size_t count, const ViewBoxVisitor& visit) const;

 private:
  struct Look {
    DrawState state;
    // Its texture's revision, and the texture itself, which may be asked about only while the list is new.
    uint64_t texture = 0;
    const Texture* source = nullptr;
    uint64_t mask = 0;
    Color color;
    float amount = 0;

    // Alike but perhaps for the revision of the texture.
    bool LaysOutLike(const Look& other) const;
    bool operator==(const Look& other) const { return texture == other.texture && LaysOutLike(other); }
  };

  // Byte for byte.
  bool SameCorners(size_t quad, const PaintedList& other, size_t otherQuad) const;

  std::vector<ProjectedVertex> mVertices;
  std::vector<Look> mLooks;
  // The look of each quad, by its place in `mLooks`.
  std::vector<uint32_t> mQuadLooks;
};

// What is left of `rect` where `cover` hides a part of it that leaves a rectangle.
PixelRect Uncovered(const PixelRect& rect, const PixelRect& cover);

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
  // Beyond this share of a picture, one whole repaint costs less than repainting the parts, each of which draws every
  // list again.
  static constexpr double kWholeShare = 0.6;

  void Clear() { mRects.clear(); }
  void Add(const PixelRect& rect);
  std::span<const PixelRect> rects() const { return mRects; }
  bool empty() const { return mRects.empty(); }
  int64_t area() const;

 private:
  std::vector<PixelRect> mRects;
};

}  // namespace jorvel
