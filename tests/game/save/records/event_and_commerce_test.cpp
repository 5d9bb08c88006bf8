#include "engine/codec/byte_text.h"
#include "game/core/time/date_time_util.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/commerce/shop.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "support/engine_test.h"
#include "wire/ranking_records.h"
#include "wire/schedule_records.h"

namespace jorvel::Data::User {
namespace {

using namespace Jorvel_App_API;
using enum Define::City::TimeZone;

class TimedRecordsTest : public EngineTest {
 protected:
  static void SetClock(DateTime time) { DateTimeUtil::SetServerTime(time.ToUnixSeconds()); }
};

TEST_F(TimedRecordsTest, RunningEventsGetSavesThatKeepTheirKinds) {
  const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
  ScheduleResponse response;
  response.Schedules = {{"1", "Event", "PresentCarnival", now, now + 1, 0, ""},
                        {"2", "Event", "EventMission", 5, now + 1, 0, ""},
                        {"3", "Event", "BoostRush", 0, now, 0, ""},
                        {"4", "Sale", "BoostRush", 0, now + 1, 0, ""}};
  EventSaves events;
  events.SyncSchedules(response);
  const auto carnival = events.GetSave<PresentCarnivalSave>("1");
  carnival->SetGotStageFlag(3, 5, Night, true);
  carnival->SetGotStageFlag(999, 1, Day, true);
  carnival->AddPoint(150, 100);

  auto loaded = FromMessagePack<EventSaves>(ToMessagePack(events));
  EXPECT_EQ(loaded.mSaves.size(), 2u);
  EXPECT_EQ(loaded.GetSave<EventToDoSave>("2")->ValidAt, 5);
  const std::string bytes = ToHex(ToMessagePack(*loaded.GetSave<PresentCarnivalSave>("1")));
  EXPECT_THAT(bytes, testing::StartsWith("9d00"));
  EXPECT_THAT(bytes, testing::EndsWith("a13101"
                                       "6400000000"
                                       "8103920002"
                                       "800080"));
}

TEST_F(TimedRecordsTest, OnlyARiseInAFriendsTotalIsGained) {
  PresentCarnivalSave carnival;
  for (const auto& [total, gain] : {std::pair(10, 10), {25, 15}, {20, 0}, {21, 1}}) {
    GetPresentCarnivalPointsResponse response;
    response.FriendPointList = {{"A", total}};
    EXPECT_EQ(carnival.UpdateFirneds(response), gain);
  }
}

TEST_F(TimedRecordsTest, TheRankingCountsStarsSinceItsStartAndThePlayerWinsTies) {
  JorvelModeSaves mode;
  mode.mTotalGetStarCount = 40;
  JorvelRankingMatchingResponse matching;
  matching.Opponents = {{"C", "", 0, 10}, {"B", "", 0, 20}, {"A", "", 0, 30}};
  mode.StartNewRanking(1, 2, matching);
  EXPECT_EQ(mode.CloseTime(), DateTimeUtil::Now().AddDays(3));

  GetJorvelRankingPointsResponse points;
  points.Points = {{"C", 15}, {"B", 25}, {"A", 34}, {"Stranger", 99}};
  mode.mTotalGetStarCount = 44;
  mode.UpdateOpponentPoints(points);
  EXPECT_EQ(std::pair(mode.mRankingMyRank, mode.mRankingLastMyRank), std::pair(3, 1));
  EXPECT_EQ(JorvelModeSaves::Deserialize(JorvelModeSaves::Serialize(mode)).CalRanking().front().friendid, "B");
}

// A ranking begun with the clock far ahead ends three days after the launch that sets the clock right, and gives its
// rewards as long after that as any ranking, not when the far clock would have ended it. One begun now is left be.
TEST_F(TimedRecordsTest, ARankingBegunWithTheClockFarAheadEndsAsOneBegunNow) {
  JorvelModeSaves mode;
  SetClock({2031, 4, 10});
  mode.StartNewRanking(1, 2, {});
  const TimeSpan rewards = mode.mRankingRewardEndTime - mode.mRankingEndTime;
  EXPECT_FALSE(mode.TakeBackFarRanking());
  RestartEngine();
  SetClock({2030, 4, 10});
  EXPECT_TRUE(mode.TakeBackFarRanking());
  EXPECT_EQ(mode.CloseTime(), DateTimeUtil::Now().AddDays(3));
  EXPECT_EQ(mode.mRankingRewardEndTime - mode.mRankingEndTime, rewards);
  EXPECT_FALSE(mode.TakeBackFarRanking());
}

TEST_F(TimedRecordsTest, AMinorsSpendingIsLimitedByTheMonth) {
  Shop shop;
  shop.SetAge(Shop::AGE::AGE_UNDER15);
  shop.AddPurchase(4000);
  EXPECT_EQ(shop.CheckPurchaseLimit(999), Shop::kAllowed);
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), 5000);
  EXPECT_FALSE(shop.NeedSelectAge());
  SetClock({2030, 4, 10});
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), Shop::kAllowed);
  EXPECT_TRUE(shop.NeedSelectAge());
  // A launch with the clock a month ahead, and the next with it set right: what was spent counts on, and the age holds.
  SetClock({2030, 5, 2});
  shop.SetAge(Shop::AGE::AGE_UNDER15);
  shop.AddPurchase(4000);
  RestartEngine();
  SetClock({2030, 4, 11});
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), 5000);
  EXPECT_FALSE(shop.NeedSelectAge());
  SetClock({2030, 6, 1});
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), Shop::kAllowed);
}

