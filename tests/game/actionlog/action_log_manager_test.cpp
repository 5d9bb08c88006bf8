/*
 * Checks the records that the action log queues and the JSON texts that it builds. A test sets up
 * the player, the save or the clock, calls one of the manager's static senders or text builders,
 * and reads the result back, mostly as the newest record of a kind. The manager is one shared
 * instance and the queues live in the save, so a test sets its state before it sends. Many
 * expected numbers are spans of the test's clock, which the tests move by stepping frames or
 * skipping seconds.
 */
#include "game/actionlog/action_log_manager.h"

#include "game/core/time/date_time_util.h"
#include "game/events/present_carnival_data.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "support/game_test.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using Define::ActionLog::KIND;
using Define::Item::Id;
using Manager = ActionLogManager;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kHour = 3600;
constexpr int kDay = 24 * kHour;

class ActionLogTest : public GameTest {
 protected:
  ActionLogTest() {
    manager();
    StepFrames();
  }

  static Manager& manager() { return Manager::Instance(); }
  static Data::User::ActiionLogSaves& saves() { return *save().mActionLogSaves; }

  // Those members of the newest record of that kind, as a JSON list.
  static std::string Last(KIND kind, std::initializer_list<std::string_view> names) {
    const std::vector<Value> records = QueuedLogs(kind);
    if (records.empty()) return "none";
    Value::Array values;
    for (const std::string_view name : names) values.push_back(records.back().At(name));
    return WriteJson(values);
  }
};

