// What is known of a texture's pixels without looking at them again: a revision that changes with them, where their
// last few changes fell, and which of their squares are opaque. The painter compares pictures by these and the GPU
// leaves out what opaque quads hide. Needs no GL: the texture owns them, whoever changes its pixels, on the CPU or by
// drawing into it, tells them, and they outlive any context.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/bitmap.h"

namespace jorvel {

class PixelFacts {
 public:
  // For each square of this many pixels each way, from the top left and row by row, whether all of them are opaque.
  // As fine as the cells that an atlas places its sprites on, so that a square holds no pixels of a neighbour, and so
  // that the edge of a sliced window, whose rounded corner is clear a few pixels from what the edge shows, is told
  // opaque. A bit for 16 pixels: 12 KB for a page of 1416 x 1060.
  static constexpr int kOpaqueBlock = 4;
  // How many changes are kept, to tell where the pixels changed between two frames: a camera that repaints six parts of
  // its texture clears and draws each.
  static constexpr size_t kKeptChanges = 32;

  // With a revision of its own, and nothing known of its squares.
  PixelFacts();

  // Changes whenever the pixels do, and is never the same for two textures: what is drawn with the same revision
  // looks the same.
  uint64_t revision() const {
    mTold = true;
    return mRevision;
  }
  // The pixels, from the lower left, that may differ from those of an earlier revision: empty where none do; none where
  // that is not known, as for a revision that these pixels never had, or one of long ago.
  std::optional<PixelRect> ChangedSince(uint64_t revision) const;
  // The pixels changed, but only inside `area`, from the lower left. Changes made before anybody asked for the revision
  // since the last are kept as one.
  void Changed(const PixelRect& area);
  // The pixels were replaced, by a new picture or by the loss of the context that held them: nothing earlier is like
  // them. Whatever was known of their squares is forgotten too.
  void Replaced();

  // Whether the squares have been looked at since the pixels were replaced.
  bool knowsSquares() const { return mKnowsSquares; }
  // Notes which squares of `area`, from the top left, of a picture of those pixels are opaque all over: all of them
  // where none was looked at yet. Only a colour picture has opaque squares.
  void FindOpaque(const Bitmap& pixels, const PixelRect& area);
  // Takes the squares that `OpaqueSquares` found of the whole picture, elsewhere.
  void TakeSquares(std::vector<bool> opaque, int width);
  // None is opaque, as for pixels that live only on the GPU.
  void NoneOpaque() { TakeSquares({}, 0); }
  // Whether the squares from `firstColumn` to `lastColumn` and `firstRow` to `lastRow`, from the top left, are all
  // opaque. False where they have not been looked at.
  bool AllOpaque(int firstColumn, int firstRow, int lastColumn, int lastRow) const;

  // The squares of a whole colour picture, as `FindOpaque` finds them. Touches nothing else, so that a worker can call
  // it.
  static std::vector<bool> OpaqueSquares(const Bitmap& pixels);

 private:
  struct Change {
    // The revision that it followed.
    uint64_t from = 0;
    PixelRect area;
  };

  uint64_t mRevision;
  // Whether the revision was asked for since it was given.
  mutable bool mTold = false;
  // The latest last.
  std::deque<Change> mChanges;
  bool mKnowsSquares = false;
  int mColumns = 0;
  std::vector<bool> mOpaque;
  // What `AllOpaque` found of the larger parts that it was asked about, by their squares, while `mOpaque` stays as it
  // is: each frame asks about the same quads, and a background's part is tens of thousands of squares.
  mutable std::unordered_map<uint64_t, bool> mOpaqueParts;
};

}  // namespace jorvel
