/*
 * Opens the popups that end a stage, won or lost, and checks what they show and which callback a
 * button leads to. The fixture fills one WinDialog whose callbacks write their names into mCalls,
 * so a test reads the taps back as a string, in order. Tests change the dialog first and then call
 * Win(), which hands it to the popup and waits out the opening. The score card is also tested by
 * itself, drawn to a picture without a popup around it.
 */
#include "engine/ui/text.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/screen/results/lose_popups.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/puzzle/screen/results/score_card.h"
#include "game/save/user_data_manager.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

// The score card's skies, by day and by night.
constexpr Color32 kDay{0x8F, 0xD3, 0xFF, 0xFF};
constexpr Color32 kNight{0x34, 0x46, 0x7E, 0xFF};

class ResultPopupsTest : public ScreenTest {
 protected:
  ResultPopupsTest() {
    GameMain::Instance().OfflineMode = true;
    // Rewards pair up by index: item 2 comes with 30, which the popup's first item shows as x30,
    // and item 3 with 1.
    mDialog.result = {.stagenumber = 7,
                      .stageid = 1001007,
                      .timezone = Define::City::TimeZone::Day,
                      .score = 24860,
                      .star = 2,
                      .reward_itemids = {2, 3},
                      .reward_values = {30, 1}};
    mDialog.nextStageNumber = 8;
    // The trailing space keeps the names apart, so a button that fires twice shows up as a
    // repeated word.
    mDialog.retry = [this] { mCalls += "retry "; };
    mDialog.next = [this] { mCalls += "next "; };
    mDialog.cancel = [this] { mCalls += "close "; };
  }

  void Win() {
    Open<PuzzleWinPopup>(Key::PuzzleWinPopup, [this](PuzzleWinPopup& popup) { popup.InitPopup(mDialog); });
    StepSeconds(2.5);
  }

  PuzzlePresenter::WinDialog mDialog;
  std::string mCalls;
};

TEST_F(ResultPopupsTest, AWinShowsItsStarsAndDeliversItsRewards) {
  Win();
  Shot("win");
  EXPECT_TRUE(IsShown("Window/Stars/Place2/Star"));
  EXPECT_FALSE(IsShown("Window/Stars/Place3/Star"));
  EXPECT_EQ(TextAt("Item1/Count"), "x30");
  StepSeconds(4);
  // Win() has already spent 2.5 seconds, so the coins and stars still to be handed over must have
  // run down to 0 by 6.5 seconds after the opening.
  EXPECT_EQ(UserDataManager::Instance().mGainCoinRemain, 0);
  EXPECT_EQ(UserDataManager::Instance().mGainStarRemain, 0);
  // The callbacks only take notes and the popup stays open, which lets one win try all three
  // buttons.
  Tap("BtnRetry");
  Tap("Next/BtnNext");
  Tap("BtnClose");
  EXPECT_EQ(mCalls, "retry next close ");
}

// A new best is shared as a picture of the result alone, drawn whole for the purpose: square, the card's own sky at its
// foot where a crop of the screen would hold the popup's buttons. A picture that cannot be read back shares nothing,
// and the player is told so.
TEST_F(ResultPopupsTest, ANewBestIsSharedAsAPictureOfTheResultAlone) {
  // The score of 24860 beats this one, which makes the win a new best and brings up the share
  // button.
  mDialog.result.before_score = 20000;
  Win();
  StepSeconds(4);
  const Bitmap picture = ShareACard("BtnShare", "I cleared stage 7 of Jorvel (Day mode) with 24,860 points!");
  ASSERT_EQ(picture.width(), ScoreCard::kPixels);
  EXPECT_EQ(picture.Pixel(0, picture.height() - 1), kDay);
  EXPECT_EQ(picture.Pixel(picture.width() - 1, picture.height() - 1), kDay);
  // Back takes away what the share opened and leaves the win popup beneath, so the same button can
  // be used again for the failing share.
  PressBack();
  EXPECT_TRUE(IsShown("Score/BtnShare"));

  ExpectACardThatCannotBeReadBackSharesNothing("score", "BtnShare");
  PressBack();
  EXPECT_TRUE(IsShown("Score/BtnShare"));
}

