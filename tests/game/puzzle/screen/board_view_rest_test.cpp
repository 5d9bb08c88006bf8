// What moves on a settled board of its own shows a new pose only as often as a player could tell one from the last.
#include "game/puzzle/puzzle_game.h"
#include "support/launch_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

class BoardViewRestTest : public LaunchTest {};

// The arrows under the bottom row, where a doll leaves the board, bob by a few pixels a second, at twenty poses a
// second but for those at the ends of the swing, which would each move a tenth of a pixel.
TEST_F(BoardViewRestTest, TheFallPointsArrowsBobByPosesOfUnderAPixelAndHoldAtTheEndsOfTheSwing) {
  LaunchIdle();
  Play("sketch 30 DOLL_A:1; S S S S S; r D g g b; y b y g r; X X X X X\nwait 3");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  Until([&] { return game->CanClickTimingForEvaluation(); });
  const std::vector<Ref<SceneObject>> arrows = ScreenReader::FindByEnding("Arrow");
  ASSERT_EQ(arrows.size(), 5u);
  const Transform& arrow = arrows.front()->transform();
  float last = arrow.localPosition().y;
  float lowest = last;
  float highest = last;
  float longest = 0;
  int frames = 0;
  int changes = 0;
  // Two seconds of frames.
  Until([&] {
    const float y = arrow.localPosition().y;
    changes += y != last;
    longest = std::max(longest, std::abs(y - last));
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    last = y;
    return ++frames > 120;
  });
  // The whole swing, 16 poses in each 1.2 s where twenty a second would be 40 in two seconds.
  EXPECT_NEAR(highest - lowest, 7, 0.01f);
  EXPECT_LE(changes, 28);
  EXPECT_GE(changes, 25);
  // 0.8 pixels at 1,080 pixels tall.
  EXPECT_LE(longest, 1.03f);
}

}  // namespace
}  // namespace jorvel
