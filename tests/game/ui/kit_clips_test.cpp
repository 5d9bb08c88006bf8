// The kit's slow clips show a new pose only as often as their motion needs: they keep the frames between busy no more.
#include "support/awake.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

class KitClipsTest : public LaunchTest {
 protected:
  // The condition is looked at before the frame and after it.
  void NextFrame() {
    int looks = 0;
    Until([&looks] { return ++looks > 1; });
  }
};

// A header's Sale badge throbs at twenty poses a second, the small rays behind a booster's offer on a board turn at
// fifteen.
TEST_F(KitClipsTest, TheSaleBadgeThrobsAtTwentyPosesASecondAndAnOffersRaysTurnAtFifteen) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("clear 3\nwait 2");
  const struct {
    std::string open;
    const char* path;
    int frames;
    int most;
  } cases[] = {
      // One throb's period of 1.6 s, whose 0.4 s of growing and shrinking show eight poses and the rest.
      {"", "DefaultCanvas/CockpitHeader/SafeArea/Root/Contents/Coin/Sale", 96, 12},
      {"include " + (SourceDir() / "tests/playthroughs/steps/booster_board.drive").string() +
           "\ntap Boosters/Booster7\nuntil popup BuyBoosterPopup\nwait 1",
       "BuyBoosterPopup/Window/Content/Item/Rays", 120, 31},
  };
  for (const auto& [open, path, frames, most] : cases) {
    SCOPED_TRACE(path);
    if (!open.empty()) Play(open);
    const int busy = FramesBusyWith(path, frames, [this] { NextFrame(); });
    EXPECT_GT(busy, 0) << "it still moves";
    EXPECT_LE(busy, most);
  }
}

// Behind the win, Tolby cheers, Fennick bobs and the large rays turn at thirty poses a second; the ripple that marks
// the player in the ranking spreads at fifteen.
TEST_F(KitClipsTest, TheWinPopupsOwnClipsShowThirtyPosesASecondAndTheRankingsRippleFifteen) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/first_launch.drive").string() +
       "\nsolve\nuntil popup PuzzleWinPopup\nwait 3");
  const struct {
    const char* path;
    int most;
  } cases[] = {
      {"PuzzleWinPopup/Main/Tolby", 61},
      {"PuzzleWinPopup/Main/Fennick", 61},
      {"PuzzleWinPopup/Main/Rays", 61},
      {"IconRippleAnim", 31},
  };
  for (const auto& [path, most] : cases) {
    SCOPED_TRACE(path);
    const int busy = FramesBusyWith(path, 120, [this] { NextFrame(); });
    EXPECT_GT(busy, 0) << "it still moves";
    EXPECT_LE(busy, most);
  }
}

}  // namespace
}  // namespace jorvel
