// What the GPU does to draw a list into a part of its target, decided before any of it is done: which quads it is given
// and which it leaves out, which runs of them it draws and how, and whether it clears first. Needs no GL: the GPU only
// carries a plan out, and a plan can be tried without a context.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/projected_quads.h"

namespace jorvel {

// The quads of a list from `first` up to `end`, counted through all its batches.
struct QuadRange {
  size_t first = 0;
  size_t end = std::numeric_limits<size_t>::max();
};

// What a draw gave the GPU: the quads of its list that it drew, those it left out because a quad drawn later hides
// them, the batches that it drew without blending, since every quad of them is opaque, the quads whose picture it
// sampled from its mipmaps, and whether it cleared the stencil for masks.
struct DrawCounts {
  size_t drawnQuads = 0;
  size_t hiddenQuads = 0;
  size_t unblendedBatches = 0;
  size_t mipmappedQuads = 0;
  bool clearedStencil = false;
  // Whether the view was cleared first, which is left out where the quads drawn paint over all the limit.
  bool cleared = false;
  // The calls that drew quads.
  size_t draws = 0;
};

// Whether a batch in that state writes the stencil, or is drawn through what it holds.
bool HeedsStencil(const DrawState& state);

// Asked by a plan before it first asks whether a texture's pixels are opaque, once a batch. The GPU sends the texture
// then, which finds its opaque squares from what it sends; a texture that it was not asked about is not sent, and
// keeps its revision. Without a GPU, the texture looks at its own pixels.
class PixelAsking {
 public:
  virtual ~PixelAsking() = default;
  virtual void BeforeAsking(const Texture& texture) = 0;
};

// Reused from draw to draw, so that a steady draw asks for no memory.
class DrawPlan {
 public:
  // What is asked of a draw: the list, the view's pixels in the target, the part of the target that may change, the
  // target itself (a batch that samples it is not drawn), the quads drawn, counted through all the list's batches (the
  // others are left out as if hidden, and hide nothing), and whether the view is to be cleared first.
  struct Asked {
    const BatchList& list;
    PixelRect viewport;
    std::optional<PixelRect> limit;
    const Texture* target = nullptr;
    QuadRange range;
    bool clear = false;
  };

  // Of a batch, quads that are drawn at once: where they begin among the vertices sent and how many there are,
  // whether they are blended, and whether a picture with mipmaps is sampled from them rather than from itself.
  struct Run {
    uint32_t batch = 0;
    uint32_t firstQuad = 0;
    uint32_t quads = 0;
    bool blended = true;
    bool mipmaps = false;
  };

  void Make(const Asked& asked, PixelAsking& asking);
  // Every quad of the list, blended, in a draw a batch, each picture sampled as it is made to be: what a plan leaves
  // out or draws otherwise shows as this does.
  void MakeWhole(const BatchList& list);

  // The vertices to send, each batch's quads that are drawn one batch after another: the list's own where they lie so
  // and none is left out. Only while the list lives, unchanged.
  std::span<const ProjectedVertex> vertices() const { return mSent; }
  // In the order drawn.
  std::span<const Run> runs() const { return mRuns; }
  // Whether the view is cleared first: where asked, but for a limit that the quads drawn paint opaquely to its last
  // pixel.
  bool clears() const { return mCounts.cleared; }
  // Whether the stencil is cleared first, for the masks that the quads drawn write or are drawn through.
  bool clearsStencil() const { return mCounts.clearedStencil; }
  const DrawCounts& counts() const { return mCounts; }

 private:
  // Of each batch, where its quads begin among those sent, how many there are, and whether they are all opaque.
  struct DrawnBatch {
    uint32_t firstQuad = 0;
    uint32_t quads = 0;
    bool opaque = false;
  };
  // Of a batch whose picture has mipmaps, drawn from `batchFirst` to `end`: the quads from `first` on that are drawn at
  // once, and whether they are sampled from the picture itself.
  struct SampledRun {
    uint32_t end;
    bool wholeOnly;
  };

  // Notes which quads are left out, and whether those left paint every pixel of the limit opaquely; true when some are
  // left out, and those left are then in `mVertices`.
  bool LeaveOutHidden(const Asked& asked, PixelAsking& asking, std::span<const ProjectedVertex> vertices,
                      const std::optional<BatchList::Box>& limit);
  SampledRun RunFrom(uint32_t batchFirst, uint32_t first, uint32_t end) const;

  std::span<const ProjectedVertex> mSent;
  std::vector<ProjectedVertex> mVertices;
  std::vector<DrawnBatch> mDrawn;
  std::vector<bool> mHidden;
  // What the opaque quads that are too small to be covers hide together.
  CoverMask mCoverMask;
  // Of each quad sent, whether a picture with mipmaps may be sampled from itself rather than from them, and the pixels
  // that the quad's box covers.
  std::vector<bool> mWholeOnly;
  std::vector<float> mQuadPixels;
  // Whether the quads left paint every pixel of the limit opaquely.
  bool mLimitHidden = false;
  std::vector<Run> mRuns;
  DrawCounts mCounts;
};

}  // namespace jorvel
