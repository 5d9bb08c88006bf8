/*
 * Checks the game's clock, its day change, the conversions between dates and texts, and the status
 * manager that measures how long a status has lasted. Tests that depend on the current time use
 * the engine fixture, whose clock moves when SkipSeconds is called; the plain ones work on fixed
 * dates. Most dates are built around one moment, the change of the game day, so that cases a
 * second to either side show which day the boundary belongs to.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/define/jorvel_texts.h"
#include "game/core/time/date_time_util.h"
#include "game/core/time/status_manager.h"
#include "platform/settings.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using namespace DateTimeUtil;
using testing::ElementsAre;
using testing::FieldsAre;

// 15:00 UTC is midnight in Japan, where March 11 begins at this moment.
const DateTime kDayChange(2024, 3, 10, 15);

using GameClock = EngineTest;

TEST_F(GameClock, FollowsTheDeviceUntilTheServerHasAnswered) {
  EXPECT_EQ(NowSeconds(), kStartOfTest);
  // The server's answer becomes the base and the device's clock carries it on, so 100.5 seconds
  // later the time is 1,000,100 in whole seconds.
  SetServerTime(1'000'000);
  SkipSeconds(100.5);
  EXPECT_EQ(NowSeconds(), 1'000'100);

  // Zero, a time 6 seconds behind the clock and an absurdly large one leave the clock as it was.
  // The correction below goes back 5 seconds and is accepted.
  for (const int64_t refused : {int64_t{0}, int64_t{1'000'094}, INT64_MAX}) {
    SetServerTime(refused);
    EXPECT_EQ(NowSeconds(), 1'000'100) << refused;
  }
  SetServerTime(1'000'095);
  EXPECT_EQ(Now(), ToDateTime(1'000'095));
}

TEST(GameDay, ChangesAtFifteenUtc) {
  const int64_t change = ToTimeStamp(kDayChange);
  // The first argument counts changes from the given time: 1 is the next one, 0 the latest one. At
  // the very moment of the change the new day has already begun, so 1 then means a day later.
  EXPECT_EQ(GetDayChangeTime(1, kDayChange.AddSeconds(-1)), change);
  EXPECT_EQ(GetDayChangeTime(0, kDayChange.AddSeconds(-1)), change - 86400);
  EXPECT_EQ(GetDayChangeTime(1, kDayChange), change + 86400);
  EXPECT_EQ(GetDayChangeTime(0, kDayChange), change);
  EXPECT_TRUE(IsNextDayJorvel(kDayChange.AddHours(-1), kDayChange));
  EXPECT_FALSE(IsNextDayJorvel(kDayChange.AddHours(-1), kDayChange.AddSeconds(-1)));
  EXPECT_FALSE(IsNextDayJorvel(kDayChange, kDayChange.AddHours(23)));
  // A default DateTime, as for something that has not happened yet, counts as an earlier day.
  EXPECT_TRUE(IsNextDayJorvel(DateTime(), kDayChange));
}

// A date that the player reads is in Japan time or in UTC, as its text says, whatever the computer's zone. Each case
// runs in a process of its own, so the zone set here goes no further.
TEST(DateTimeUtil, ShowsAMomentInJapanTimeOrInUtcWhateverTheComputersZone) {
  const int64_t change = ToTimeStamp(kDayChange);
  // In these zone strings the sign is reversed: EST5 is five hours behind UTC and JST-9 nine hours
  // ahead.
  for (const char* zone : {"UTC0", "EST5", "JST-9"}) {
    setenv("TZ", zone, 1);
    // Makes the C library read the changed TZ variable.
    tzset();
    EXPECT_EQ(ShownTime(change, false), kDayChange) << zone;
    // True selects Japan time: 15:00 plus nine hours is midnight of the next date.
    EXPECT_EQ(ShownTime(change, true), DateTime(2024, 3, 11)) << zone;
    EXPECT_EQ(ShownTime(change - 1, true), DateTime(2024, 3, 10, 23, 59, 59)) << zone;
  }
}

TEST(DateTimeUtil, RoundsDifferencesDownAndPiecesTowardZero) {
  // The names refer to the time of day; the moment called late comes two minutes before the one
  // called early.
  const DateTime late(2024, 3, 10, 23, 59), early(2024, 3, 11, 0, 1);
  // BetweenDays0 compares calendar dates, BetweenDays the time elapsed, so two minutes across
  // midnight are one day or none.
  EXPECT_EQ(BetweenDays0(late, early), 1);
  EXPECT_EQ(BetweenDays(late, early), 0);
  // Minus two minutes is rounded down to -1 hour, not to 0.
  EXPECT_EQ(BetweenHours(early, late), -1);
  EXPECT_EQ(BetweenMinutes(early, late), -2);
  EXPECT_THAT(SecondToDHMS(90061), FieldsAre(1, 1, 1, 1));
  // Here the pieces are cut toward zero, so -61 seconds are -1 minute and -1 second.
  EXPECT_THAT(SecondToHMS(-61), FieldsAre(0, -1, -1));
  EXPECT_EQ(ToTimeStamp(UnitTimeEpoch.AddSeconds(-1.5)), -1);
  // Half a second goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  EXPECT_EQ(JavaTimeStampToDateTime(2500), ToDateTime(2));
  EXPECT_EQ(JavaTimeStampToDateTime(3500), ToDateTime(4));
  EXPECT_EQ(DateTimeToUnixTimeStamp(UnixTimeStampToDateTime(86400.25, true), true), 86400.25);
}

TEST_F(GameClock, ParsesDatesAndFillsThemInFromToday) {
  SetServerTime(ToTimeStamp(kDayChange));
  EXPECT_EQ(StringToDateTime("2023年4月9日 12:05:30"), DateTime(2023, 4, 9, 12, 5, 30));
  EXPECT_EQ(StringToDateTime("4/9 1:2:3"), DateTime(2024, 4, 9, 1, 2, 3));
  EXPECT_EQ(StringToDateTime("9日 1:2:3"), DateTime(2024, 3, 9, 1, 2, 3));
  // Missing parts come from the current date, which is March 10 here although March 11 has begun
  // in Japan.
  EXPECT_EQ(StringToDateTime("1:2:3"), DateTime(2024, 3, 10, 1, 2, 3));
  // Seconds are required, a date has at most three parts, and a day that does not exist is
  // refused.
  for (const char* text : {"", "12:05", "1/2/3/4 1:2:3", "2/30 1:2:3", "x 1:2:3"}) {
    EXPECT_THROW(StringToDateTime(text), std::invalid_argument) << text;
  }
}

TEST(DateTimeUtil, ReadsOnlyExactHttpDates) {
  const DateTime time = HttpDateToDateTime("Sun, 10 Mar 2024 15:00:00 GMT");
  EXPECT_EQ(time.kind(), DateTime::Kind::Local);
  // The text written is not in the form that is read: the first case below is refused for just
  // that reason.
  EXPECT_EQ(DateTimeToHttpDate(time), "2024-03-10T15:00:00");
  // The weekday must agree with the date, and March 10, 2024 was a Sunday.
  for (const char* text : {"2024-03-10T15:00:00", "Mon, 10 Mar 2024 15:00:00 GMT", "Sun, 10 Mor 2024 15:00:00 GMT",
                           "Sun, 10 Mar 2024 15:0:00 GMT", "Sun, 10 Mar 2024 15:00:00 JST"}) {
    EXPECT_THROW(HttpDateToDateTime(text), std::invalid_argument) << text;
  }
}

using AppTexts = EngineTest;

TEST_F(AppTexts, WordRemainingTimes) {
  using namespace Define::Jorvel;
  // Two numbers, each followed by its unit. 3661 seconds are 1 hour, 1 minute and 1 second; the
  // second is dropped and the minute padded to two digits.
  EXPECT_THAT(GetLimitTimeText(3661), ElementsAre("1", "時間", "01", "分"));
  EXPECT_THAT(GetLimitTimeText(60), ElementsAre("1", "分", "00", "秒"));
  EXPECT_THAT(GetLimitTimeText(59), ElementsAre("あと", "", "59", "秒"));
  EXPECT_THAT(GetLimitTimeText(0), ElementsAre("", "", "完成", ""));
  EXPECT_EQ(GetRecoveryTimeText(65), "1:05");
  for (const auto& [left, text] :
       {std::pair(0, "終了"), {59, "あと59秒"}, {90, "あと1分"}, {86399, "あと23時間"}, {86400, "あと1日"}}) {
    // The function takes the moment of the end, not the time left. The largest unit that fits is
    // used and rounded down, so 86399 seconds show 23 hours.
    EXPECT_EQ(GetEventTimeText(NowSeconds() + left), text);
  }
}

TEST_F(AppTexts, BuildAddressesFromTheSettings) {
  using namespace Define::Jorvel;
  const ScopedSettings settings;
  settings->serverUrl = "https://game.example/";
  SetCurrentLanguage(LANGUAGE::ENGLISH);
  // Each value is escaped by its UTF-8 bytes, so a "&" inside a name cannot start a new parameter.
  EXPECT_EQ(HelpURL({"S1&x", "JP", "a é&=?#"}),
            "https://game.example/Web/help/en.html?id=S1%26x&os=android&lang=1&country=JP&name=a%20%C3%A9%26%3D%3F%23");
  // The host comes back without the trailing slash of the setting, so joining with "/" gives a
  // single one.
  EXPECT_EQ(API_SERVER_HOST() + "/" + URLVersion(), "https://game.example/v1040");
}

enum class Step { Load, Main, Leave };
using Status = EngineTest;

TEST_F(Status, AppliesTheLastRequestAtTheNextUpdate) {
  StatusManager status(Step::Load);
  status.Update();
  EXPECT_FALSE(status.IsChanged());

  status.Change(Step::Leave);
  // Replaces the request before it, so Leave is never entered and does not appear as the previous
  // status either.
  status.Change(Step::Main);
  EXPECT_EQ(status.GetStatus(), Step::Load);
  status.Update();
  EXPECT_TRUE(status.IsChanged());
  EXPECT_EQ(status.GetStatus(), Step::Main);
  EXPECT_EQ(status.GetPreStatus(), Step::Load);

  SkipSeconds(2.5);
  // Asking for the status already held is no change and does not restart the stay time, which is
  // in milliseconds: 2.5 seconds give about 2500.
  status.Change(Step::Main, true);
  EXPECT_FALSE(status.IsChanged());
  EXPECT_NEAR(status.GetStayTime(), 2500, 20);
}

TEST_F(Status, ReportsAResetOnlyWhenAsked) {
  StatusManager status(Step::Load);
  status.Reset(Step::Main);
  status.Update();
  SkipSeconds(1);
  EXPECT_FALSE(status.IsChanged());
  EXPECT_EQ(status.GetStayTime(), 0);

  // With true the reset reports a change at once and still does so after the next update. The
  // previous status becomes Leave itself, not Main.
  status.Reset(Step::Leave, true);
  EXPECT_TRUE(status.IsChanged());
  status.Update();
  EXPECT_TRUE(status.IsChanged());
  EXPECT_EQ(status.GetPreStatus(), Step::Leave);

  status.Reset(Step::Load, true);
  // Reading the status this way uses up the report, so the update after it shows no change.
  status.GetStatusAndMarkUsed();
  status.Update();
  EXPECT_FALSE(status.IsChanged());
}

}  // namespace
}  // namespace jorvel
