/*
 * Runs one fixed sequence of presents through a single BackBuffers and compares the rectangles
 * that Take returns for each with those expected. The rows share that object's memory of earlier
 * repaints, so each expectation rests on the rows above it. Moving, adding or dropping a row means
 * working out the later ones again.
 */
#include "engine/render/back_buffers.h"

#include <gmock/gmock.h>

namespace jorvel {
namespace {

// Presents one after another, each with the age of the buffer that the swap gave, what the picture repainted, and what
// must then be copied into that buffer.
TEST(BackBuffers, ABufferGetsAllThatChangedSinceThePictureItHolds) {
  const Vector2Int size(100, 100);
  const Vector2Int wider(120, 100);
  const PixelRect whole{0, 0, 100, 100};
  const PixelRect a{10, 10, 5, 5};
  const PixelRect b{50, 50, 5, 5};
  const PixelRect c{80, 10, 5, 5};
  const struct {
    const char* present;
    // An age of n calls for the last n repaints, this one included: at age 3, c comes with the b
    // and a of the two rows before. Zero calls for the whole picture.
    int age;
    Vector2Int size;
    std::vector<PixelRect> repainted;
    std::vector<PixelRect> copied;
  } presents[] = {
      {"the first", 0, size, {whole}, {whole}},
      {"the second, into a buffer that the first swap may have made anew", 1, size, {a}, {whole}},
      {"into a buffer that kept the last picture", 1, size, {a}, {a}},
      {"into the other of two buffers", 2, size, {b}, {a, b}},
      {"into the oldest of three", 3, size, {c}, {a, b, c}},
      {"with nothing repainted, into the last", 1, size, {}, {}},
      {"into a buffer that holds nothing known", 0, size, {a}, {whole}},
      {"into one older than any present remembered", BackBuffers::kOldest + 1, size, {a}, {whole}},
      {"after a resize", 1, wider, {{0, 0, 120, 100}}, {{0, 0, 120, 100}}},
      {"into a buffer that the resize made anew, though it is said to be kept", 1, wider, {a}, {{0, 0, 120, 100}}},
      {"into one kept at the new size", 1, wider, {b}, {b}},
  };
  BackBuffers buffers;
  for (const auto& each : presents) {
    const std::span<const PixelRect> copied = buffers.Take(each.age, each.size, each.repainted);
    // Compared without regard to order, since only the set of rectangles matters here.
    EXPECT_THAT(std::vector(copied.begin(), copied.end()), testing::UnorderedElementsAreArray(each.copied))
        << each.present;
  }
}

}  // namespace
}  // namespace jorvel
