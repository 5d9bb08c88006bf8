// Under a win's popup the board beneath has nothing left to do.
#include "game/puzzle/puzzle_game.h"
#include "support/awake.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

class WinPopupRestTest : public LaunchTest {};

// Once the win's bonus has been played out and its popup has opened, the rules rest; the popup's own clips and the
// partner's jump for joy go on.
TEST_F(WinPopupRestTest, UnderTheWinPopupTheRulesRest) {
  LaunchIdle();
  Play("stage 1001001\nsolve\nuntil popup PuzzleWinPopup\nwait 3");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  ASSERT_TRUE(game);
  ASSERT_EQ(game->State(), PuzzleGame::STATE::RESULT);
  EXPECT_FALSE(IsAwake("PuzzleGame")) << AwakeComponents();
  EXPECT_THAT(AwakeWork(), testing::HasSubstr("PuzzleWinPopup/Main/Rays"));
  EXPECT_THAT(AwakeWork(), testing::HasSubstr("GameScreen/Partner"));
}

}  // namespace
}  // namespace jorvel
