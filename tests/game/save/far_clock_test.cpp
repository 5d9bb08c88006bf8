// A clock once far ahead, and set right before the next launch: each mark that the save keeps of a moment then gives
// today's behaviour. What was done on the far day holds for the rest of today, so nothing is paid twice, and the next
// game day comes as it would have.
#include "game/events/missions/mission_manager.h"
#include "game/save/commerce/ad.h"
#include "game/save/commerce/shop.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/shop/shop_test.h"

namespace jorvel {
namespace {

using Status = Data::User::MissionSave::MISSIONSTATUS;
using Define::AdFlag::Id::FreeHeartLimitOver;

constexpr double kFarAhead = 513.0 * 86400;
constexpr int kDailyPlays = 2000001;
constexpr int kEventLogins = 5001002;
constexpr int kBoxId = 1;
constexpr int kSpendCoins = 18;

class FarClockTest : public ShopTest {
 protected:
  FarClockTest() { AwaitMissions(); }

  static MissionManager& missions() { return MissionManager::Instance(); }
  static Data::User::MissionSave& progress(int id) { return *save().mMissions->GetMissionSave(id); }
  static Data::User::Ad& ad() { return *save().mAd; }
  static Data::User::Shop& shop() { return *save().mShop; }

  void AwaitMissions() {
    player().mCurrentCityID = 1;
    ASSERT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
  }

  void LoadEvent(int64_t start, int64_t end) {
    const Completion<MissionManager::SetPtr> loaded;
    missions().LoadEventMission("EventMissionData_001", loaded, {}, {"2000000", start, end});
    Finish(loaded);
    missions().UpdateActiveMission();
  }
};

TEST_F(FarClockTest, EveryMarkLeftByAClockFarAheadHoldsForTodayAndLetsTheNextDayCome) {
  const int64_t realNow = Now();
  Setting daily = Sale(101, 2600, OfferType::DAILY);
  daily.limit = 1;
  Setting single = Sale(3, 1060, OfferType::SPECIAL);
  single.limit = 1;
  const std::vector<Setting> settings{daily, Sale(102, 2601, OfferType::DAILY), Sale(5, 1000, OfferType::NORMAL),
                                      single};
  const ShopManager::Condition heldAfterDismissals{Type::ExcludeMultiCanceler, {1, 3, 2}};
  const ShopManager::Condition membershipOfferedADayAgo{Type::VipOfferPassedDays, {1}};

  const struct {
    std::string_view what;
    // While the clock is far ahead, as the player does it.
    std::function<void()> play;
    // Whether what was done then still holds.
    std::function<bool()> held;
  } marks[] = {
      {"the day's to-dos, claimed",
       [] {
         missions().GrantAllClear_Daily();
         progress(kDailyPlays).SetStatus(Status::CLOSE);
         save().SaveMissionData();
       },
       [this] {
         StepFrames();
         return progress(kDailyPlays).Status() == Status::CLOSE;
       }},
      {"the event's login of the day",
       [] { missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); }); },
       [this] {
         missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); });
         StepFrames();
         return progress(kEventLogins).Value0() == 1;
       }},
      {"the daily sale, bought",
       [] {
         items().AddFreeCoin(1000);
         ShopManager::BuySaleItem(*ShopManager::GetDailySaleItem(false), kSpendCoins, false);
       },
       [] { return !ShopManager::GetDailySaleItem(false); }},
      {"the offer that popped up",
       [] {
         const ShopManager::Offer offer = ShopManager::GetOfferPopupItem();
         ASSERT_TRUE(offer);
         offer->mPlayerSaleInfo->popcount = 1;
         offer->mPlayerSaleInfo->poptime = shop().mPoppedTime = Now();
         shop().SetSaleInfo(offer->mPlayerSaleInfo);
         save().SaveShopData();
       },
       [] { return !ShopManager::GetOfferPopupItem(); }},
      {"the single heart of the day", [] { ASSERT_TRUE(ShopManager::GetSpecialOfferItem(3)); },
       [] { return !ShopManager::GetSpecialOfferItem(3); }},
      {"an offer held back after dismissals",
       [] {
         shop().SetSaleInfo(std::make_shared<ShopManager::SaleInfo>(
             ShopManager::SaleInfo{.offerid = 7, .restricttime = Now() + 2 * kHour}));
         save().SaveShopData();
       },
       [&] { return !ShopManager::CheckCondition(7, heldAfterDismissals); }},
      {"the membership offered",
       [] {
         shop().mVipInfo.showoffertime = Now();
         save().SaveShopData();
       },
       [&] { return !ShopManager::CheckCondition(0, membershipOfferedADayAgo); }},
      {"a souvenir box, locked for twelve hours",
       [] {
         items().AddLockSouvenirBox(kBoxId);
         save().SaveItemData();
       },
       [] { return items().GetCanOpenSouvenirBoxCount() == 0; }},
      {"the film present of the day",
       [] {
         ad().UpdateViewCountDay();
         ad().GotPresent();
         save().SaveViewedAdCount();
       },
       [] {
         ad().UpdateViewCountDay();
         return ad().mPresentCountDay == 1 && ad().GetViewCountDay_Present() == 1;
       }},
      {"the free hearts of the day, used up",
       [] {
         ad().UpdateViewCountDay();
         ad().GotFreeHeart(1);
         save().SaveViewedAdCount();
       },
       [] {
         ad().UpdateViewCountDay();
         return ad().mFlags.IsOn(FreeHeartLimitOver);
       }},
      {"the news, \"not today\"",
       [] {
         player().LastIgnoreReadNoticeTimeStamp = Now();
         save().SavePlayerData();
       },
       [] { return player().IsNoticeIgnoredToday(); }},
  };

  // What the server and the tables give at each launch.
  const auto launch = [&] {
    LoadTables();
    Serve(settings);
    ShopManager::UpdateServerDailySetting({{{101, 1}, {102, 1}}});
    LoadEvent(realNow - kDay, realNow + static_cast<int64_t>(kFarAhead) + 3 * kDay);
  };
  save().mStages->SetPuzzleStageClear(1001015, Define::City::TimeZone::Day, 1, 2);
  SkipSeconds(kFarAhead);
  launch();
  StepFrames();
  for (const auto& mark : marks) {
    mark.play();
    EXPECT_TRUE(mark.held()) << mark.what;
  }

  RestartGame({}, kFarAhead);
  AwaitMissions();
  launch();
  for (const auto& mark : marks) EXPECT_TRUE(mark.held()) << mark.what << ", once the clock was set right";

  SkipSeconds(kDay);
  launch();
  for (const auto& mark : marks) EXPECT_FALSE(mark.held()) << mark.what << ", a day later";
}

