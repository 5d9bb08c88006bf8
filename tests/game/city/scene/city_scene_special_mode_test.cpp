#include "engine/base/date_time.h"
#include "game/city/scene/city_scene_test.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/save/events/event_save.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/progress/city_saves.h"
#include "support/awake.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

using FlagId = Data::User::JorvelModeSaves::FlagId;

// A ranking that runs, in a special mode that opened while every city was cleared; in this fixture they are not,
// so a ranking that ends closes the mode.
class CitySceneSpecialModeTest : public CitySceneTest {
 protected:
  CitySceneSpecialModeTest() { RunRanking(); }

  static void RunRanking() {
    special().IsOpen = true;
    special().OpenTime = 1;
    special().mRankingStarted = true;
    special().mRankingEndTime = DateTimeUtil::Now().AddSeconds(3600);
    special().mRankingRewardEndTime = DateTimeUtil::Now().AddSeconds(7200);
  }

  static Data::User::JorvelModeSaves& special() { return *save().mJorvelModeSaves; }
};

TEST_F(CitySceneSpecialModeTest, TheRankingsStartOpensTheStandingsOnlyOnOkAndCountsAsSeenEitherWay) {
  for (const bool ok : {false, true}) {
    special().mFlag.Off(FlagId::WatchedStartPopup);
    mScene->ChangeMode(StateMode::ShowDialogBeginRanking);
    UntilPopup(Key::JRStartPopup);
    Tap(ok ? "Window/Buttons/BtnOK" : "Window/BtnClose");
    if (ok) {
      UntilPopup(Key::JRRankingPopup);
      Tap("Window/BtnClose");
    }
    ASSERT_TRUE(StepUntil([&] { return Idle(); })) << ok;
    EXPECT_TRUE(special().mFlag.IsOn(FlagId::WatchedStartPopup)) << ok;
    EXPECT_THAT(OpenPopups(), testing::IsEmpty());
    // Saved as it was answered, while the city idles after it.
    RestartGame();
    EXPECT_TRUE(special().mFlag.IsOn(FlagId::WatchedStartPopup)) << ok;
    OpenMainScene();
    Prepare();
    RunRanking();
    OpenScene();
    ASSERT_TRUE(StepUntil([&] { return Idle(); })) << ok;
  }
}

TEST_F(CitySceneSpecialModeTest, TheStandingsFromTheBannerMarkTheStartAsSeen) {
  mScene->ChangeMode(StateMode::JorvelRanking);
  UntilPopup(Key::JRRankingPopup);
  EXPECT_TRUE(IsShown("Window/Time/Value"));
  PressBack();
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(special().mFlag.IsOn(FlagId::WatchedStartPopup));
}

// The rank that the banner has moved to is saved as it is shown: the city idles after it, and a relaunch does not move
// the banner from the old rank again.
TEST_F(CitySceneSpecialModeTest, AShownChangeOfRankOutlastsARelaunch) {
  special().mRankingMyRank = 2;
  special().mRankingLastMyRank = 5;
  save().SaveJorvelModeData(true);
  mScene->ChangeMode(StateMode::ShowRankingChangeEffect);
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(special().mRankingLastMyRank, 2);
  RestartGame();
  EXPECT_EQ(special().mRankingLastMyRank, 2);
}

TEST_F(CitySceneSpecialModeTest, ARewardThatWasNotCollectedInTimeIsLostAndTheModeCloses) {
  const int coins = save().mItem->GetItemNum(Define::Item::Id::FreeCoin);
  special().mRankingEndTime = special().mRankingRewardEndTime = DateTimeUtil::Now().AddSeconds(-60);
  save().SaveJorvelModeData(true);
  mScene->ChangeMode(StateMode::ShowDialogGoOvertimeRanking);
  UntilPopup(Key::JRRewardLostPopup);
  Tap("Window/Buttons/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return !mScene->IsBusy() && mScene->Mode() == StateMode::City; }));
  EXPECT_FALSE(special().mRankingStarted);
  EXPECT_EQ(save().mItem->GetItemNum(Define::Item::Id::FreeCoin), coins);
  EXPECT_FALSE(special().IsOpen);
  EXPECT_EQ(special().OpenTime, 0);
  EXPECT_TRUE(mScene->m_HasEndOfJorvelMode);
  // The closed mode is in its own file, and stays closed.
  RestartGame();
  EXPECT_FALSE(special().IsOpen);
}

TEST_F(CitySceneSpecialModeTest, TheStartDialogStampsTheOpeningAndShowsTheGuidanceEachTime) {
  special().OpenTime = 0;
  player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_JORVELMODE1);
  mScene->ChangeMode(StateMode::ShowDialogStartJorvelMode);
  UntilPopup(Key::TutorialGuideImagePopup);
  EXPECT_NE(special().OpenTime, 0);
  Tap("BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(player().mCurrentCityID, 1);
  EXPECT_TRUE(player().TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_JORVELMODE1));
  RestartGame();
  EXPECT_TRUE(player().TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_JORVELMODE1)) << "saved as it was answered";
  EXPECT_NE(special().OpenTime, 0);
}

