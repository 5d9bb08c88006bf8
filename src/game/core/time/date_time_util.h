// The game's one clock, and its calendar. It starts on the device's time; from the first server response on it is the
// server's time carried forward by the real-time counter, so that changing the device clock moves nothing.
// Date-times compare by their readings whatever their kind: keep to UTC, which is what `Now()` gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/date_time.h"

namespace jorvel::DateTimeUtil {

inline constexpr DateTime UnitTimeEpoch = DateTime::UnixEpoch();

// The clock. It needs no start-up or per-frame call, and a soft reboot keeps it.

float realtimeSinceStartup();
// In Unix seconds.
int64_t NowSeconds();
// Real seconds until `NowSeconds` next reads one more, for what shows a count of seconds and waits for its next change.
double SecondsToNextSecond();
DateTime Now(bool local = false);
// Takes the time of a server response, unless it is 0 or more than five seconds behind the clock.
void SetServerTime(int64_t unixSeconds);

// Conversions.

DateTime UnixTimeStampToDateTime(double seconds, bool toLocal = false);
double DateTimeToUnixTimeStamp(DateTime time, bool fromLocal = false);
inline double LoacalDateTimeToUnixTimeStamp(DateTime time) { return DateTimeToUnixTimeStamp(time, true); }
// Rounds to a whole second.
DateTime JavaTimeStampToDateTime(double milliseconds);
// A moment as the player reads it: in Japan time for a player in Japan, whose texts say "Japan time", else in UTC.
// Never in the computer's own zone, which no text names.
DateTime ShownTime(int64_t unixSeconds, bool inJapan);

// "2024-03-10T12:05:30", in UTC: not the layout that `HttpDateToDateTime` reads.
std::string DateTimeToHttpDate(DateTime time);
// Both parsers throw std::invalid_argument on text of another shape.
// "Sun, 10 Mar 2024 12:05:30 GMT", given back in local time.
DateTime HttpDateToDateTime(std::string_view text);
// "2024/3/10 12:05:30" or "2024年3月10日 12:05:30", in UTC. Today supplies what the date leaves out from its left.
DateTime StringToDateTime(std::string_view text);

// All in UTC.
inline DateTime GetDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return {year, month, day, hour, minute, second, millisecond};
}
inline DateTime GetDate(int year, int month, int day) { return {year, month, day}; }
inline DateTime GetDate4h(int year, int month, int day) { return {year, month, day, 4}; }
inline DateTime GetDate(DateTime time) { return DateTime::FromTicks(time.date().ticks()); }

inline bool IsDateTimeDefault(DateTime time) { return time == DateTime(); }
// "Jan." to "Dec."; empty for a number that is no month.
std::string_view AbbreviatedMonthName(int month);

// The game day, which changes at 15:00 UTC.

// In Unix seconds: a `count` of 1 gives the first change after `time`, and 0 the last one at or before it.
int64_t GetDayChangeTime(int count, DateTime time = Now());
DateTime GetNextDayChangeTime(DateTime time = Now());
// Whether the day changes after `from`, and at or before `to`. Daily counters reset on this.
bool IsNextDayJorvel(DateTime from, DateTime to);

// Differences, rounded down.

// By the calendar, not by the game day.
inline bool IsSameDay(DateTime a, DateTime b) { return a.date() == b.date(); }
// Between the calendar dates, whatever the times of day.
int64_t BetweenDays0(DateTime from, DateTime to);
int64_t BetweenDays(DateTime from, DateTime to);
int64_t BetweenHours(DateTime from, DateTime to);
int64_t BetweenMinutes(DateTime from, DateTime to);
int64_t BetweenSeconds(DateTime from, DateTime to);

// A span in pieces for display, each with the span's sign: `auto [hours, minutes] = SecondToHM(left);`

struct HM {
  int hours, minutes;
};
struct HMS {
  int hours, minutes, seconds;
};
struct DHMS {
  int days, hours, minutes, seconds;
};

HM SecondToHM(int64_t seconds);
HMS SecondToHMS(int64_t seconds);
DHMS SecondToDHMS(int64_t seconds);
// A time left on a clock's face, "4:05" under an hour and "1:04:05" from an hour on: as the header, the heart
// counters and the popups of infinite life all write it.
std::string ClockText(int64_t seconds);

}  // namespace jorvel::DateTimeUtil

namespace jorvel::inline Extensions {

// Whole Unix seconds, truncated. With `isLocal` the date-time is, or comes back as, local time.
int64_t ToTimeStamp(DateTime time, bool isLocal = false);
DateTime ToDateTime(int64_t unixSeconds, bool isLocal = false);

}  // namespace jorvel::inline Extensions
