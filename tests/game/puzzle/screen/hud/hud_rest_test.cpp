// The HUD and the bird's gauge follow the game in the frames that run, and keep none busy of their own unless they
// are catching up with it.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"
#include "support/awake.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

// The constructor launches the game and brings it to a settled board, so the body starts from rest
// and whatever wakes afterwards was woken by the test itself.
class HudRestTest : public LaunchTest {
 protected:
  // The sketched stage allows 30 moves, which is why one tap must leave "29" on the HUD. Its goal
  // of 999 is far beyond what that tap can clear, so the stage cannot end in the middle of the
  // test.
  HudRestTest() {
    LaunchIdle();
    Play("sketch 30 COLOR_R:999; S S S S S; r r g g b; y b y g r; b g r y y\nwait 3");
    mGame = SceneObject::FindOfType<PuzzleGame>();
    Until([&] { return mGame->CanClickTimingForEvaluation(); });
    Play("wait 1");
  }

  // Gives names instead of a count, so that a failed expectation prints which object is still
  // awake.
  static std::vector<std::string> Busy() {
    std::vector<std::string> busy;
    for (const char* name : {"PuzzleGame", "PuzzleHudView", "PuzzleFennickGauge"}) {
      if (IsAwake(name)) busy.emplace_back(name);
    }
    return busy;
  }

  Ref<PuzzleGame> mGame;
};

// Both cases go through one cycle: something must be awake 0.05 seconds after the change, and
// after 3 more the result is shown and all three objects rest. They share one board, so the second
// starts from what the tap left.
TEST_F(HudRestTest, ASettledBoardRestsAndWhatChangesIsShownBeforeItRestsAgain) {
  const Ref<PuzzleHudView> hud = SceneObject::FindOfType<PuzzleHudView>();
  const Ref<Image> fill = SceneObject::Find("HudCanvas/Hud/Header/Fennick/Fill")->GetComponent<Image>();
  const struct {
    const char* what;
    std::function<void()> act;
    std::function<void()> shown;
  } cases[] = {
      {"a tap", [&] { mGame->ClickPuzzleObject({0, 2}); },
       [&] {
         EXPECT_EQ(hud->mMoveLimit->text(), "29");
         EXPECT_GT(mGame->mScore, 0);
       }},
      {"the bird power", [&] { mGame->mFennickPower = Define::Puzzle::FENNICKPOWER_THR / 2; },
       [&] { EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f); }},
  };
  // Without this check first, an object that never rested would pass as woken by the first case.
  EXPECT_THAT(Busy(), testing::IsEmpty());
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    test.act();
    Play("wait 0.05");
    EXPECT_THAT(Busy(), testing::Not(testing::IsEmpty()));
    Play("wait 3");
    test.shown();
    EXPECT_THAT(Busy(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace jorvel
