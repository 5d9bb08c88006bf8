// Where two builds of a draw list would paint differently, found without painting either. What a list paints follows
// from its quads in the order in which the GPU is given them, each with its batch's state: a pixel that no unmatched
// quad reaches is painted by the same quads in the same order in both. So the boxes of the quads that one build has
// and the other lacks hold every pixel that differs.
#pragma once

#include <array>
#include <functional>

#include "engine/render/batch.h"

namespace jorvel {

// A batch list as the GPU is given it, with what each batch reads: the revisions of its textures and its material's
// values. Taken in the frame in which the list was built, while they live; it follows its textures only in that frame.
class PaintedList {
 public:
  PaintedList() = default;
  // A copy holds the vertices itself, whatever becomes of the list that they were taken from.
  PaintedList(const PaintedList& other) { *this = other; }
  PaintedList& operator=(const PaintedList& other);
  PaintedList(PaintedList&&) noexcept = default;
  PaintedList& operator=(PaintedList&&) noexcept = default;

  // Reads the list's vertices where they lie, when they lie there in batch order as a frame of sprites' do, and copies
  // them otherwise. So the list must stay as it is while this is used: a view keeps both, and takes this again from its
  // list each time that it builds the list again.
  void Take(const BatchList& list);

  size_t quadCount() const { return mQuadLooks.size(); }
  // Whether the quad paints as that one of the other list does.
  bool SameQuad(size_t quad, const PaintedList& other, size_t otherQuad) const;
  // Where the quad may paint otherwise than that one of an earlier list, which it matches but for what its texture
  // held then: the box of the part of the texture that changed since, as the quad shows it. Nothing where it matches
  // otherwise, or where the change cannot be told apart. Only in the frame in which this list was taken.
  std::optional<Rect> ChangedPart(size_t quad, const PaintedList& before, size_t beforeQuad) const;
  // Adds the boxes, in view coordinates, of the quads that are at least `leastArea` large and paint each of their
  // pixels opaquely, hiding all beneath. `toPixels` takes view coordinates to pixels. Only in the frame in which this
  // list was taken.
  void AddCovers(float leastArea, Vector2 toPixels, std::vector<Rect>& covers) const;
  // The quad's box in view coordinates, within its clip; all of the clip for one that reaches behind the eye.
  Rect BoxOf(size_t quad) const;
  // Whether the quad writes masks, and so changes what quads drawn after it show.
  bool Masks(size_t quad) const;
  // Whether the quad may paint some pixels opaquely, and so hide what is under them; its box on the screen if so.
  std::optional<Rect> MayHide(size_t quad) const;
  // Whether the quad paints every pixel of `box`, in view coordinates, opaquely. `toPixels` takes view coordinates to
  // pixels. Only in the frame in which this list was taken.
  bool Hides(size_t quad, const Rect& box, Vector2 toPixels) const;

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

  // Those of the list, or `mCopied`.
  std::span<const ProjectedVertex> mVertices;
  std::vector<ProjectedVertex> mCopied;
  std::vector<Look> mLooks;
  // The look of each quad, by its place in `mLooks`.
  std::vector<uint32_t> mQuadLooks;
};

// What is left of `rect` outside `hole`: at most four rectangles, below it, above it and on either side of it, stored
// in `pieces`, and how many. Nothing is left where the hole holds it; all of it where they do not meet.
int CutAround(const PixelRect& rect, const PixelRect& hole, std::array<PixelRect, 4>& pieces);

// Whether cutting out of `rect` its part `hidden`, which leaves it that many pieces, costs less than repainting it
// whole, where each piece costs a pass of `passPixels` beside its own pixels.
bool WorthCutting(const PixelRect& rect, const PixelRect& hidden, int pieces, int64_t passPixels);

bool PaintAlike(const PaintedList& a, const PaintedList& b);

// The pixels of `viewport` that a box in view coordinates may reach, with a pixel to spare each way.
PixelRect PixelsOf(Vector2 min, Vector2 max, const PixelRect& viewport);
// Of an opaque quad's box, which lies between its corners, the pixels that it surely paints lie this many inside its
// edges, for their rounding to the renderer's grid.
constexpr int kRoundingMargin = 1;
// The pixels of `viewport` that lie wholly inside a box in view coordinates, less `margin` each way; but for the view's
// own edges, which leave nothing beyond (`AtTheViewsEdges`).
PixelRect PixelsInside(const Rect& box, const PixelRect& viewport, int margin = kRoundingMargin);

// Where a view's list paints otherwise than its list of the frame before: the pixels of the boxes of the quads that one
// list has and the other lacks, in either. The lists are walked side by side, and a mismatch looks a little ahead in
// both for the next pair of quads that agree. But what of a change a quad painted alike by both hides, painting each of
// those pixels opaquely after it in both, is left out: such a pixel is painted by the same quads from that one on. So a
// change wholly hidden is left out, and one partly hidden, such as rays turning behind a popup's window, is cut into
// the rectangles around what is hidden, where they cost less to repaint than all of it. A quad that writes masks is
// never left out, since it changes what shows of the quads drawn after it. Keeps its memory from one use to the next.
//
// A split, a number of quads of the earlier list, parts the quads drawn under it from those drawn over it. Find then
// tells where the split falls in the later list, and which changes lie under it: a part of the picture that none of
// them reaches is painted under the split as it was.
class ChangeFinder {
 public:
  using PixelVisitor = std::function<void(const PixelRect& pixels)>;

