/*
 * Pins date arithmetic, formatting and parsing to one moment just before a month's end, then
 * checks local time across a clock change. The second test changes the process's time zone and
 * puts it back at its end.
 */
#include "engine/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace jorvel {
namespace {

TEST(DateTimeTest, FollowsTheCalendarAndStopsAtItsEnds) {
  const DateTime time(2024, 1, 31, 23, 59, 58, 250);
  EXPECT_EQ(time.ToUnixSeconds(), 1706745598);
  EXPECT_EQ(time.dayOfWeek(), 3);
  EXPECT_EQ(time.AddSeconds(2).Format("yy/M/d HH:mm:ss.ff"), "24/2/1 00:00:00.25");
  // January 31 has no counterpart in February, so the day is cut to the month's last, the 29th in
  // a leap year.
  EXPECT_EQ(time.AddMonths(1).date(), DateTime(2024, 2, 29));
  EXPECT_EQ((time.date() - time).hours(), -23);
  EXPECT_EQ(time.AddDays(1e300).ToIso(), "9999-12-31T23:59:59.9999999Z");
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN).ToIso(), "0001-01-01T00:00:00Z");
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);

  EXPECT_EQ(DateTime::ParseIso("2024-01-31 23:59:58.25"), time);
  EXPECT_EQ(DateTime::ParseIso("2024-01-31"), time.date());
  for (const char* text : {"", "2024-13-01", "2024/01/31", "2024-01-31T24:00:00", "2024-01-31T10:00:00+09:00"}) {
    EXPECT_FALSE(DateTime::ParseIso(text)) << text;
  }
}

TEST(DateTimeTest, LocalTimeFollowsClockChanges) {
  const char* zone = std::getenv("TZ");
  // Copied, because setenv may invalidate the text that getenv returned.
  const std::optional<std::string> oldZone = zone ? std::optional<std::string>(zone) : std::nullopt;
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  // The clocks skip from 2:00 to 3:00 at 07:00 UTC: 06:30 is 1:30 at five hours behind, 07:30 is
  // 3:30 at four.
  for (const auto& [utcHour, localHour] : {std::pair(6, 1), std::pair(7, 3)}) {
    const DateTime utc(2024, 3, 10, utcHour, 30);
    EXPECT_EQ(utc.ToLocalTime().hour(), localHour);
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
  }
  oldZone ? setenv("TZ", oldZone->c_str(), 1) : unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace jorvel
