#include "engine/async/scheduler.h"
#include "game/core/time/date_time_util.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/save/all_records.h"
#include "game/save/challenge_stage.h"
#include "game/save/files/crypt_utils.h"
#include "support/awake.h"
#include "support/game_test.h"

namespace jorvel {
namespace {

using UserDataManagerTest = GameTest;

// The fifth stage of each city loads by night; the sixth of the second is damaged.
void FetchFifthStages(const std::string& address, const std::function<void(std::optional<ByteSpan>)>& done) {
  const std::set<std::string> sound{"StageData001005", "StageData001065", "StageData001125", "StageData001185"};
  if (sound.contains(address)) return done(CryptUtils::EncryptRJ128(ToLz4MessagePack(PuzzleStageData())));
  done(address == "StageData001066" ? std::optional(AsBytes("rubbish")) : std::nullopt);
}

TEST_F(UserDataManagerTest, TheBackupSpanRunsDownInStepsOfTen) {
  save().mConnectionSaves->mUploadBackupTimer = 27;
  StepSeconds(1);
  for (const int left : {17, 7, 0}) {
    StepSeconds(10);
    EXPECT_EQ(save().mConnectionSaves->mUploadBackupTimer, left);
  }
}

TEST_F(UserDataManagerTest, InfiniteLifeIsCountedFrameByFrameOnlyWhileThereIsSome) {
  StepSeconds(1.1);
  const int idle = WaitingForAFrame();
  Data::User::Item& items = *save().mItem;
  items.AddInfinityLifeTime(600);
  StepSeconds(1.1);
  EXPECT_EQ(WaitingForAFrame(), idle + 1);
  const double left = items.mInfilintyLifeReminingPlayTime;
  StepSeconds(2);
  EXPECT_NEAR(items.mInfilintyLifeReminingPlayTime, left - 2, 0.02);
  // Counted from the frame after it was given.
  EXPECT_NEAR(left, 600 - 1.1, 0.02);

  items.mInfilintyLifeReminingPlayTime = 0;
  StepSeconds(0.1);
  EXPECT_EQ(WaitingForAFrame(), idle);
}

// The soonest that any wait of the game's routines is due, in real seconds.
double SecondsToAnyWait() { return Engine::Get<Scheduler>().SecondsToWork(); }

// Lives change only at the second that one is due, or when one is spent or given: the check sleeps in between.
TEST_F(UserDataManagerTest, ALifeComesBackAtItsSecondAndNothingLooksInBetween) {
  Data::User::Item& items = *save().mItem;
  StepSeconds(1);
  const int full = items.LifeCount();
  EXPECT_GT(SecondsToAnyWait(), 1);

  items.SubLifeCount(1);
  const int64_t spent = DateTimeUtil::NowSeconds();
  StepFrames(2);
  EXPECT_GT(SecondsToAnyWait(), 1);
  SkipSeconds(static_cast<double>(spent + Data::User::Item::LifeRecoverSec - 1) - Time::wallClock());
  StepFrames(2);
  EXPECT_EQ(items.LifeCount(), full - 1);
  EXPECT_GT(SecondsToAnyWait(), 0.5);
  ASSERT_TRUE(StepUntil([&] { return items.LifeCount() == full; }, 2));
  EXPECT_EQ(DateTimeUtil::NowSeconds(), spent + Data::User::Item::LifeRecoverSec);
  EXPECT_LT(Time::wallClock() - static_cast<double>(DateTimeUtil::NowSeconds()), 2 * Engine::kFixedStep);
}

TEST_F(UserDataManagerTest, ALifeThatComesBackIsSaved) {
  save().mItem->SubLifeCount(1);
  save().SaveAll();
  const int lives = save().mItem->LifeCount();
  player().UserName = "Saved with the life";
  SkipSeconds(86400);
  StepSeconds(0.25);
  EXPECT_EQ(save().mItem->LifeCount(), lives + 1);
  RestartGame();
  EXPECT_EQ(player().UserName, "Saved with the life");
}

TEST_F(UserDataManagerTest, BoostersOpenWithTheSixthStage) {
  const UserDataManager& manager = UserDataManager::Instance();
  EXPECT_FALSE(manager.IsPuzzleItemOpen());
  player().SetCurrentStageID(1001006);
  EXPECT_TRUE(manager.IsPuzzleItemOpen());
  player().SetCurrentStageID(1001002);
  save().mStages->SetPuzzleStageClear(1001006, Define::City::TimeZone::Day, 100, 1);
  EXPECT_TRUE(manager.IsPuzzleItemOpen());
}

TEST_F(UserDataManagerTest, TheChallengeIsAReachedNightStageThatLoadsAndWasNotPlayedLately) {
  const auto drawMany = [&] {
    std::set<int> drawn;
    for (int i = 0; i < 20; ++i) drawn.insert(Finish(DrawChallengeStage(FetchFifthStages)));
    return drawn;
  };
  EXPECT_THAT(drawMany(), testing::ElementsAre(1002005, 1003005));
  save().mJorvelModeSaves->mLastStages.push_back(1003005);
  EXPECT_THAT(drawMany(), testing::ElementsAre(1002005));

  player().mMaxCityIDNight = 1;
  int drawn = -1;
  UserDataManager::Instance().RandomJorvelModeChallengeStageID([&](int stageId) { drawn = stageId; });
  EXPECT_EQ(drawn, 0);
}

TEST_F(UserDataManagerTest, TheSpecialModeKeepsItsChallengeAndKeepsANewOneOnlyWhenOneIsDrawn) {
  Data::User::JorvelModeSaves& mode = *save().mJorvelModeSaves;
  mode.mChallengeStage = 1002007;
  EXPECT_EQ(Finish(EnsureChallengeStage(FetchFifthStages)), 1002007);
  EXPECT_TRUE(mode.mLastStages.empty());

  mode.mChallengeStage = 0;
  player().mMaxCityIDNight = 1;
  EXPECT_EQ(Finish(EnsureChallengeStage(FetchFifthStages)), 0) << "No city is open from which to draw one";
  EXPECT_EQ(mode.mChallengeStage, 0);

  player().mMaxCityIDNight = 2;
  const int drawn = Finish(EnsureChallengeStage(FetchFifthStages));
  EXPECT_EQ(drawn, 1002005);
  EXPECT_EQ(save().mJorvelModeSaves->mChallengeStage, drawn);
  EXPECT_THAT(save().mJorvelModeSaves->mLastStages, testing::ElementsAre(drawn));
}

}  // namespace
}  // namespace jorvel