  // A change that is not hidden, and the number of quads of the later list that are drawn before it.
  struct Found {
    PixelRect pixels;
    size_t place = 0;
  };

  // `viewport` is the view's part of the picture, which the lists' view coordinates span. Only in the frame in which
  // `after` was taken.
  void Find(const PaintedList& before, const PaintedList& after, const PixelRect& viewport, const PixelVisitor& changed,
            std::optional<size_t> split = {});

  // Of the last Find, each change that it visited.
  std::span<const Found> found() const { return mFound; }
  // With a split: where it falls in the later list; none where a change of quads spans it, or it lies beyond the
  // earlier list.
  std::optional<size_t> splitAfter() const { return mSplitAfter; }
  // With a split: the pixels of the changes under it, those that a quad drawn over it hides too.
  std::span<const PixelRect> underSplit() const { return mUnderSplit; }

 private:
  struct Change {
    PixelRect pixels;
    // The first quad of the later list that is drawn after it.
    size_t coveredFrom = 0;
    // The number of quads of the later list drawn before it.
    size_t place = 0;
    bool underSplit = false;
  };
  struct OpaqueQuad {
    size_t quad = 0;
    Rect box;
    // The pixels that lie wholly inside its box.
    PixelRect inside;
  };

  void Add(const PaintedList& list, size_t quad, Change change, const PixelRect& viewport, const PixelVisitor& changed);
  void FindCovers(const PaintedList& after, const PixelRect& viewport);
  // Leaves in `mPieces` what the quads drawn after the change do not hide of it.
  void CutHidden(const Change& change, const PaintedList& after, const PixelRect& viewport);

  std::vector<Change> mChanges;
  std::vector<Found> mFound;
  std::optional<size_t> mSplitAfter;
  std::vector<PixelRect> mUnderSplit;
  // The quads of the later list that the earlier paints alike, in their order.
  std::vector<size_t> mAlike;
  // Of those, the ones that may hide what lies under them, and are large enough to be worth asking.
  std::vector<OpaqueQuad> mCovers;
  // What is left of the change being cut: the pieces that no cover hides, and those still to be held against them.
  std::vector<PixelRect> mPieces;
  std::vector<PixelRect> mUncut;
};

// A few rectangles that hold all that is added to them, which may overlap. Each costs a pass of its own, as many
// pixels' worth as it is given; two become one where the box around both costs no more than the two apart, and beyond
// `kMost` the two whose box adds least to what they cover become one. So a band of clouds across the sky is not
// painted as one box, nor a corner with the empty space beside it. A part where repainting costs less, such as one
// repainted from what lies under a figure, may be kept whole: what lies inside it is joined only into what does too.
class DamageRects {
 public:
  static constexpr size_t kMost = 12;
  // Beyond this share of a camera's target texture, it is drawn whole rather than in parts. The screen's picture is
  // repainted whole only where its parts cost as much (`CostAsMuchAs`).
  static constexpr double kWholeShare = 0.6;
  // What a pass of a repaint costs beside its pixels, as a share of the picture's: it gives the GPU every list again,
  // and under Mesa's software renderer each draw call of them costs its setting up.
  static constexpr double kRepaintPassShare = 1.0 / 128;

  explicit DamageRects(int64_t passPixels = 0) : mPassPixels(passPixels) {}
  // For the passes of a repaint of a picture of that size.
  static DamageRects ForRepaints(Vector2Int size);

  // Forgets the rectangles, and the part kept whole.
  void Clear() {
    mRects.clear();
    mWhole.reset();
  }
  // From now on, a rectangle inside `part` becomes one with another only where their box lies inside it too, and one
  // that reaches into it is added as its part inside and the rest.
  void KeepWhole(std::optional<PixelRect> part) { mWhole = part; }
  void Add(const PixelRect& rect);
  std::span<const PixelRect> rects() const { return mRects; }
  bool empty() const { return mRects.empty(); }
  // Of the rectangles, summed: what painting them costs.
  int64_t area() const;
  // What a pass costs, in pixels.
  int64_t passPixels() const { return mPassPixels; }
  // Whether the rectangles, each a pass of its own, cost at least as much to paint as one pass over all of `whole`.
  bool CostAsMuchAs(const PixelRect& whole) const;

 private:
  // Adds the rectangle, joined with each that costs no more to paint with it than apart.
  void Join(PixelRect rect);
  // Whether the box around both would take a rectangle out of the part kept whole.
  bool Breaks(const PixelRect& a, const PixelRect& b) const;

  int64_t mPassPixels;
  std::optional<PixelRect> mWhole;
  std::vector<PixelRect> mRects;
};

}  // namespace jorvel
