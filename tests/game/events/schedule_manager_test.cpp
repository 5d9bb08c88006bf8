/*
 * Tests how the schedule manager turns a list of schedules into current notices, sales, campaigns
 * and events, and how it settles events that have ended. Most tests skip the network: Make builds
 * schedules around the present moment, and Publish holds them as a response and applies them. For
 * settling, a test puts a save for the event in mEventSaves, publishes the ended schedule, then
 * calls StartCheckFinishedEvents, which hands ended events to a callback and completes with
 * whether anything was settled.
 */
#include "game/events/schedules/schedule_manager.h"

#include "game/core/time/date_time_util.h"
#include "game/events/campaign/campaigns.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/notices/notice_board.h"
#include "game/events/present_carnival_data.h"
#include "game/save/commerce/shop.h"
#include "game/save/events/event_saves.h"
#include "game/save/progress/mission_saves.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

using Define::Schedule::EVENTTYPE;
using Jorvel_App_API::Schedule;

class ScheduleTest : public ScreenTest {
 protected:
  ScheduleTest() {
    EXPECT_TRUE(StepUntil([] { return MissionManager::Instance().IsCheckingMission(); }));
  }

  static ScheduleManager& schedules() { return ScheduleManager::Instance(); }

  // Its times are seconds from now.
  static Schedule Make(std::string id, std::string category, std::string type, std::string manifest, int start = -10,
                       int end = 100) {
    // The defaults give a schedule that began ten seconds ago and runs for 100 more; a negative
    // end gives one already over. The third time is 1000 seconds after the end.
    const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
    return {id, category, type, now + start, now + end, now + end + 1000, manifest};
  }

  static void Publish(std::vector<Schedule> list) {
    Jorvel_App_API::ScheduleResponse response;
    response.Schedules = std::move(list);
    schedules().HoldResponse(response);
    schedules().UpdateActiveSchedules();
  }
};

TEST_F(ScheduleTest, MalformedSchedulesAreSkippedAndTheOthersApply) {
  player().OtherFlag.On(Define::OtherFlag::Id::OpenEvent_BoostRush);
  std::vector<int> newNightCities;
  std::vector<std::string> sales;
  schedules().OnLoadFinishedControl.Add([&](const auto&, const auto& night) { newNightCities = night; });
  schedules().OnLoadFinishedSale.Add([&](auto, const std::string& id, int64_t) { sales.push_back(id); });
  // Entries 1 to 5 have manifests that cannot be used, and the sixth has an id that is no number;
  // none of them may stop those after it. Notice 11 ends now and is dropped, while sale 12 with
  // the same times is still passed on.
  Publish({
      Make("1", "Notice", "Important", "{"),
      Make("2", "Control", "Setting", "{]"),
      Make("3", "Event", "EventMission", "nonsense"),
      Make("4", "Campaign", "Campaign", R"({"id": "x"})"),
      Make("5", "Sale", "Sale", "[1"),
      Make("six", "Sale", "Sale", "{}"),
      Make("10", "Notice", "Important", R"({"title": "今|Now"})"),
      Make("11", "Notice", "Other", R"({"title": "Over"})", -10, 0),
      Make("12", "Sale", "Daily", "{}", -10, 0),
      Make("13", "Control", "Setting", R"({"opencity": 2, "maxcityid_night": 3, "opencity_time": 4000000000})"),
      Make("14", "Event", "BoostRush", R"({"banner": "ja.png|en.png", "info_title": "連勝|Streak"})"),
      Make("15", "Campaign", "Campaign", R"({"id": 7, "start": 0, "end": 4000000000})", -20, -10),
  });

  ASSERT_EQ(schedules().mCurrentSchedule_ImportantNotice.size(), 1u);
  EXPECT_TRUE(schedules().mCurrentSchedule_OtherNotice.empty());
  EXPECT_EQ(sales, std::vector<std::string>{"12"});
  EXPECT_EQ(newNightCities, std::vector{3});
  EXPECT_TRUE(schedules().mCurrentSave_BoostRush());
  EXPECT_EQ(NoticeBoard::GetEventBannerURL(EVENTTYPE::BOOSTRUSH), "en.png");
  EXPECT_EQ(NoticeBoard::GetEventTitle(EVENTTYPE::BOOSTRUSH), "Streak");
  // Manifests that failed count as finished too, or the manager would seem to be loading still.
  EXPECT_EQ(schedules().mLoadingCount, 0);
  // Schedule 15 ended ten seconds ago, but the start and end within its manifest span the present
  // and keep campaign 7 open. That end, 4000000000, is beyond a signed 32-bit number. Once
  // campaign 7 is marked in the shop save, the check turns false.
  ASSERT_TRUE(Campaigns::CheckCampaign());
  save().mShop->SetCampaignPoped(7);
  EXPECT_FALSE(Campaigns::CheckCampaign());
}