// Forth to the far day again after the clock was set right: that day's to-dos, event login and videos were had then,
// and none of them comes again on it. The day after it begins as any other.
TEST_F(FarClockTest, AClockMovedBackAndForthBeginsNoFarDayTwice) {
  const int64_t realNow = Now();
  const auto launch = [&] { LoadEvent(realNow - kDay, realNow + static_cast<int64_t>(kFarAhead) + 3 * kDay); };
  const auto logIn = [this] {
    missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); });
    StepFrames();
  };
  // A new game day in the city: its first frame, the event's login and the videos' day.
  const auto dayInTheCity = [&] {
    StepFrames();
    logIn();
    ad().UpdateViewCountDay();
  };
  SkipSeconds(kFarAhead);
  launch();
  StepFrames();
  missions().GrantAllClear_Daily();
  progress(kDailyPlays).SetStatus(Status::CLOSE);
  logIn();
  ad().UpdateViewCountDay();
  ad().GotPresent();
  save().SaveAll(true);

  RestartGame({}, kFarAhead);
  AwaitMissions();
  launch();
  logIn();
  ad().UpdateViewCountDay();
  save().SaveAll(true);

  RestartGame({}, -kFarAhead);
  AwaitMissions();
  launch();
  dayInTheCity();
  EXPECT_EQ(progress(kDailyPlays).Status(), Status::CLOSE);
  EXPECT_EQ(progress(kEventLogins).Value0(), 1);
  EXPECT_EQ(ad().mPresentCountDay, 1);
  EXPECT_EQ(ad().GetViewCountDay_Present(), 1);

  SkipSeconds(kDay);
  dayInTheCity();
  EXPECT_EQ(progress(kDailyPlays).Status(), Status::NOTCLEAR);
  EXPECT_EQ(progress(kEventLogins).Value0(), 2);
  EXPECT_EQ(ad().mPresentCountDay, 0);
}

// The days since the player began, which offers follow, count from the launch that set the clock right.
TEST_F(FarClockTest, APlayerWhoBeganWithTheClockFarAheadBeganAtTheLaunchThatSetItRight) {
  SkipSeconds(kFarAhead);
  player().StartTime = Now();
  save().SavePlayerData();
  RestartGame({}, kFarAhead);
  EXPECT_EQ(player().StartTime, Now());
  EXPECT_TRUE(ShopManager::CheckCondition(0, {Type::ElapsedDays, {0, 1}}));
}

}  // namespace
}  // namespace jorvel
