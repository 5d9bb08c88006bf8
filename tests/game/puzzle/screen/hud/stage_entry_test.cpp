/*
 * Checks what starting a stage takes from the player and what it writes to the action logs. The
 * fixture puts a stage into the game's statics and the player's record, then the tests call
 * StageEntry directly, with no popup or board, and read the outcome from the save and the queued
 * logs. Pay settles hearts, boosters, play counts and the video's bonus, while LogFirstPlay and
 * Decline record steps of the early stages. Logs and flags pile up within a test, so the order of
 * the calls is part of what is checked.
 */
#include "game/puzzle/screen/hud/stage_entry.h"

#include "game/master/stages/stage_datas.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/all_records.h"
#include "support/game_test.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using Define::Item::BoosterId;
using ItemId = Define::Item::Id;
using KIND = Define::ActionLog::KIND;

class StageEntryTest : public GameTest {
 protected:
  static constexpr int kStage = 1001005;

  StageEntryTest() { Enter(kStage); }

  // Sets the stage in both places that hold it, the statics and the player's record, so that the
  // two agree. The order is the last three digits of the id: 1001016 % 1000 gives 16. A test may
  // call it again to move on to another stage.
  static void Enter(int stageId) {
    const int order = stageId % 1000;
    GameMain::Statics().mStage =
        std::make_shared<Stage>(Stage{.stageid = stageId, .orderid = order, .displayid = order});
    GameMain::Statics().mPuzzleTimeZone = Define::City::TimeZone::Day;
    player().mCurrentStageID = stageId;
  }

  static Data::User::Item& items() { return *save().mItem; }

  // Returns the steps logged since the test began, not since the last call, so later expectations
  // repeat the earlier steps.
  static std::vector<int> Steps() {
    std::vector<int> steps;
    for (const Value& record : QueuedLogs(KIND::step_new)) steps.push_back(record["step"].AsInt());
    return steps;
  }
};

// The last stage is set to the one before and the counts to 3 and 2, since only counts above zero
// can show that a new stage resets them.
TEST_F(StageEntryTest, PayingSpendsAHeartAndTheBoostersLogsThemAndSavesThem) {
  items().AddItem(ItemId::PaidBoosterMissileBomb, 2, 1234);
  // The booster is chosen without saying which item pays for it. Pay has to fill that in, and the
  // paid item is the one expected, being the kind the player was given.
  game().mUsePuzzlePreBoosters[BoosterId::BoosterMissileBomb] = {};
  player().mLastStageID = kStage - 1;
  player().mStatsPlayCnt = 3;
  player().mLosePlayCnt = 2;
  const int lives = items().LifeCount();

  StageEntry::Pay({.movie = true});

  EXPECT_EQ(items().LifeCount(), lives - 1);
  EXPECT_EQ(items().GetBooster(BoosterId::BoosterMissileBomb), 1);
  EXPECT_EQ(game().mUsePuzzlePreBoosters[BoosterId::BoosterMissileBomb], ItemId::PaidBoosterMissileBomb);
  EXPECT_TRUE(game().mWatchedPuzzlePreMovie);
  // A new stage starts its counts afresh.
  EXPECT_EQ(player().mLastStageID, kStage);
  EXPECT_EQ(player().mStatsPlayCnt, 0);
  EXPECT_EQ(player().mLosePlayCnt, 0);

  const auto hearts = QueuedLogs(KIND::item_use_hearts);
  ASSERT_EQ(hearts.size(), 1u);
  EXPECT_EQ(hearts[0]["num_before"], lives);
  EXPECT_EQ(hearts[0]["num_after"], lives - 1);
  const auto boosters = QueuedLogs(KIND::item_use_boosters);
  ASSERT_EQ(boosters.size(), 1u);
  EXPECT_EQ(boosters[0]["num_before"], 2);
  EXPECT_EQ(boosters[0]["num_after"], 1);
  const auto starts = QueuedLogs(KIND::puzzle_starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["stage_id"], "1001005");
  EXPECT_EQ(starts[0]["cost_stamina"], 1);
  EXPECT_EQ(starts[0]["advert_bonus"], 3);
  EXPECT_EQ(starts[0]["after_stamina"], lives - 1);

  // The restart reads the save back, so a heart or booster taken only in memory would reappear
  // here.
  RestartGame();
  EXPECT_EQ(items().LifeCount(), lives - 1) << "the heart is spent for good";
  EXPECT_EQ(items().GetBooster(BoosterId::BoosterMissileBomb), 1);
}

// A video's bonus that its stage never took, the game closed on the video's last screen, goes to the next stage, once.
TEST_F(StageEntryTest, TheBonusOfAVideoWhoseStageNeverStartedGoesToTheNextOne) {
  using Define::AdFlag::Id::PuzzlePreMovieBonusOwed;
  save().mAd->mFlags.On(PuzzlePreMovieBonusOwed);
  StageEntry::Pay({});
  EXPECT_TRUE(game().mWatchedPuzzlePreMovie);
  EXPECT_FALSE(save().mAd->mFlags.IsOn(PuzzlePreMovieBonusOwed));
  EXPECT_EQ(QueuedLogs(KIND::puzzle_starts).at(0)["advert_bonus"], 3);
  // The first Pay left this set. It is cleared by hand so that the second Pay shows whether the
  // bonus is given again, which it must not be now that the owed flag is off.
  game().mWatchedPuzzlePreMovie = false;
  StageEntry::Pay({});
  EXPECT_FALSE(game().mWatchedPuzzlePreMovie);
}

// Here the last stage is already this one, so the count of 3 must survive, unlike in the test of a
// new stage. The start is still logged, at a cost of 0, but no use of a heart is.
TEST_F(StageEntryTest, InfiniteLivesCostNoHeartAndTheSameStageKeepsItsCounts) {
  player().mLastStageID = kStage;
  player().mStatsPlayCnt = 3;
  const int lives = items().LifeCount();

  StageEntry::Pay({.infinityheart = true});

  EXPECT_EQ(items().LifeCount(), lives);
  EXPECT_EQ(player().mStatsPlayCnt, 3);
  EXPECT_TRUE(QueuedLogs(KIND::item_use_hearts).empty());
  const auto starts = QueuedLogs(KIND::puzzle_starts);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["cost_stamina"], 0);
  EXPECT_EQ(starts[0]["stamina_effect_type"], 1);
}

// Two calls on stage 1 add step 1100 once. On stage 16 a decline logs nothing until
// Stage_15_Cleared is on; then two declines add 1190 once, and the payment that follows adds 1200.
TEST_F(StageEntryTest, TheFirstStageAndTheSixteenthAreLoggedOnlyTheFirstTime) {
  Enter(1001001);
  StageEntry::LogFirstPlay(ActionLog::FunnelPlace::Puzzle);
  StageEntry::LogFirstPlay(ActionLog::FunnelPlace::Puzzle);
  EXPECT_EQ(Steps(), std::vector{1100});
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 1u);
  EXPECT_TRUE(player().OtherFlag.IsOn(Define::OtherFlag::Id::isFirstPlayed));

  Enter(1001016);
  StageEntry::Decline();
  EXPECT_EQ(Steps(), std::vector{1100}) << "before the fifteenth is cleared";
  player().RenounceFlag.On(Define::RenounceFlag::Id::Stage_15_Cleared);
  StageEntry::Decline();
  StageEntry::Decline();
  StageEntry::Pay({});
  EXPECT_EQ(Steps(), (std::vector{1100, 1190, 1200}));
}

}  // namespace
}  // namespace jorvel