using ScheduleFetchTest = OnlineTest;

TEST_F(ScheduleFetchTest, ACallDuringAFetchIsAnsweredToo) {
  ScheduleManager& schedules = ScheduleManager::Instance();
  int answers = 0;
  // No frame is stepped between the two calls, so the second finds the first one's fetch under
  // way; its callback must be called as well.
  for (int call = 0; call < 2; ++call) EXPECT_TRUE(schedules.StartGetScheduleConnection(true, [&] { ++answers; }, {}));
  EXPECT_TRUE(Finish(schedules.Refresh()));
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(GameMain::Statics().mSettingManifest);
  EXPECT_FALSE(Finish(schedules.Refresh()));
}

TEST_F(ScheduleTest, BeginningsAndEndsAreNoticedWithoutAFetch) {
  int changes = 0;
  schedules().OnChangeValidSchedules.Add([&] { ++changes; });
  Publish({Make("1", "Notice", "", "{}", 10, 20), Make("2", "Notice", "", "{}", 10, 20)});
  // The checks fall at about 6, 12, 18, 24 and 30 seconds. The beginning at 10 shows at the second
  // and the end at 20 at the fourth, and two notices with the same times make one change, not two.
  for (const int expected : {0, 1, 1, 2, 2}) {
    SkipSeconds(6);
    StepFrames(2);
    EXPECT_EQ(changes, expected);
  }
}

TEST_F(ScheduleTest, AnEndedEventIsSettledOnceAndOnlyWhenItsDataIsThere) {
  // The first event names data that loads, the second data that does not exist, and the third
  // names none.
  const std::vector list{Make("1", "Event", "EventMission", R"({"address": "EventMissionData_001"})", -20, -10),
                         Make("2", "Event", "PresentCarnival", R"({"address": "NoSuchCarnival"})", -20, -10),
                         Make("3", "Event", "BoostRush", "")};
  for (const Schedule& event : list) {
    save().mEventSaves->mSaves[event.ScheduleID] = Data::User::EventSaves::MakeEventSave(event);
  }
  // Cleared but not yet claimed, this mission is what the first event still owes: the 20 of item 2
  // expected in paid.
  save().mMissions->GetMissionSave(5001002)->SetStatus(Data::User::MissionSave::MISSIONSTATUS::CLEAR);
  Publish(list);

  std::vector<ItemData> paid;
  const auto settle = [&] {
    const Completion<bool> changed;
    const auto pay = [&](auto&&...) {
      paid = MissionManager::Instance().GetClosedEventMissionRewards("EventMissionData_001");
    };
    schedules().StartCheckFinishedEvents(pay, changed);
    return Finish(changed);
  };
  EXPECT_TRUE(settle());
  EXPECT_FALSE(settle());
  EXPECT_EQ(paid, (std::vector<ItemData>{{2, 20}}));
  EXPECT_EQ(save().mEventSaves->mSaves.size(), 2u);
}

// An event of a kind that the game does not know ends as a boost rush does: handed over with nothing loaded, though
// its manifest names a carnival's data, and the log says so.
TEST_F(ScheduleTest, AnEndedEventOfAnUnknownKindIsSettledAsABoostRushAndLogged) {
  const Schedule ended = Make("9", "Event", "Festival", R"({"address": "PresentCarnivalData000001"})", -20, -10);
  save().mEventSaves->mSaves[ended.ScheduleID] = Data::User::EventSaves::MakeEventSave(ended);
  Publish({ended});

  std::vector<std::shared_ptr<PresentCarnivalData>> handed;
  const Completion<bool> changed;
  schedules().StartCheckFinishedEvents(
      [&](const Schedule&, const auto& eventSave, std::shared_ptr<PresentCarnivalData> data) {
        EXPECT_TRUE(std::dynamic_pointer_cast<Data::User::BoostRushSave>(eventSave));
        handed.push_back(std::move(data));
      },
      changed);
  ASSERT_TRUE(Finish(changed));
  EXPECT_EQ(handed, std::vector<std::shared_ptr<PresentCarnivalData>>{nullptr});
  EXPECT_TRUE(save().mEventSaves->IsSettled("9"));
  EXPECT_EQ(CountLogged(Log::Level::Warning, "Event 9 is of a kind unknown here (Festival)"), 1);
}

