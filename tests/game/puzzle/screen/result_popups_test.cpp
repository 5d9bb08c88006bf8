#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/screen/results/lose_popups.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/save/user_data_manager.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

class ResultPopupsTest : public ScreenTest {
 protected:
  ResultPopupsTest() {
    GameMain::Instance().OfflineMode = true;
    mDialog.result = {.stagenumber = 7,
                      .stageid = 1001007,
                      .timezone = Define::City::TimeZone::Day,
                      .score = 24860,
                      .star = 2,
                      .reward_itemids = {2, 3},
                      .reward_values = {30, 1}};
    mDialog.nextStageNumber = 8;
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
  EXPECT_EQ(UserDataManager::Instance().mGainCoinRemain, 0);
  EXPECT_EQ(UserDataManager::Instance().mGainStarRemain, 0);
  Tap("BtnRetry");
  Tap("Next/BtnNext");
  Tap("BtnClose");
  EXPECT_EQ(mCalls, "retry next close ");
}

TEST_F(ResultPopupsTest, TheFirstWinOnlyCloses) {
  mDialog.tutorial = true;
  Win();
  PressBack();
  StepSeconds(4);
  Shot("win_tutorial");
  Find<PuzzleWinPopup>("PuzzleWinPopup")->OnClick_Next();
  EXPECT_EQ(mCalls, "");
  Tap("BtnClose");
  EXPECT_EQ(mCalls, "close ");
}

TEST_F(ResultPopupsTest, AFirstWinThatLeadsToTheMapIsNotLocked) {
  UseLanguage(LANGUAGE::JAPANESE);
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
  Tap("Next/BtnNext");
  UntilPopup(Key::GotoTitleMaintenancePopup);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"GotoTitleMaintenancePopup"});
  Tap("BtnReboot");
  EXPECT_EQ(mCalls, "");
  EXPECT_EQ(GameStateManager::Instance().NextGameState, GameStateManager::GameStateType::Title);
}

TEST_F(ResultPopupsTest, GivingUpListsTheStreakAtStake) {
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
  EXPECT_FALSE(IsShown("Choice"));
  StepSeconds(1);
  Tap("BtnRetry");
  EXPECT_EQ(mCalls, "retry ");
}

}  // namespace
}  // namespace jorvel
