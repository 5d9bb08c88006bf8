/*
 * Checks Bitmap's decoding, encoding, pasting, cropping and resizing on small pictures whose
 * results can be worked out by hand.
 */
#include "engine/render/bitmap.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace jorvel {
namespace {

Bytes EncodeJpeg(const Bitmap& picture) {
  Bytes file;
  // stb hands over the file in pieces, so each is appended. The lambda captures nothing, as it
  // must to become a plain function pointer, and reaches the bytes through the context argument.
  const auto append = [](void* out, void* data, int size) {
    std::copy_n(static_cast<uint8_t*>(data), size, std::back_inserter(*static_cast<Bytes*>(out)));
  };
  stbi_write_jpg_to_func(append, &file, picture.width(), picture.height(), 4, picture.Row(0), 95);
  return file;
}

TEST(Bitmap, SurvivesPngAndReadsJpeg) {
  Bitmap picture(9, 5, Color32{200, 100, 50, 255});
  const std::optional<Bitmap> lossy = Bitmap::Decode(EncodeJpeg(picture));
  ASSERT_TRUE(lossy);
  EXPECT_EQ(lossy->area(), picture.area());
  EXPECT_NEAR(lossy->Pixel(8, 4).r, 200, 3);

  picture.SetPixel(2, 0, {1, 2, 3, 4});
  EXPECT_EQ(Bitmap::Decode(picture.EncodePng()), picture);
}

TEST(Bitmap, RefusesDamagedAndOversizedFiles) {
  const Bitmap picture(64, 64, Color32::White());
  const Bytes png = picture.EncodePng();
  EXPECT_FALSE(Bitmap::Decode({}));
  EXPECT_FALSE(Bitmap::Decode(AsBytes("<html>not found</html>")));
  EXPECT_FALSE(Bitmap::Decode(ByteSpan(png).first(png.size() / 2)));

  Bytes jpeg = EncodeJpeg(picture);
  // After the two marker bytes come two of length and one of precision, so the height starts at
  // offset 5. Its 0x0040 becomes 0x7040, or 28,736 rows.
  const size_t frameHeader = AsText(jpeg).find("\xFF\xC0");
  jpeg[frameHeader + 5] = 0x70;  // The height's high byte.
  EXPECT_FALSE(Bitmap::Decode(jpeg));
}

TEST(Bitmap, PastesAndCropsOnlyWhatIsInside) {
  Bitmap picture(4, 4);
  // Covers columns -1 to 1 and rows 2 to 4, of which columns 0 to 1 and rows 2 to 3 are inside.
  picture.Paste(Bitmap(3, 3, Color32::White()), -1, 2);
  picture.Paste(Bitmap(3, 3, Color32::White()), 9, 0);
  EXPECT_EQ(picture.VisibleArea(), (PixelRect{0, 2, 2, 2}));
  EXPECT_EQ(picture.Cropped({-5, 2, 7, 9}), Bitmap(2, 2, Color32::White()));
}

TEST(Bitmap, ResizingDoesNotDarkenEdges) {
  Bitmap picture(8, 8);
  picture.Paste(Bitmap(4, 8, Color32{255, 0, 0, 255}), 0, 0);
  // Half the pixels are opaque red and half clear: alpha averages to about 128, while red stays
  // 255 only if colours are weighted by alpha.
  const Color32 mixed = picture.Resized(1, 1).Pixel(0, 0);
  EXPECT_EQ(mixed.r, 255);
  EXPECT_NEAR(mixed.a, 128, 2);
}

}  // namespace
}  // namespace jorvel
