/*
 * Keeps the game's clock, turns seconds, dates and texts into one another, and works out game
 * days. The clock is one shared ServerClock: SetServerTime fills it, and NowSeconds and
 * SecondsToNextSecond read it, falling back to the wall clock until a server time is accepted. The
 * text parsers share Compose, and report bad input as std::invalid_argument.
 */
#include "game/core/time/date_time_util.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/scene/time.h"
#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/clock_second.h"

namespace jorvel::DateTimeUtil {
namespace {

using Define::Jorvel::DAY_TO_SECOND;
using Define::Jorvel::HOUR_TO_SECOND;
using Define::Jorvel::MINUTES_TO_SECOND;

// A response takes a while to arrive, so its time may be a little behind ours and still be right.
constexpr int kToleratedLag = 5;

// HttpMonthName cuts the first three letters from these, so they must stay as HTTP dates spell
// them.
constexpr std::array<std::string_view, 12> kMonthNames{"Jan.", "Feb.", "Mar.", "Apr.", "May",  "Jun.",
                                                       "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// Indexed by dayOfWeek(), so the order must match it.
constexpr std::array<std::string_view, 7> kWeekdayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct ServerClock {
  // The last accepted server time, 0 until there is one, and the real-time counter at that moment.
  int64_t serverTime = 0;
  double startTime = 0;

  int64_t Reading() const { return serverTime + static_cast<int64_t>(Time::realTime() - startTime); }
};

// Rounds down, where plain division would round toward zero: a day and a half back gives -2, an
// exact day back -1.
int64_t WholeUnits(TimeSpan span, int64_t ticksPerUnit) {
  return span.ticks() / ticksPerUnit - (span.ticks() % ticksPerUnit < 0 ? 1 : 0);
}

[[noreturn]] void FailToParse(std::string_view text) {
  throw std::invalid_argument(fmt::format("'{}' is not a date and time", text));
}

std::vector<int> ParseNumbers(std::string_view text, char separator) {
  std::vector<int> numbers;
  for (const std::string_view piece : SplitAt(text, separator)) {
    const std::optional<int> number = TryParse<int>(piece);
    if (!number) FailToParse(text);
    numbers.push_back(*number);
  }
  return numbers;
}

DateTime Compose(const std::vector<int>& date, const std::vector<int>& time, std::string_view text) {
  if (date.size() != 3 || time.size() < 3) FailToParse(text);
  // Callers get the same exception for an impossible date as for unreadable text.
  try {
    return {date[0], date[1], date[2], time[0], time[1], time[2]};
  } catch (const std::out_of_range&) {
    FailToParse(text);
  }
}

std::string_view HttpMonthName(int month) { return AbbreviatedMonthName(month).substr(0, 3); }

// Labels the time GMT without converting it, so the caller must pass UTC.
std::string WriteHttpDate(DateTime time) {
  return fmt::format("{}, {:02} {} {} GMT", kWeekdayNames[time.dayOfWeek()], time.day(), HttpMonthName(time.month()),
                     time.Format("yyyy HH:mm:ss"));
}

}  // namespace

float realtimeSinceStartup() { return static_cast<float>(Time::realTime()); }

int64_t NowSeconds() {
  const ServerClock& clock = GameStatic<ServerClock>();
  return clock.serverTime != 0 ? clock.Reading() : static_cast<int64_t>(Time::wallClock());
}

double SecondsToNextSecond() {
  const ServerClock& clock = GameStatic<ServerClock>();
  // Uses the counter behind NowSeconds, so the wait ends just as that value turns: 12.25 gives
  // 0.75, and an exact 12 gives 1, not 0.
  const double counted = clock.serverTime != 0 ? Time::realTime() - clock.startTime : Time::wallClock();
  return std::floor(counted) + 1 - counted;
}

DateTime Now(bool local) { return ToDateTime(NowSeconds(), local); }

double SecondsUntilSecond(int64_t unixSeconds) {
  const int64_t now = NowSeconds();
  // With 100.25 on the clock, second 103 is 2 whole seconds plus 0.75 away.
  return unixSeconds <= now ? 0 : static_cast<double>(unixSeconds - now - 1) + SecondsToNextSecond();
}

void SetServerTime(int64_t unixSeconds) {
  ServerClock& clock = GameStatic<ServerClock>();
  // A time beyond the calendar is nonsense, and the clock could never come back from it.
  if (unixSeconds == 0 || unixSeconds > DateTime::Max().ToUnixSeconds()) return;
  // With a reading of 1000, 995 is accepted and sets the clock back, while 994 is ignored. Each
  // accepted time also restarts the count of elapsed seconds.
  if (unixSeconds >= clock.Reading() - kToleratedLag) clock = {unixSeconds, Time::realTime()};
}

DateTime UnixTimeStampToDateTime(double seconds, bool toLocal) {
  const DateTime utc = UnitTimeEpoch.AddSeconds(seconds);
  return toLocal ? utc.ToLocalTime() : utc;
}

double DateTimeToUnixTimeStamp(DateTime time, bool fromLocal) {
  return ((fromLocal ? time.ToUniversalTime() : time) - UnitTimeEpoch).totalSeconds();
}

DateTime JavaTimeStampToDateTime(double milliseconds) {
  return UnixTimeStampToDateTime(std::nearbyint(milliseconds / Define::Jorvel::SECOND_TO_MS));
}

DateTime ShownTime(int64_t unixSeconds, bool inJapan) {
  // Japan's midnight is the game day's change, and Japan keeps no summer time.
  constexpr int64_t kJapanAheadOfUtc = int64_t{24 - Define::Jorvel::DayChangeHour} * Define::Jorvel::HOUR_TO_SECOND;
  // The shifted seconds are read as if they were UTC, so the result shows Japan's time of day and
  // must not be converted again.
  return DateTime::FromUnixSeconds(inJapan ? unixSeconds + kJapanAheadOfUtc : unixSeconds);
}

std::string DateTimeToHttpDate(DateTime time) { return time.ToUniversalTime().Format("yyyy-MM-ddTHH:mm:ss"); }

DateTime HttpDateToDateTime(std::string_view text) {
  const std::vector<std::string_view> words = SplitAt(text, ' ');
  if (words.size() != 6) FailToParse(text);
  // Counts down to 0 when no name fits; 0 is no month, so the text is refused below.
  int month = std::ssize(kMonthNames);
  while (month > 0 && HttpMonthName(month) != words[2]) --month;
  const DateTime utc =
      Compose({ParseOrDefaultInt(words[3]), month, ParseOrDefaultInt(words[1])}, ParseNumbers(words[4], ':'), text);
  // Writing it back checks the weekday, the padding and the zone in one go.
  if (WriteHttpDate(utc) != text) FailToParse(text);
  return utc.ToLocalTime();
}

DateTime StringToDateTime(std::string_view text) {
  const std::string plain = ReplaceAll(ReplaceAll(ReplaceAll(text, "年", "/"), "月", "/"), "日", "");
  const std::vector<std::string_view> parts = SplitAt(plain, ' ');
  const bool hasDate = parts.size() > 1;
  std::vector<int> date = hasDate ? ParseNumbers(parts[0], '/') : std::vector<int>();
  // Fills missing leading fields from today: "5月3日 10:00:00" leaves {5, 3} and gets this year in
  // front, and a time alone gets the whole date. The size check also keeps the end iterator below
  // from passing the array's start.
  if (date.size() < 3) {
    const DateTime now = Now();
    const std::array today{now.year(), now.month(), now.day()};
    date.insert(date.begin(), today.begin(), today.end() - date.size());
  }
  return Compose(date, ParseNumbers(parts[hasDate ? 1 : 0], ':'), text);
}

std::string_view AbbreviatedMonthName(int month) {
  return month >= 1 && month <= std::ssize(kMonthNames) ? kMonthNames[month - 1] : "";
}

int64_t GetDayChangeTime(int count, DateTime time) {
  const DateTime change = GetDate(time).AddHours(Define::Jorvel::DayChangeHour);
  // Count 0 gives the change that began the current game day, 1 the next. Were the change at
  // 15:00, a time of 14:00 falls before it, so count 0 steps back to yesterday's 15:00; at 15:00
  // exactly it is today's.
  return ToTimeStamp(change) + (int64_t{count} - (time < change ? 1 : 0)) * DAY_TO_SECOND;
}

DateTime GetNextDayChangeTime(DateTime time) { return ToDateTime(GetDayChangeTime(1, time)); }

// The moment of the change already belongs to the next day.
bool IsNextDayJorvel(DateTime from, DateTime to) { return GetNextDayChangeTime(from) <= to; }

// Compares dates alone: from 23:00 to 01:00 is 1 day here and 0 in BetweenDays.
int64_t BetweenDays0(DateTime from, DateTime to) { return BetweenDays(from.date(), to.date()); }
int64_t BetweenDays(DateTime from, DateTime to) { return WholeUnits(to - from, TimeSpan::kTicksPerDay); }
int64_t BetweenHours(DateTime from, DateTime to) { return WholeUnits(to - from, TimeSpan::kTicksPerHour); }
int64_t BetweenMinutes(DateTime from, DateTime to) { return WholeUnits(to - from, TimeSpan::kTicksPerMinute); }
int64_t BetweenSeconds(DateTime from, DateTime to) { return WholeUnits(to - from, TimeSpan::kTicksPerSecond); }

HM SecondToHM(int64_t seconds) {
  const HMS pieces = SecondToHMS(seconds);
  return {pieces.hours, pieces.minutes};
}

// Hours are not cut at 24: 90000 seconds give 25 hours. Negative input gives negative or zero
// pieces.
HMS SecondToHMS(int64_t seconds) {
  const auto rest = static_cast<int>(seconds % HOUR_TO_SECOND);
  return {static_cast<int>(seconds / HOUR_TO_SECOND), rest / MINUTES_TO_SECOND, rest % MINUTES_TO_SECOND};
}

std::string ClockText(int64_t seconds) {
  // Negative input shows "0:00"; 65 gives "1:05" and 3725 gives "1:02:05".
  const HMS time = SecondToHMS(std::max<int64_t>(seconds, 0));
  if (time.hours == 0) return fmt::format("{}:{:02}", time.minutes, time.seconds);
  return fmt::format("{}:{:02}:{:02}", time.hours, time.minutes, time.seconds);
}

DHMS SecondToDHMS(int64_t seconds) {
  // The remainder is under a day, so 90061 gives 1 day, 1 hour, 1 minute and 1 second.
  const HMS rest = SecondToHMS(seconds % DAY_TO_SECOND);
  return {static_cast<int>(seconds / DAY_TO_SECOND), rest.hours, rest.minutes, rest.seconds};
}

}  // namespace jorvel::DateTimeUtil

namespace jorvel::inline Extensions {

int64_t ToTimeStamp(DateTime time, bool isLocal) {
  // Dividing whole ticks drops the fraction of a second, toward zero: half a second before the
  // epoch gives 0.
  return ((isLocal ? time.ToUniversalTime() : time) - DateTime::UnixEpoch()).ticks() / TimeSpan::kTicksPerSecond;
}

DateTime ToDateTime(int64_t unixSeconds, bool isLocal) {
  const DateTime utc = DateTime::FromUnixSeconds(unixSeconds);
  return isLocal ? utc.ToLocalTime() : utc;
}

}  // namespace jorvel::inline Extensions
