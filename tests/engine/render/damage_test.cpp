#include "engine/render/damage.h"

#include <gmock/gmock.h>

namespace jorvel {
namespace {

bool Holds(std::span<const PixelRect> rects, int x, int y) {
  return std::ranges::any_of(rects, [&](const PixelRect& rect) {
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
  });
}

// Each case adds its rectangles, with a pass counted as 100 pixels, and must come to those it names; every pixel added
// is held, whatever they become.
TEST(DamageRects, TwoBecomeOneOnlyWhereTheirBoxCostsNoMoreThanBothApart) {
  constexpr int64_t kPass = 100;
  const PixelRect corner{0, 0, 40, 10};
  const PixelRect side{0, 5, 10, 35};
  std::vector<PixelRect> row;
  for (int x = 0; x <= static_cast<int>(DamageRects::kMost); ++x) row.push_back({x * 30, 0, 10, 10});
  std::vector<PixelRect> rowJoined(row.begin() + 2, row.end());
  rowJoined.push_back({0, 0, 40, 10});
  const struct {
    const char* added;
    std::vector<PixelRect> rects;
    std::vector<PixelRect> kept;
  } cases[] = {
      {"far apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"one inside the other", {{0, 0, 30, 30}, {5, 5, 10, 10}}, {{0, 0, 30, 30}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
      {"a gap that costs less than a pass", {{0, 0, 10, 10}, {0, 12, 10, 10}}, {{0, 0, 10, 22}}},
      {"a gap that costs more", {{0, 0, 10, 10}, {0, 25, 10, 10}}, {{0, 0, 10, 10}, {0, 25, 10, 10}}},
      {"overlapping in a corner, whose box would hold much that neither does", {corner, side}, {corner, side}},
      {"overlapping mostly", {{0, 0, 20, 20}, {2, 2, 20, 20}}, {{0, 0, 22, 22}}},
      {"a third that joins two that were apart", {{0, 0, 10, 10}, {25, 0, 10, 10}, {10, 0, 15, 10}}, {{0, 0, 35, 10}}},
      {"more than the most, of which the nearest two become one", row, rowJoined},
  };
  for (const auto& each : cases) {
    DamageRects damage(kPass);
    for (const PixelRect& rect : each.rects) damage.Add(rect);
    EXPECT_THAT(std::vector(damage.rects().begin(), damage.rects().end()),
                testing::UnorderedElementsAreArray(each.kept))
        << each.added;
    for (const PixelRect& rect : each.rects) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) EXPECT_TRUE(Holds(damage.rects(), x, y)) << each.added;
      }
    }
  }
}

}  // namespace
}  // namespace jorvel
