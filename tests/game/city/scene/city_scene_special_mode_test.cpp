#include "engine/base/date_time.h"
#include "game/city/scene/city_scene_test.h"
#include "game/core/time/date_time_util.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/progress/city_saves.h"

namespace jorvel {
namespace {

using FlagId = Data::User::JorvelModeSaves::FlagId;

// A ranking that runs, in a special mode that opened while every city was cleared; in this fixture they are not,
// so a ranking that ends closes the mode.
class CitySceneSpecialModeTest : public CitySceneTest {
 protected:
  CitySceneSpecialModeTest() {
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
  }
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());
}

TEST_F(CitySceneSpecialModeTest, TheStandingsFromTheBannerMarkTheStartAsSeen) {
  mScene->ChangeMode(StateMode::JorvelRanking);
  UntilPopup(Key::JRRankingPopup);
  EXPECT_TRUE(IsShown("Window/Time/Value"));
  PressBack();
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(special().mFlag.IsOn(FlagId::WatchedStartPopup));
}

TEST_F(CitySceneSpecialModeTest, ARewardThatWasNotCollectedInTimeIsLostAndTheModeCloses) {
  const int coins = save().mItem->GetItemNum(Define::Item::Id::FreeCoin);
  special().mRankingEndTime = special().mRankingRewardEndTime = DateTimeUtil::Now().AddSeconds(-60);
  mScene->ChangeMode(StateMode::ShowDialogGoOvertimeRanking);
  UntilPopup(Key::JRRewardLostPopup);
  Tap("Window/Buttons/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return !mScene->IsBusy() && mScene->Mode() == StateMode::City; }));
  EXPECT_FALSE(special().mRankingStarted);
  EXPECT_EQ(save().mItem->GetItemNum(Define::Item::Id::FreeCoin), coins);
  EXPECT_FALSE(special().IsOpen);
  EXPECT_EQ(special().OpenTime, 0);
  EXPECT_TRUE(mScene->m_HasEndOfJorvelMode);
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
}

}  // namespace
}  // namespace jorvel
