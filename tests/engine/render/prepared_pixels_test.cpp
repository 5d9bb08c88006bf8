#include "engine/render/prepared_pixels.h"

#include <gmock/gmock.h>

#include <random>

#include "engine/render/pixel_facts.h"
#include "engine/render/texture.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

// Noise of every alpha beside runs of one colour, so that the packed form both gives bytes as they are and copies
// those before it, from near (a copy overlapping itself) and far.
Bitmap Mixed(int width, int height) {
  Bitmap picture(width, height);
  std::mt19937 random(width * 31 + height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool noise = (x / 7 + y / 5) % 3 == 0;
      const auto value = static_cast<uint8_t>(random());
      picture.SetPixel(x, y,
                       noise ? Color32{value, static_cast<uint8_t>(x), static_cast<uint8_t>(y), value}
                             : Color32{200, 40, static_cast<uint8_t>(y % 4 * 60), 255});
    }
  }
  return picture;
}

std::shared_ptr<const Bytes> Packed(const Bitmap& picture) {
  return std::make_shared<const Bytes>(Texture::Bake(picture, {}).At("pixels").AsBinary());
}

TEST(PreparedPixels, BandsMakeTheLevelsAndSquaresOfTheWholePicture) {
  // Sizes odd and even, of one row and of a few bands, with their mipmaps and without.
  for (const Vector2Int& size : {Vector2Int(1, 1), Vector2Int(5, 3), Vector2Int(3, 1), Vector2Int(70, 131),
                                 Vector2Int(130, 200), Vector2Int(257, 64)}) {
    for (const bool mipmaps : {true, false}) {
      SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << (mipmaps ? " with mipmaps" : ""));
      const Bitmap picture = Mixed(size.x, size.y);
      const std::vector<Bitmap> expected = PreparedLevels(picture, mipmaps);
      // Put together as the GPU would: each band knows its first row from the bottom, which is the row of a level that
      // `PreparedLevels` has turned over.
      std::vector<Bitmap> made(expected.size());
      int tallest = 0;
      const std::vector<bool> opaque = PrepareInBands(Packed(picture), size, mipmaps, [&](const PreparedBand& band) {
        ASSERT_LT(static_cast<size_t>(band.level), expected.size());
        Bitmap& level = made[band.level];
        const Bitmap& want = expected[band.level];
        if (level.empty()) level = Bitmap(want.width(), want.height());
        ASSERT_LE(band.firstRow + band.pixels.height(), want.height());
        level.Paste(band.pixels, 0, band.firstRow);
        tallest = std::max(tallest, band.pixels.height());
      });
      EXPECT_EQ(made, expected);
      EXPECT_EQ(opaque, PixelFacts::OpaqueSquares(picture));
      EXPECT_LE(tallest, 64) << "rows held at once";
    }
  }
}

TEST(PreparedPixels, PackedRowsReadWhatTheWholeUnpackingReads) {
  const Bitmap picture = Mixed(97, 150);
  const Bitmap whole = Texture::Unpacked(*Packed(picture), picture.width(), picture.height());
  ASSERT_EQ(whole, picture);
  for (const int rows : {1, 7, 64, 150, 400}) {
    SCOPED_TRACE(rows);
    PackedRows reader(Packed(picture), picture.width(), picture.height());
    Bitmap read(picture.width(), picture.height());
    int top = 0;
    for (Bitmap band = reader.Next(rows); !band.empty(); band = reader.Next(rows)) {
      EXPECT_EQ(band.height(), std::min(rows, picture.height() - top));
      read.Paste(band, 0, top);
      top += band.height();
    }
    EXPECT_EQ(top, picture.height());
    EXPECT_EQ(read, picture);
  }
}

// Packed bytes cut short, or that copy from before the picture's start, are no picture: the reader says so, and the
// upload sends what it read and transparent rows after it, with a warning.
TEST(PreparedPixels, DamagedPackedPixelsAreRefused) {
  const Bitmap picture = Mixed(40, 200);
  const Bytes packed = *Packed(picture);
  Bytes cut(packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2));
  // A first sequence of one byte as it is, then a copy from 9 bytes back, where there is only one.
  const Bytes nowhere{0x10, 0x7f, 0x09, 0x00};
  for (const Bytes& damaged : {cut, nowhere}) {
    PackedRows reader(std::make_shared<const Bytes>(damaged), picture.width(), picture.height());
    EXPECT_THROW(while (!reader.Next(64).empty()){}, ValueError);
  }

  ExpectLoggedWarning("A baked texture of 40 x 200 is damaged");
  std::vector<Bitmap> bands;
  PrepareInBands(std::make_shared<const Bytes>(cut), {picture.width(), picture.height()}, false,
                 [&](const PreparedBand& band) { bands.push_back(band.pixels); });
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_NE(bands.front(), Bitmap(40, 64)) << "the first band was read";
  EXPECT_EQ(bands.back(), Bitmap(40, 8)) << "the last is transparent";
}

}  // namespace
}  // namespace jorvel
