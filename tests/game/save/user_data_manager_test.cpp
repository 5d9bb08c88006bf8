#include "engine/async/scheduler.h"
#include "engine/scene/time.h"
#include "game/core/time/clock_second.h"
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

// Infinite life is used up by play, whether the loop steps each frame or sleeps and steps them on waking; it wakes the
// game only as its whole seconds turn, each in the frame of its moment, and only while there is some.
TEST_F(UserDataManagerTest, InfiniteLifeIsCountedAsPlayedThroughRestsAndWakesOnlyAsItsSecondsTurn) {
  StepSeconds(1.1);
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  Data::User::Item& items = *save().mItem;
  // What a save holds.
  const auto saved = [&] {
    save().SaveItemData();
    return items.mInfilintyLifeReminingPlayTime;
  };
  items.AddInfinityLifeTime(600);
  // Counted from the frame after it was given, as the frames would count it.
  const double from = Time::unscaledTime();
  StepFrames();
  const auto played = [from] { return 600 - (Time::unscaledTime() - from); };
  StepSeconds(1.1);
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_NEAR(saved(), played(), 1e-3);

  // What shows the seconds left would read those of each shown frame's moment.
  const auto shownRight = [&](double left) {
    const auto shown = static_cast<double>(items.GetInfinityLifeRemineSec());
    return shown <= left + 1e-6 && shown > left - 1 - 1e-6;
  };
  int wrong = 0;
  const int shows = RestSeconds(20, [&] { wrong += shownRight(played()) ? 0 : 1; });
  EXPECT_EQ(wrong, 0);
  EXPECT_NEAR(saved(), played(), 1e-3);
  // One a second, besides the backup's span each ten and the first frames' worker jobs.
  EXPECT_LE(shows, 25);

  // Minimised, or asleep, the game spends clock time and no play time: then the clock ends it first, and it turns with
  // the clock's seconds.
  const double left = saved();
  mEngine->SetPaused(true, Time::realTime());
  mEngine->SetPaused(false, Time::realTime() + 100);
  const auto byClock = [&] {
    return DateTimeUtil::BetweenSeconds(DateTimeUtil::Now(), items.mInfilintyLifeExpireDate);
  };
  wrong = 0;
  EXPECT_LE(RestSeconds(5, [&] { wrong += items.GetInfinityLifeRemineSec() == byClock() ? 0 : 1; }), 7);
  EXPECT_EQ(wrong, 0);
  EXPECT_NEAR(saved(), left - 5, 1e-3);
  EXPECT_LT(byClock(), left - 95);
}

// It ends, with the hearts back, at the frame in which the play time left falls below a second, or in which the
// clock reaches its end; then nothing is counted.
TEST_F(UserDataManagerTest, InfiniteLifeEndsAtItsMomentByPlayTimeOrByTheClock) {
  Data::User::Item& items = *save().mItem;
  const struct {
    const char* what;
    int64_t clockSeconds;
    double playTime;
  } cases[] = {{"by the clock", 3, 100}, {"by play time", 50, 3.5}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    StepSeconds(0.3);
    items.AddInfinityLifeTime(test.clockSeconds);
    items.mInfilintyLifeReminingPlayTime = test.playTime;
    const double start = Time::realTime();
    // Counted from the next frame.
    const double byPlay = start + Engine::kFixedStep + test.playTime - 1;
    const double byClock = start + DateTimeUtil::SecondsUntilSecond(DateTimeUtil::NowSeconds() + test.clockSeconds);
    std::optional<double> ended;
    RestSeconds(5, [&] {
      if (!ended && !items.IsInfinityLifeEnable()) ended = Time::realTime();
    });
    ASSERT_TRUE(ended);
    EXPECT_NEAR(*ended, std::min(byPlay, byClock), 2 * Engine::kFixedStep);
    StepSeconds(1.1);
    EXPECT_EQ(items.mInfilintyLifeReminingPlayTime, 0);
    EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  }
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