// The card shows the result that it is given, each of its parts whole within the picture: only the rays behind Tolby
// reach beyond its edges.
TEST_F(ResultPopupsTest, TheScoreCardShowsItsResultWithEveryPartWhole) {
  using Zone = Define::City::TimeZone;
  // The last case sets both Night and specialMode, and the mode must win over the zone: the ribbon
  // says Special and the sky is the day's.
  const struct {
    ScoreCard::Result result;
    const char* title;
    const char* mark;
    Color32 sky;
  } cases[] = {
      {{.stageNumber = 7, .zone = Zone::Day, .stars = 3, .score = 24860, .newBest = true},
       "Stage 7 clear!",
       "Day",
       kDay},
      {{.stageNumber = 120, .zone = Zone::Night, .stars = 1, .score = 9999990}, "Stage 120 clear!", "Night", kNight},
      {{.stageNumber = 3, .zone = Zone::Night, .specialMode = true, .stars = 0, .score = 0},
       "Stage 3 clear!",
       "Special",
       kDay},
  };
  for (const auto& [result, title, mark, sky] : cases) {
    SCOPED_TRACE(title);
    const Ref<ScoreCard> card = Instantiate<ScoreCard>(Key::ScoreCard);
    card->Show(result);
    const auto picture = Finish(card->Render());
    // An assertion, not an expectation, because the lines below read through the picture.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), ScoreCard::kPixels);
    EXPECT_EQ(picture->ReadPixels().Pixel(0, ScoreCard::kPixels - 1), sky);
    Transform& root = card->transform();
    EXPECT_EQ(root.Find("Canvas/Ribbon/Title")->sceneObject().GetComponent<Text>()->text(), title);
    for (const char* zone : {"Day", "Night", "Special"}) {
      EXPECT_EQ(root.Find(std::string("Canvas/Ribbon/Zone/") + zone)->sceneObject().activeSelf(), zone == mark);
    }
    // The special mode has a sheet of stars of its own, so the path has to follow the mode.
    const std::string sheet = result.specialMode ? "Canvas/Window/SpecialStars/" : "Canvas/Window/Stars/";
    for (int place = 1; place <= 3; ++place) {
      const Ref<Transform> star = root.Find(sheet + "Place" + std::to_string(place) + "/Star");
      // This also requires the sheet above to be active, so a star lit on a hidden sheet fails.
      // One star lights Place1 alone, and none leaves all three dark.
      EXPECT_EQ(star->sceneObject().activeInHierarchy(), place <= result.stars) << place;
    }
    EXPECT_EQ(root.Find("Canvas/Window/Score/Value")->sceneObject().GetComponent<Text>()->text(),
              ToDigitSeparator(result.score));
    EXPECT_EQ(root.Find("Canvas/Window/Score/Best")->sceneObject().activeSelf(), result.newBest);

    ExpectEveryPartWithin(*root.Find("Canvas"), {"Rays"});
    card->sceneObject().Destroy();
  }
}

TEST_F(ResultPopupsTest, TheFirstWinOnlyCloses) {
  mDialog.tutorial = true;
  Win();
  // Back is pressed before the waiting is over and must not close the popup, which the steps below
  // still need.
  PressBack();
  StepSeconds(4);
  Shot("win_tutorial");
  // Calling the handler directly goes past the button, so the handler itself has to hold back next
  // during the tutorial.
  Find<PuzzleWinPopup>("PuzzleWinPopup")->OnClick_Next();
  EXPECT_EQ(mCalls, "");
  Tap("BtnClose");
  EXPECT_EQ(mCalls, "close ");
}

TEST_F(ResultPopupsTest, AFirstWinThatLeadsToTheMapIsNotLocked) {
  UseLanguage(LANGUAGE::JAPANESE);
  // With gotoMap set, the tutorial no longer holds the player: the map button answers at once,
  // through the cancel callback, which is noted as close.
  mDialog.tutorial = mDialog.gotoMap = true;
  Win();
  Shot("win_map");
  Tap("BtnMap");
  EXPECT_EQ(mCalls, "close ");
}

TEST_F(ResultPopupsTest, NextDuringAMaintenanceLeadsToTheTitle) {
  GameMain::Instance().RequestMaintenancePopup = true;
  Win();
  StepSeconds(4);
  // With maintenance requested, Next opens the maintenance popup in place of calling mDialog.next.
  // That is why mCalls stays empty, and the reboot button alone decides the next state.
  Tap("Next/BtnNext");
  UntilPopup(Key::GotoTitleMaintenancePopup);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"GotoTitleMaintenancePopup"});
  Tap("BtnReboot");
  StepFrames();
  EXPECT_EQ(mCalls, "");
  EXPECT_EQ(GameStateManager::Instance().NextGameState, GameStateManager::GameStateType::Title);
}

TEST_F(ResultPopupsTest, GivingUpListsTheStreakAtStake) {
  // The streak reaches the popup through GameMain and not through InitPopup, so it is set before
  // the opening. Its 8 wins read as 5+.
  GameMain::Instance().mPuzzleBoostRushValidStage = true;
  GameMain::Instance().mPuzzleBoostRushWinCount = 8;
  Open<PuzzleLostConfirmPopup>(Key::PuzzleLostConfirmPopup, [this](PuzzleLostConfirmPopup& popup) {
    popup.InitPopup(PuzzleLostConfirmPopup::MODE::CONTINUE, nullptr, mDialog.next, mDialog.cancel, 1200);
  });
  Shot("lost_confirm");
  EXPECT_EQ(TextAt("Wins"), "5+");
  Tap("BtnContinue");
  Tap("BtnClose");
  EXPECT_EQ(mCalls, "next close ");
}

TEST_F(ResultPopupsTest, TheLosePopupOffersARetryAfterItsOpening) {
  Open<PuzzleLosePopup>(Key::PuzzleLosePopup,
                        [this](PuzzleLosePopup& popup) { popup.InitPopup(mDialog.retry, mDialog.cancel); });
  // The choice is hidden when the popup opens, and the retry button can be tapped only once it has
  // come, within the second that follows.
  EXPECT_FALSE(IsShown("Choice"));
  StepSeconds(1);
  Tap("BtnRetry");
  EXPECT_EQ(mCalls, "retry ");
}

}  // namespace
}  // namespace jorvel
