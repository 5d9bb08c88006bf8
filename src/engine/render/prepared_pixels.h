// What the GPU is given of a picture: premultiplied, turned over, and with its mipmaps, each pixel of a level the mean
// of the four below it. Mesa's software renderer makes mipmaps by drawing, and waits for all that was drawn before, 10
// to 100 ms for a large atlas. Nothing here needs GL, so that a worker can do it.
//
// A baked picture can be prepared a band of rows at a time, straight from its packed pixels, so that its first upload
// never holds it unpacked whole beside the GPU's copy: a page of 2048 x 1636 would hold 13 MB of pixels and 4 MB of
// mipmaps on their way, beside the 18 MB that the GPU keeps of it.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/bitmap.h"

namespace jorvel {

// Half the picture each way, each pixel the mean of the four that it covers (the last row or column counting twice
// where the size is odd), as GL makes a mipmap.
Bitmap Halved(const Bitmap& pixels);

// The levels of a whole picture, the picture first, and its mipmaps up to `Sampling::kLastMipLevel` when asked for.
std::vector<Bitmap> PreparedLevels(Bitmap pixels, bool mipmaps);

// Reads what `Texture::Bake` packed, a band of rows at a time from the top, holding only the band and what the rows to
// come may copy of those before.
class PackedRows {
 public:
  PackedRows(std::shared_ptr<const Bytes> packed, int width, int height);

  // The next `rows` rows, fewer at the bottom; an empty bitmap once every row has been read. Throws ValueError where
  // the packed bytes do not hold the picture.
  Bitmap Next(int rows);

 private:
  // Adds that many bytes of the picture to the window.
  void Unpack(size_t count);
  uint8_t Take();
  // A length that goes on in the bytes after it while they are 255.
  size_t LengthFrom(size_t start);

  std::shared_ptr<const Bytes> mPacked;
  int mWidth;
  int mHeight;
  int mRowsRead = 0;
  size_t mIn = 0;
  // What is left of the sequence under way: bytes to copy from the packed ones, then from those unpacked before.
  size_t mLiterals = 0;
  bool mMatchFollows = false;
  uint8_t mMatchToken = 0;
  size_t mMatch = 0;
  size_t mDistance = 0;
  // The bytes unpacked last, as far back as a copy may reach, and then those of the band being read.
  Bytes mWindow;
};

// One band of a level, as the GPU takes it: premultiplied and turned over, its first row counted from the bottom.
struct PreparedBand {
  int level = 0;
  int firstRow = 0;
  const Bitmap& pixels;
};

// Unpacks a baked picture of that size band by band, and hands `send` each band of it and of its mipmaps, which are
// together what `PreparedLevels` makes of the whole picture. Gives which squares of it are opaque, as
// `PixelFacts::OpaqueSquares`. A damaged picture is sent transparent from where the damage lies, with a warning.
std::vector<bool> PrepareInBands(std::shared_ptr<const Bytes> packed, Vector2Int size, bool mipmaps,
                                 const std::function<void(const PreparedBand&)>& send);

}  // namespace jorvel
