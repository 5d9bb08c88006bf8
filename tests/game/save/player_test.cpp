/*
 * Checks the values that the player's record and its neighbours in the save derive from one
 * another: current and next stage, star and clear counts, repairs on loading, user infos and
 * options. A stage ID is 1000000 plus 1000 times the city plus the order, so 1002003 is the third
 * stage of city 2. Day and night progress are kept apart, and -1 stands for no next stage. Within
 * a test the steps share one save, so each builds on those before it.
 */
#include "game/master/collection/character_datas.h"
#include "game/save/all_records.h"
#include "platform/device/local_device.h"
#include "support/game_test.h"

namespace jorvel {
namespace {

using namespace Data::User;
using enum Define::City::TimeZone;

class PlayerTest : public GameTest {
 protected:
  static void Win(int stageId, Define::City::TimeZone timeZone, int stars = 1) {
    save().mStages->SetPuzzleStageClear(stageId, timeZone, 100, stars);
  }
};

TEST_F(PlayerTest, ChangesAreAnnouncedOnceTheyHold) {
  std::vector<int> heard;
  // The listener reads the ID from the player, so each entry proves that the new stage was already
  // set when it was announced. Setting 1001001 and the impossible 9999 leave no entry.
  player().OnChangedStage.Add([&](int) { heard.push_back(player().mCurrentStageID); });
  player().SetCurrentStageID(1001001);
  player().SetCurrentStageOrderID(7);
  player().SetCurrentStageDisplayID(9999);
  player().SetCurrentStageDisplayID(59);
  EXPECT_FALSE(player().SetNextStage());
  // The two calls together move one stage only, from 59 to the city's last, 60, and neither is
  // announced.
  EXPECT_TRUE(player().SetNextStage());
  EXPECT_EQ(player().mCurrentStageID, 1001060);
  EXPECT_THAT(heard, testing::ElementsAre(1001007, 1001059));
}

TEST_F(PlayerTest, TheNextDayChallengeStopsAtTheLastOpenCity) {
  // After stage 60 the next city follows if the limit allows it: 1003060 gives -1 with a limit of
  // 3 and 1004001 with 4. The limit is not enough by itself, as 1004060 gives -1 even with 9.
  const struct {
    int cleared, maxCity, next;
  } cases[] = {{0, 3, 1001001},  {1001059, 3, 1001060}, {1001060, 3, 1002001},
               {1003060, 3, -1}, {1003060, 4, 1004001}, {1004060, 9, -1}};
  for (const auto& [cleared, maxCity, next] : cases) {
    player().mLatestClearStageID = cleared;
    player().mMaxCityID = maxCity;
    EXPECT_EQ(player().GetLatestNextChallengeStageID(Day), next) << cleared;
  }
}

TEST_F(PlayerTest, TheNextNightChallengeNeedsACityClearedByDay) {
  EXPECT_EQ(player().GetLatestNextChallengeStageID(Night), -1);
  save().mCitys->GetCitySaveData(1)->SetClear(Day);
  Win(1001001, Night);
  Win(1001002, Night);
  EXPECT_EQ(player().GetLatestNextChallengeStageID(Night), 1001003);
  // The night has its own city limit: at 0 it closes city 1 again, although the day's clear and
  // the night wins still stand.
  player().mMaxCityIDNight = 0;
  EXPECT_EQ(player().GetLatestNextChallengeStageID(Night), -1);
}

TEST_F(PlayerTest, CountsFollowTheStageSaves) {
  Win(1002003, Day, 3);
  Win(1001060, Day, 2);
  Win(1001060, Night, 1);
  save().mStages->SetPuzzleStagePlay(1002004, Day);
  // The latest stage is the highest ID won, not the last win made: 1002003 was won before 1001060.
  // Stage 1002004 was played but not cleared, so it does not count.
  player().RecalLatestClearStageID(Day);
  player().RecalLatestClearStageID(Night);
  EXPECT_EQ(player().mLatestClearStageID, 1002003);
  EXPECT_EQ(player().mLatestNightClearStageID, 1001060);

  EXPECT_EQ(save().GetTotalCityStar(1), 3);
  EXPECT_EQ(save().GetTotalCityStar(1, Night), 1);
  EXPECT_EQ(save().GetTotalCityStar(3), 0);
  EXPECT_EQ(save().GetTotalCityClearNum(1), 2);
  EXPECT_EQ(save().GetTotalCityClearNum(2, Day), 1);

  CitySaves onlyTheSecond;
  // Called only to create the entry for city 2. The totals cover just the cities present, so the
  // wins of city 1 in the stage saves are left out.
  onlyTheSecond.GetCitySaveData(2);
  const auto [day, night] = Data::UserData::GetTotalClearNum_TimeZones(onlyTheSecond, *save().mStages);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(night, 0);
}

TEST_F(PlayerTest, OldSavesGetBackUpTo240LostStars) {
  for (int order = 1; order <= 45; ++order) {
    for (const auto timeZone : {Day, Night}) Win(1001000 + order, timeZone, 3);
  }
  save().mActionLogSaves->mOpenStarTrunkInNomalModeNum = 1;  // Of the 270 stars, 250 should be left.
  // The repair fills a gap of at most 240 in saves older than 1012. Holding 10 leaves a gap of
  // exactly 240, which is filled; holding 9 leaves 241, so nothing is changed, and 251 is already
  // more than expected.
  const struct {
    int version, held, repaired;
  } cases[] = {{1011, 10, 250}, {1012, 10, 10}, {1011, 9, 9}, {1011, 251, 251}};
  for (const auto& [version, held, repaired] : cases) {
    save().mItem->SetStar(held);
    player().version = version;
    Player::Deserialize(ToMessagePack(player()));
    save().BeforeV1010_StarBugFix();
    EXPECT_EQ(save().mItem->Star(), repaired) << version << ", " << held;
  }
}

TEST_F(PlayerTest, LoadingOpensWhatClearedStagesShouldHaveOpened) {
  using Define::OtherFlag::Id;
  // These wins go straight into the stage saves, so the flag has to come from the load after the
  // restart.
  Win(1001030, Day);
  Win(1001045, Night);
  save().SaveAll();
  RestartGame();
  EXPECT_TRUE(player().OtherFlag.IsOn(Id::OpenEvent_BoostRush));
  EXPECT_FALSE(player().OtherFlag.IsOn(Id::OpenEvent, Id::OpenNightMode));
}

struct Profile {
  std::string FriendID = "F1", Name = "Ren", BestShotHash;
  int32_t IconID = 30002, PartnerID = 20002, LastLogin = -1, LatestClearStageID = 1002001,
          LatestNightModeStageID = 1001009;
  int32_t JorvelClearNum = 0, StarNum = 0, PartnerNum = 0, PhotoNum = 0;
};

TEST_F(PlayerTest, UserInfosAreMadeFromProfilesAndComparedByPerson) {
  const auto ren = UserInfoOther::Create(Profile(), Night);
  EXPECT_EQ(ren->LatestStageID, 1001009);
  // The profile's -1 turns into the largest unsigned value, so an unknown login compares as later
  // than any real time.
  EXPECT_EQ(ren->LoginTime, UINT64_MAX);
  EXPECT_EQ(UserInfoOther::Create(Profile(), Day)->LatestStageID, 1002001);
  EXPECT_EQ(UserInfoOther::Create(Profile{.FriendID = " "}, Day), nullptr);
  // Only the FriendID decides: another icon is still the same person.
  EXPECT_TRUE(ren->Equals(UserInfoOther::Create(Profile{.IconID = 30009}).get()));
  EXPECT_FALSE(ren->Equals(UserInfoOther::Create(Profile{.FriendID = "F2"}).get()));

  EXPECT_EQ(UserInfoHollin::Create(4), nullptr);
  Masters().mHollinCharacterDatas = std::make_shared<CharacterDatas>();
  // The top byte, 0x12, is not used as alpha: the colour comes out as opaque red.
  Masters().mHollinCharacterDatas->datas[4] = {.character_id = 4, .crayon_color_hex = 0x12FF0000};
  const auto character = UserInfoHollin::Create(4);
  EXPECT_EQ(character->CrayonColor(), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(ren->Equals(character.get()));
  EXPECT_FALSE(character->Equals(ren.get()));
}

TEST_F(PlayerTest, OptionsFollowTheDeviceAndAnnounceBadges) {
  Option& option = *save().mOption;
  EXPECT_EQ(option.SettingFlag.Flag, 28);
  LocalDevice::Current().allowsNotifications = false;
  // Asking is not a pure read: with the device refusing, it also clears the bit worth 4, so 28
  // becomes 24. Setting the option puts the bit back even while the device still refuses.
  EXPECT_FALSE(option.UseNotifcation());
  EXPECT_EQ(option.SettingFlag.Flag, 24);
  option.SetUseNotifcation(true);
  EXPECT_EQ(option.SettingFlag.Flag, 28);

  int changes = 0;
  option.OnChangeBadgesEvent.Add([&] { ++changes; });
  // The first 0 counts as a change because no value was set before, the repeated 0 does not, and 2
  // does: two announcements.
  for (const int value : {0, 0, 2}) option.SetBadgeValue(Define::Jorvel::BadgeType::Mail, value);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace jorvel
