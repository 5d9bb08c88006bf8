#include "engine/render/pixel_facts.h"

#include <gmock/gmock.h>

#include "engine/render/gl/gpu.h"
#include "engine/render/texture.h"

namespace jorvel {
namespace {

// What changed since each revision that was told, after each step.
TEST(PixelFacts, TellWhatChangedSinceEachRevisionThatWasAskedFor) {
  PixelFacts facts;
  EXPECT_NE(PixelFacts().revision(), facts.revision()) << "two textures never share one";
  const uint64_t first = facts.revision();
  EXPECT_EQ(facts.ChangedSince(first), PixelRect());
  EXPECT_EQ(facts.ChangedSince(first + 1000), std::nullopt) << "a revision that it never had";

  facts.Changed({0, 0, 4, 4});
  EXPECT_NE(facts.revision(), first);
  EXPECT_EQ(facts.ChangedSince(first), (PixelRect{0, 0, 4, 4}));
  const uint64_t second = facts.revision();
  // Two changes before anybody asks are one, and what changed since the earlier revision holds both.
  facts.Changed({10, 10, 2, 2});
  facts.Changed({20, 0, 2, 2});
  EXPECT_EQ(facts.ChangedSince(second), (PixelRect{10, 0, 12, 12}));
  EXPECT_EQ(facts.ChangedSince(first), (PixelRect{0, 0, 22, 12}));

  // The oldest are forgotten.
  for (size_t change = 0; change < PixelFacts::kKeptChanges; ++change) {
    facts.Changed({1, 1, 1, 1});
    facts.revision();
  }
  EXPECT_EQ(facts.ChangedSince(first), std::nullopt);
  EXPECT_EQ(facts.ChangedSince(facts.revision()), PixelRect());

  const uint64_t last = facts.revision();
  facts.Replaced();
  EXPECT_EQ(facts.ChangedSince(last), std::nullopt) << "replaced pixels are like none before";
}

// A texture's facts follow its pixels on the CPU, in texture coordinates, with the texels that filtering reads beside
// a change, and none of it asks for a GL context.
TEST(PixelFacts, ATexturesFactsFollowItsPixelsWithoutTheGpu) {
  constexpr Color32 kGreen{0, 255, 0, 255};
  Gpu::Close();
  Texture picture(Bitmap(64, 64, kGreen));
  Texture mipmapped(Bitmap(64, 64, kGreen), {.mipmaps = true});
  const Texture baked(Texture::Bake(Bitmap(64, 64, kGreen), {}));
  const uint64_t before = picture.revision();
  const uint64_t mipmappedBefore = mipmapped.revision();
  EXPECT_TRUE(picture.IsOpaque({0, 0, 1, 1}));
  EXPECT_TRUE(baked.IsOpaque({0, 0, 1, 1}));
  EXPECT_EQ(picture.revision(), before) << "asking changes nothing";

  // The top left 8 x 8, made clear: rows 56 to 64 from the lower left.
  picture.Update(Bitmap(8, 8), 0, 0);
  mipmapped.Update(Bitmap(8, 8), 0, 0);
  EXPECT_NE(picture.revision(), before);
  const std::optional<Rect> changed = picture.ChangedSince(before);
  ASSERT_TRUE(changed);
  EXPECT_FLOAT_EQ(changed->x, 0);
  EXPECT_FLOAT_EQ(changed->width, 9.0f / 64);
  EXPECT_FLOAT_EQ(changed->y, 55.0f / 64);
  // A mipmap's texel holds four of the picture's, each way.
  EXPECT_FLOAT_EQ(mipmapped.ChangedSince(mipmappedBefore)->width, 13.0f / 64);
  EXPECT_FALSE(picture.IsOpaque({0, 0.9f, 0.1f, 0.1f}));
  EXPECT_TRUE(picture.IsOpaque({0.5f, 0, 0.5f, 0.5f}));
  EXPECT_FALSE(Gpu::IsOpen());
}

}  // namespace
}  // namespace jorvel