// A clock set back into an event whose end was settled (its rewards paid) does not run it again from nothing, which
// would grant the same rewards twice; an event never settled runs as before. What was settled outlasts the save.
TEST_F(ScheduleTest, AClockSetBackIntoASettledEventDoesNotRunItAgain) {
  player().OtherFlag.On(Define::OtherFlag::Id::OpenEvent_BoostRush);
  const Schedule ended = Make("7", "Event", "BoostRush", "{}", -20, -10);
  save().mEventSaves->mSaves[ended.ScheduleID] = Data::User::EventSaves::MakeEventSave(ended);
  Publish({ended});
  const Completion<bool> changed;
  schedules().StartCheckFinishedEvents([](auto&&...) {}, changed);
  ASSERT_TRUE(Finish(changed));
  EXPECT_TRUE(save().mEventSaves->IsSettled("7"));

  // The clock back: the same event seems to run.
  Publish({Make("7", "Event", "BoostRush", "{}"), Make("8", "Event", "BoostRush", "{}", -5, 100)});
  // A running event is given a save when published, as 8 is; for 7 none is made, and the old one
  // is gone.
  EXPECT_FALSE(save().mEventSaves->mSaves.contains("7"));
  EXPECT_EQ(save().mEventSaves->GetSave("7"), nullptr);
  ASSERT_TRUE(schedules().mCurrentSave_BoostRush());
  // Both seem to run and 7 is listed first, so 8 is current only because 7 is passed over.
  EXPECT_EQ(schedules().mCurrentSchedule_BoostRush->ScheduleID, "8");

  const auto read = Data::User::EventSaves::Deserialize(Data::User::EventSaves::Serialize(*save().mEventSaves));
  EXPECT_TRUE(read.IsSettled("7"));
  EXPECT_FALSE(read.IsSettled("8"));
}

TEST_F(ScheduleTest, ACarnivalTakesItsArgumentsAndOwesEachRewardOnce) {
  PresentCarnivalData carnival;
  // The interval of -3 is raised to 0 and the rate of 0.5 to 1. A star among the day areas
  // replaces the entries beside it. Of the night areas the malformed 1-2-3 is dropped and 4-9
  // stays, its end included, so 9 has a chance and 2 has none.
  carnival.ApplyScheduleArguments(std::vector<std::string>{"-3", "0.5", "1-3,5,*,7", "1-2-3,4-9", "word", "1.5"});
  EXPECT_EQ(carnival.BonusInterval, 0);
  EXPECT_EQ(carnival.BonusAddRate, 1);
  EXPECT_EQ(carnival.FirstBonusAddRate, 1.5f);
  ASSERT_EQ(carnival.BonusDayAreaDisplayID.size(), 1u);
  EXPECT_EQ(carnival.BonusDayAreaDisplayID[0].start, "*");
  EXPECT_TRUE(carnival.IsChance(9, carnival.BonusNightAreaDisplayID));
  EXPECT_FALSE(carnival.IsChance(2, carnival.BonusNightAreaDisplayID));

  carnival.rewards = {{{1, 2, 50}, 100}, {{2, 2, 50}, 200}, {{3, 2, 50}, 300}};
  carnival.bigrewards = {{1, 2, 7}};
  carnival.BigRewardNeedPoint = 500;
  Data::User::PresentCarnivalSave points;
  points.mPoint = 320;
  points.mLastPoint = 100;
  points.mFriendPoint = 500;
  // With 100 already counted and 320 reached, the rewards at 200 and 300 are owed, 50 each, and
  // the big reward adds 7, which makes 107. The call also records them as given, so the same
  // points owe nothing when asked again.
  EXPECT_EQ(carnival.CalRemainGetRewards(points).at(2).num, 107);
  EXPECT_TRUE(carnival.CalRemainGetRewards(points).empty());
}

}  // namespace
}  // namespace jorvel