// A launch with the clock a year ahead and a purchase in it, then one with the clock set right: what was spent counts
// in the present month, the far month begins no limit again when the clock goes back to it, and the present's next
// month, which turns on the game's day (at 15:00 UTC, midnight in Japan), begins one.
TEST_F(TimedRecordsTest, AMinorsMonthTurnsOnTheGameDayAfterAClockFarAheadIsSetRight) {
  Shop shop;
  SetClock({2030, 4, 10});
  shop.SetAge(Shop::AGE::AGE_UNDER15);
  SetClock({2031, 4, 10});
  shop.AddPurchase(4000);
  for (const DateTime clock : {DateTime(2030, 4, 11), DateTime(2031, 4, 12), DateTime(2030, 4, 12)}) {
    RestartEngine();
    SetClock(clock);
    EXPECT_EQ(shop.CheckPurchaseLimit(1000), 5000) << clock.ToUnixSeconds();
  }
  EXPECT_FALSE(shop.NeedSelectAge());
  SetClock({2030, 4, 30, 14, 59});
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), 5000);
  SetClock({2030, 4, 30, 15, 30});
  EXPECT_EQ(shop.CheckPurchaseLimit(1000), Shop::kAllowed);
  EXPECT_TRUE(shop.NeedSelectAge());
}

TEST_F(TimedRecordsTest, VideosAreCountedByTheGameDay) {
  Ad ad;
  SetClock({2030, 3, 4, 14, 59});
  ad.GotPresent();
  ad.GotFreeHeart(1);
  ad = Ad::Deserialize(Ad::Serialize(ad));
  ad.UpdateViewCountDay();
  EXPECT_EQ(ad.GetViewCountDay(), 2);
  EXPECT_TRUE(ad.mFlags.IsOn(Define::AdFlag::Id::FreeHeartLimitOver));

  SetClock({2030, 3, 4, 15});
  EXPECT_EQ(ad.GetViewCountDay(), 0);
  ad.UpdateViewCountDay();
  EXPECT_EQ(ad.mPresentCountDay, 0);
  EXPECT_EQ(ad.mFlags, BitFlag(1));
}

TEST_F(TimedRecordsTest, ActivityWindowsGoByUtcDatesAndCalendarMonths) {
  ActRecord record;
  float price = 1;
  for (const DateTime time :
       {DateTime(2031, 2, 27, 23), {2031, 2, 28}, {2031, 3, 24, 23}, {2031, 3, 25}, {2031, 3, 31, 9}}) {
    SetClock(time);
    record.AddPurchaseLog(1, std::exchange(price, price * 2));
  }
  for (const auto& [days, amount] : {std::pair(-1, 31), {30, 30}, {7, 24}, {1, 16}, {0, 16}}) {
    EXPECT_EQ(record.GetPurchaseAmount(days), amount) << days;
  }

  for (int count = 0; count < 3; ++count) record.AddItemConsumeLog(10, 30000);
  EXPECT_EQ(record.GetItemConsumeCount(10, ActRecord::kAllTime), 32767);
  for (int count = 0; count < 100; ++count) record.AddPurchaseLog(2, 1);
  EXPECT_EQ(record.GetPurchaseCount(1, 90), 0);
  EXPECT_EQ(record.GetBuyCount(1), 5);
}

// A clock once far ahead, then set right before the next load: what it dated counts as today's, and ages as today's.
TEST_F(TimedRecordsTest, RecordsDatedByAClockFarAheadAreTakenBackAtTheirLoad) {
  SetClock({2031, 3, 10, 12});
  const int64_t farDay = DateTime(2032, 8, 1).ToUnixSeconds();
  ActRecord record;
  record.mPurchaseLog.push_back({farDay + 3600, 1, 2});
  record.mProgressLog.push_back({.mDay = farDay, .mPlayCnt = 3});
  record = ActRecord::Deserialize(ActRecord::Serialize(record));
  EXPECT_EQ(record.GetPurchaseAmount(0), 2);
  EXPECT_EQ(record.GetProgressPlayCnt(0), 3);

  SetClock({2031, 3, 12});
  EXPECT_EQ(record.GetPurchaseAmount(7), 2);
  EXPECT_EQ(record.GetPurchaseAmount(0), 0);
  EXPECT_EQ(record.GetProgressPlayCnt(0), 0);
}

}  // namespace
}  // namespace jorvel::Data::User