// Closed while its guidance is up, the start has not been given: the next launch gives it again.
TEST_F(CitySceneSpecialModeTest, TheStartIsSavedOnlyAsItsGuidanceIsAnswered) {
  special().OpenTime = 0;
  player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_JORVELMODE1);
  save().SaveJorvelModeData(true);
  save().SavePlayerData(true);
  mScene->ChangeMode(StateMode::ShowDialogStartJorvelMode);
  UntilPopup(Key::TutorialGuideImagePopup);
  RestartGame();
  EXPECT_EQ(special().OpenTime, 0);
}

// A boost rush that runs, with its start popup not yet watched.
class CitySceneBoostRushTest : public CitySceneTest {
 protected:
  CitySceneBoostRushTest() {
    const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
    const Jorvel_App_API::Schedule rush{.ScheduleID = "500000",
                                        .ScheduleCategory = "Event",
                                        .ScheduleType = "BoostRush",
                                        .ValidAt = now - 1,
                                        .InvalidAt = now + 3600,
                                        .BufferdAt = now + 3600};
    Jorvel_App_API::ScheduleResponse response;
    response.Schedules = {rush};
    save().mEventSaves->SyncSchedules(response);
    ScheduleManager::Instance().mCurrentSchedule_BoostRush = std::make_shared<Jorvel_App_API::Schedule>(rush);
  }
  ~CitySceneBoostRushTest() override { ScheduleManager::Instance().mCurrentSchedule_BoostRush = nullptr; }
};

TEST_F(CitySceneBoostRushTest, TheStartDialogIsWatchedOnceAndClosingItGoesBackToTheCity) {
  mScene->ChangeMode(StateMode::ShowDialogBeginBoostRush);
  UntilPopup(Key::BoostRushInfoPopup);
  EXPECT_TRUE(ScheduleManager::Instance().mCurrentSave_BoostRush()->watchedStartPopup());
  Tap("Window/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_FALSE(Visited(StateMode::GotoPuzzle));
  // Saved once it was answered, while the city idles after it.
  RestartGame();
  const auto kept = save().mEventSaves->GetSave<Data::User::BoostRushSave>("500000");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->watchedStartPopup());
}

// The popup's time left turns with the clock's seconds; neither it nor the hub's wait for it asks for a frame between.
TEST_F(CitySceneBoostRushTest, ThePopupCountsItsSecondsWithoutAFrameOfItsOwn) {
  mScene->ChangeMode(StateMode::BoostRush);
  UntilPopup(Key::BoostRushInfoPopup);
  StepSeconds(1);
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_FALSE(IsAwake("BoostRushInfoPopup"));
  const std::string shown = TextAt("Time/Left");
  EXPECT_TRUE(StepUntil([&] { return TextAt("Time/Left") != shown; }, 1.05));
}

TEST_F(CitySceneBoostRushTest, PlayStartsTheNextStageWhereThePlayerStandsAndElseAsksToMoveThere) {
  // Elsewhere: the question comes over the popup, and cancelling it keeps the popup.
  player().SetCurrentStageID(player().GetLatestNextChallengeStageID(Zone::Day) + 1);
  mScene->ChangeMode(StateMode::BoostRush);
  UntilPopup(Key::BoostRushInfoPopup);
  Tap("BtnPlay");
  UntilPopup(Key::CommonPopupS);
  Tap("BtnCancel");
  EXPECT_THAT(OpenPopups(), testing::ElementsAre("BoostRushInfoPopup"));
  Tap("Window/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_FALSE(ScheduleManager::Instance().mCurrentSave_BoostRush()->watchedStartPopup());

  // Where the player stands: no question, and the stage starts.
  player().SetCurrentStageID(player().GetLatestNextChallengeStageID(Zone::Day));
  mScene->ChangeMode(StateMode::BoostRush);
  UntilPopup(Key::BoostRushInfoPopup);
  Tap("BtnPlay");
  ASSERT_TRUE(StepUntil([&] { return mScene->Mode() == StateMode::GotoPuzzle; }));
  EXPECT_THAT(OpenPopups(), testing::Not(testing::Contains("CommonPopupS")));
}

}  // namespace
}  // namespace jorvel
