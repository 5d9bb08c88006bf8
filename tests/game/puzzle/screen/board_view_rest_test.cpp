// What moves on a settled board of its own shows a new pose only as often as a player could tell one from the last.
#include "game/puzzle/puzzle_game.h"
#include "support/launch_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

class BoardViewRestTest : public LaunchTest {};

// The arrows under the bottom row, where a doll leaves the board, bob by a few pixels a second.
TEST_F(BoardViewRestTest, TheFallPointsArrowsBobAtTwentyPosesASecond) {
  LaunchIdle();
  Play("sketch 30 DOLL_A:1; S S S S S; r D g g b; y b y g r; X X X X X\nwait 3");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  Until([&] { return game->CanClickTimingForEvaluation(); });
  const std::vector<Ref<SceneObject>> arrows = ScreenReader::FindByEnding("Arrow");
  ASSERT_EQ(arrows.size(), 5u);
  const Transform& arrow = arrows.front()->transform();
  float last = arrow.localPosition().y;
  int frames = 0;
  int changes = 0;
  // Two seconds of frames.
  Until([&] {
    changes += arrow.localPosition().y != last;
    last = arrow.localPosition().y;
    return ++frames > 120;
  });
  EXPECT_LE(changes, 41);
  EXPECT_GE(changes, 30);
}

}  // namespace
}  // namespace jorvel