// AddPaidCoin(100, 50) comes out as a cost of 0.5 a coin, 50 / 100, and the free coins are topped
// up to exactly 7 whatever a new save holds. The skipped 18 hours pass the day change at 15:00 UTC
// once, so play_days is 1, continuous_days 2 and interval_days 1, while total_time stays 0.
TEST_F(ActionLogTest, ARecordCarriesTheStateOfTheSave) {
  player().Country = 0;
  player().mLatestClearStageID = 2001005;
  player().mLatestNightClearStageID = 1001003;
  save().mItem->AddPaidCoin(100, 50);
  save().mItem->AddFreeCoin(7 - save().mItem->FreeCoin());
  save().mJorvelModeSaves->mClearCount = 4;
  saves().m_Store_CurrencyCode_Google = "JPY";
  // 23:06 UTC, which is the next game day but the same date. A clock moved while the game runs is no play time.
  SkipSeconds(18 * kHour);

  Manager::Send_dau({}, false);
  const std::string expected = fmt::format(
      R"({{"version":1040,"paid_ccy":100,"free_ccy":7,"paid_ccy_detail":"[{{\"cost\":0.500000,\"value\":100}}]",)"
      R"("cc":"US","device_cc":"{}","store_country_code":"","store_currency_code":"JPY","device_language":"{}",)"
      R"("store_name":"Google Play","app_name":"zadidev","ts":0,"date":20300304,"play_days":1,"continuous_days":2,)"
      R"("interval_days":1,"local_ts":1898895967,"total_time":0,"cleard_stage_day":2001005,)"
      R"("cleard_stage_night":1001003,"cleard_stage_jorvel":4,"vip":0}})",
      QTXNative::getCountryCode(), QTXNative::getLanguageCode());
  EXPECT_EQ(Manager::ToJson(QueuedLogs(KIND::dau).at(0)), expected);
  EXPECT_EQ(Manager::ToJson_dau(), expected);
  EXPECT_EQ(Manager::MakeJson_BaseSet_full(), expected);
}

TEST_F(ActionLogTest, MembersThatASenderLeavesOutDescribeThePresent) {
  player().mCurrentStageID = 1001007;
  player().mCurrentTimeZone = Define::City::TimeZone::Night;
  player().StartTime = DateTimeUtil::NowSeconds() - 10 * kDay;
  Manager::Send_offer_dialog({}, false);
  EXPECT_EQ(Last(KIND::offer_dialog, {"stage_type", "stage_id", "started"}), R"([2,"1001007",-10])");

  const std::string firstPlay = manager().playid;
  manager().UpdatePuzzlePlayID();
  EXPECT_THAT(manager().playid, testing::AllOf(testing::MatchesRegex("[0-9a-f]{32}"), testing::Ne(firstPlay)));
  player().mCurrentCityID = 999;
  Manager::Send_puzzle_finishes_r({}, false);
  // A member that the caller does give wins: stage_type stays 2 here, while the record before it,
  // left blank, gets 4 with the city at 999. The stage_id is still filled in from the player.
  Manager::Send_puzzle_starts_r({.stage = {.stage_type = 2}}, false);
  EXPECT_EQ(Last(KIND::puzzle_finishes_r, {"stage_type", "play_id"}), "[4,\"" + manager().playid + "\"]");
  EXPECT_EQ(Last(KIND::puzzle_starts_r, {"stage_type", "stage_id"}), R"([2,"1001007"])");
}

TEST_F(ActionLogTest, ATriedOutStageLeavesNoTrace) {
  GameMain::Statics().StageEditorTestPlay = true;
  Manager::Send_dau({}, true);
  EXPECT_THAT(QueuedLogs(KIND::dau), IsEmpty());
  EXPECT_EQ(Manager::ToJson_dau() + Manager::ToJson_currency_charges({}), "");
}

TEST_F(ActionLogTest, AUsableTransferCodeIsNeverLogged) {
  Manager::Send_backup_select({._support_id = "S1", .restore_code = "secret"}, false);
  EXPECT_EQ(Last(KIND::backup_select, {"_support_id", "restore_code"}), R"(["S1",""])");
}

TEST_F(ActionLogTest, AnItemsClassPicksItsKind) {
  struct Case {
    int item;
    std::string gain, use;
    // The get_id that the record must carry. Each send passes 77, but in this table only the two
    // booster items keep it; the other records must show -1.
    int getId = -1;
  };
  // An empty name means that nothing may be queued. Several rows sit at the edge of a range: 10213
  // is still a booster and 10214 is nothing, 29998 counts among the others and 29999 does not.
  // Item 106 has a record for its gain but none for its use.
  const Case cases[] = {
      {1, "item_get_coins", "item_use_coins"},
      {2, "item_get_coins", "item_use_coins"},
      {3, "item_get_hearts", "item_use_hearts"},
      {4, "", ""},
      {10, "item_get_others", "item_use_others"},
      {106, "item_get_infiniteheart", ""},
      {1001, "", ""},
      {10000, "", ""},
      {10013, "item_get_boosters", "item_use_boosters", 77},
      {10213, "item_get_boosters", "item_use_boosters", 77},
      {10214, "", ""},
      {29998, "item_get_others", "item_use_others"},
      {29999, "", ""},
      {40001, "item_get_others", "item_use_others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto takeKind = [&]() -> std::string_view {
      const auto queue = std::exchange(saves().mActionLogList, {});
      if (queue.empty()) return "";
      EXPECT_EQ(queue[0]->log["get_id"], c.getId);
      return EnumName(queue[0]->kind);
    };
    Manager::Send_item_gets({.item_id = c.item, .get_id = 77}, false);
    EXPECT_EQ(takeKind(), c.gain);
    Manager::Send_item_uses({.item_id = c.item, .get_id = 77}, false);
    EXPECT_EQ(takeKind(), c.use);
  }
}

// The counts are worked out backwards from the save, which already holds the change when the
// sender runs, so the 99 that the caller gives is ignored. After the gain the save has 7 lives: 7
// - 2 = 5 before. The use is then sent with the save untouched: 7 + 1 = 8 before.
TEST_F(ActionLogTest, LivesAreCountedFromTheSave) {
  save().mItem->AddLifeCount(2);
  Manager::Send_item_gets({.item_id = Id::Life, .item_num = 2, .num_before = 99}, false);
  EXPECT_EQ(Last(KIND::item_get_hearts, {"num_before", "num_after"}), "[5,7]");
  Manager::Send_item_uses({.item_id = Id::Life, .item_num = 1, .num_before = 99}, false);
  EXPECT_EQ(Last(KIND::item_use_hearts, {"num_before", "num_after", "rem_time"}), "[8,7,-1]");

  save().mItem->AddInfinityLifeTime(9000);
  Manager::Send_item_gets({.item_id = Id::infiniteLife_60, .item_num = 2}, false);
  // Unlimited life is counted in seconds: two items of 60 minutes are 7200, and 9000 - 7200 = 1800
  // were there before them.
  EXPECT_EQ(Last(KIND::item_get_infiniteheart, {"num_before", "num_after"}), "[1800,9000]");
}

TEST_F(ActionLogTest, PlayDaysChangeAtThreeInTheAfternoonUtc) {
  const auto countAfter = [&](int seconds) {
    SkipSeconds(seconds);
    Manager::UpdatePlayTime();
    return std::array{saves().mTotalPlayDays, saves().mContinuousDays, saves().mIntervalDays};
  };
  EXPECT_EQ(countAfter(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() - 1), (std::array{0, 1, 0}));
  EXPECT_EQ(countAfter(1), (std::array{1, 2, 1}));
  // Three days away add one play day, not three: the total goes from 1 to 2, the run of days
  // starts again at 1, and the interval keeps the gap of 3.
  EXPECT_EQ(countAfter(3 * kDay), (std::array{2, 1, 3}));
  saves().mLastSettionTime = ToDateTime(DateTimeUtil::NowSeconds() + 2 * kDay);
  EXPECT_EQ(countAfter(0), (std::array{2, 1, 3})) << "after the clock went back";
}

// False opens a span and true closes it. Opening the session again after 10 seconds must not move
// its start. The puzzle is not closed by itself, so the end of the session at 200 seconds ends it
// too: 200 - 60 on the map - 125 in the puzzle leaves 15 of loading, the 10 before the map and the
// 5 after it.
TEST_F(ActionLogTest, ASessionIsSplitBetweenMapPuzzleAndLoading) {
  const int64_t start = DateTimeUtil::NowSeconds();
  manager().SetPlaySessionsTime(false);
  SkipSeconds(10);
  manager().SetPlaySessionsTime(false);
  manager().SetPlaySessionsTimeMap(false);
  SkipSeconds(60);
  manager().SetPlaySessionsTimeMap(true);
  SkipSeconds(5);
  manager().SetPlaySessionsTimePuzzle(false);
  SkipSeconds(125);
  for (int pause = 0; pause < 2; ++pause) {
    manager().SetPlaySessionsTime(true);
    manager().PlaySessionLog();
  }
  EXPECT_EQ(QueuedLogs(KIND::play_sessions).size(), 1) << "the second pause had no session";
  EXPECT_EQ(Last(KIND::play_sessions, {"start_time", "end_time", "load_time", "map_time", "puzzle_time"}),
            fmt::format("[{},{},15,60,125]", start, start + 200));
}

TEST_F(ActionLogTest, TimeAwayIsNotPlayTimeAndTheDeviceIsReportedDailyUntilItLogsIn) {
  const auto awayFor = [&](int seconds) {
    mEngine->SetPaused(true);
    SkipSeconds(seconds);
    mEngine->SetPaused(false);
    return QueuedLogs(KIND::device).size();
  };
  StepSeconds(30);
  EXPECT_EQ(awayFor(5 * kHour), 1);
  SkipSeconds(kHour);
  EXPECT_EQ(awayFor(18 * kHour), 2);
  EXPECT_EQ(saves().mTotalPlayTime, 30) << "neither the time away nor a clock moved while playing is play time";
  EXPECT_EQ(saves().mTotalPlayDays, 0);

  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  // With FirstLogined on, the daily limit no longer holds: one pause of a second adds two records,
  // from 2 to 4.
  EXPECT_EQ(awayFor(1), 4);
  EXPECT_EQ(Last(KIND::device, {"os"}), "[\"Android " + QTXNative::getOSVersion() + "\"]");
}

// A clock once far ahead dated the last report of the device: once the clock is set right, it counts as made now.
TEST_F(ActionLogTest, ADeviceReportDatedByAClockFarAheadCountsAsMadeNow) {
  saves().mLastTimeSuspendResumeLogSent = DateTimeUtil::Now().AddDays(513);
  const auto awayFor = [&](int seconds) {
    mEngine->SetPaused(true);
    SkipSeconds(seconds);
    mEngine->SetPaused(false);
    return QueuedLogs(KIND::device).size();
  };
  EXPECT_EQ(awayFor(kHour), 0);
  // The pause before this one must add no report, and 24 more hours must add exactly one. Were the
  // date ahead taken as it stands, that report would not be due for over a year.
  EXPECT_EQ(awayFor(24 * kHour), 1);
}

TEST_F(ActionLogTest, CampaignsAreInForceByTheirScheduleOrForTheStageThatWasStarted) {
  const int64_t now = DateTimeUtil::NowSeconds();
  // A schedule holds from its start up to but not including its end: {now, now + 1} is in force,
  // and {0, now} further down is already over.
  const CampaignSchedules running{{now, now + 1}, {now, now + 1}};
  const std::string rush = R"({"camp_name":"BoostRush","event_id":0})";
  const std::string carnival = R"({"camp_name":"PresentCarnival","event_id":12})";
  EXPECT_EQ(Manager::CreateParamterCampCategories(running), "[" + rush + "]") << "without the carnival's data";

  GameMain::Statics().mPresentCarnivalData = std::make_shared<PresentCarnivalData>();
  GameMain::Statics().mPresentCarnivalData->EventID = 12;
  EXPECT_EQ(Manager::CreateParamterCampCategories(running), "[" + rush + "," + carnival + "]");
  EXPECT_EQ(Manager::CreateParamterCampCategories({{0, now}, {0, now}}), "[]");
  game().mPuzzlePresentCarnivalValidStage = true;
  EXPECT_EQ(Manager::CreateParamterCampCategories({}), "[" + carnival + "]");
  game().OfflineMode = true;
  EXPECT_EQ(Manager::CreateParamterCampCategories(running), "");
}

TEST_F(ActionLogTest, APlaysTextsListItsBoostersBonusesAndPieces) {
  PuzzleLog log{.moviebonus = true};
  EXPECT_EQ(Manager::CreateParamterPuzzleUseItems(log), "[]");
  // Repeats are added up under the first use, so the shuffle given first and third makes one entry
  // of 2. An id without a name, 10050, is written as its number.
  for (const Id item :
       {Id::FreeUnlimitedBoosterShuffle, Id::PaidBoosterAllCrush, Id::FreeUnlimitedBoosterShuffle, Id{10050}}) {
    log.AddUseItem(item, 1);
  }
  EXPECT_EQ(Manager::CreateParamterPuzzleUseItems(log),
            R"([{"booster_name":"FreeUnlimitedBoosterShuffle","value":2},)"
            R"({"booster_name":"PaidBoosterAllCrush","value":1},{"booster_name":"10050","value":1}])");
  EXPECT_THAT(Manager::CreateParamterPuzzleBuffs(log), HasSubstr(R"(0},{"buff_type":"moviebonus","value":1},{)"));

  // Each count is a bit of its own, so a sum shows what went into it.
  std::array<int, 15> bits{};
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = 1 << i;
  const Value act = ParseJson(Manager::CreateParamterPuzzleAct({bits, bits, bits, bits, bits, bits, 5, 9}));
  std::vector<int> values;
  for (const Value& element : act.AsArray()) values.push_back(element["value"].AsInt());
  // Read these as masks of the counts that were added: 0xC0 is counts 6 and 7, 0x7E00 is counts 9
  // to 14, and 0xA00 is counts 9 and 11. The plain 5 and 9 pass through unchanged.
  EXPECT_THAT(values, testing::ElementsAre(1, 2, 4, 8, 16, 32, 2, 0xC0, 0x100, 0x7E00, 2, 0xC0, 0x100, 0x7E00, 5, 0x6,
                                           0x18, 0xE0, 0x100, 0x400, 0xA00, 0x1000, 9));
}

TEST_F(ActionLogTest, TheDamageReportNamesEachFileAndIsKept) {
  const std::array<bool, 17> damaged{false, true};
  const std::string text = Manager::CreateParamterBuckupResults(damaged);
  EXPECT_THAT(text, testing::StartsWith(R"([{"player":0},{"item":1},{"mission":0},)"));
  EXPECT_THAT(text, testing::EndsWith(R"({"ad":0},{"orvoengine":0}])"));
  EXPECT_EQ(saves().mBuckupFlagsJson, text);
}

// The texts of pairs that callers give are read back whatever they hold.
TEST_F(ActionLogTest, TextsOfPairsAreJsonWhateverTheyHold) {
  const std::string odd = "quote\" backslash\\ bell\a line\n";
  const std::array<std::string, 2> pairs{odd, odd};
  for (const std::string& text :
       {Manager::DictionaryStrStrToString({{odd, odd}}), Jorvel_App_API::ApiRequest::makeJsonString(pairs)}) {
    // Both sides go through the same writer, so what counts is the content and not how each text
    // chose to escape it.
    EXPECT_EQ(WriteJson(ParseJson(text)), WriteJson(Value::Map{{odd, odd}})) << text;
  }
  EXPECT_EQ(Manager::DictionaryStrStrToString({{"a", "1"}, {"b", "2"}}), R"({"a":"1","b":"2"})");
}

}  // namespace
}  // namespace jorvel
