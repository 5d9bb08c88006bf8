/*
 * Converts between ticks, calendar dates, ISO text and Unix seconds, and between UTC and local
 * time. The calendar work is left to chrono, which counts days from 1970, so the epoch's day
 * number is added or taken off on the way. The constructor and `ParseIso` share the checks in
 * `TicksOf`; computed moments go through `FromTicks`, which stops them at the ends of the
 * calendar.
 */
#include "engine/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace jorvel {
namespace {

namespace chrono = std::chrono;

constexpr int kMaxYear = 9999;
constexpr int kFractionDigits = 7;
constexpr int64_t kUnixEpochSeconds = DateTime::kUnixEpochTicks / TimeSpan::kTicksPerSecond;
constexpr int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / TimeSpan::kTicksPerDay;

chrono::year_month_day CalendarDate(int64_t ticks) {
  // Day number 719162 becomes chrono's day 0, which is 1970-01-01.
  return chrono::sys_days(chrono::days(ticks / TimeSpan::kTicksPerDay - kUnixEpochDays));
}

int64_t TicksAt(chrono::year_month_day date) {
  return (chrono::sys_days(date).time_since_epoch().count() + kUnixEpochDays) * TimeSpan::kTicksPerDay;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The ranges are checked before chrono sees the numbers, because its month and day types hold only
// small values. This also turns away the -1 that `DigitsAt` returns for bad text. What is left for
// `ok()` is a day that its month lacks, such as 30 February.
std::optional<int64_t> TicksOf(int year, int month, int day, int hour, int minute, int second) {
  if (!InRange(year, 1, kMaxYear) || !InRange(month, 1, 12) || !InRange(day, 1, 31)) return std::nullopt;
  if (!InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59)) return std::nullopt;
  const chrono::year_month_day date = chrono::year(year) / month / day;
  if (!date.ok()) return std::nullopt;
  return TicksAt(date) + ((hour * 60 + minute) * 60 + second) * TimeSpan::kTicksPerSecond;
}

// Takes UTC ticks, and is positive east of Greenwich: two hours ahead gives 7200 seconds' worth of
// ticks. When the C library cannot convert the time, local time counts as UTC.
int64_t LocalOffsetAt(int64_t utcTicks) {
  const std::time_t time = utcTicks / TimeSpan::kTicksPerSecond - kUnixEpochSeconds;
  std::tm local{};
  return ::localtime_r(&time, &local) ? local.tm_gmtoff * TimeSpan::kTicksPerSecond : 0;
}

// -1 unless `text` has that many digits at `offset`.
int DigitsAt(std::string_view text, size_t offset, size_t count) {
  if (offset + count > text.size()) return -1;
  int value = 0;
  for (const char digit : text.substr(offset, count)) {
    if (!InRange(digit, '0', '9')) return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

// The leading zeros matter, since `FormatRun` cuts from the right: 5 ms is 50000 ticks, "0050000",
// and "fff" gives "005".
std::string FractionDigits(int64_t ticks) { return fmt::format("{:07}", ticks % TimeSpan::kTicksPerSecond); }

std::string FormatRun(const DateTime& time, char letter, size_t length) {
  // The length is a least width, not a limit: a single "M" in October still gives "10".
  const auto padded = [length](int value) { return fmt::format("{:0{}}", value, length); };
  switch (letter) {
    case 'y': return padded(length <= 2 ? time.year() % 100 : time.year());
    case 'M': return padded(time.month());
    case 'd': return padded(time.day());
    case 'H': return padded(time.hour());
    case 'm': return padded(time.minute());
    case 's': return padded(time.second());
    case 'f': return FractionDigits(time.ticks()).substr(0, length);
    // Any other character stands for itself, which is how the dashes, colons, "T" and "Z" of a
    // pattern get through.
    default: return std::string(length, letter);
  }
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  // One more than the whole milliseconds in the calendar, so that a clamped span still reaches
  // from one end to the other. A clamped span added to any `DateTime` stays within 64 bits, and
  // `FromTicks` then cuts it.
  constexpr int64_t kWholeLimit = DateTime::kMaxTicks / kTicksPerMillisecond + 1;
  constexpr auto kLimit = static_cast<double>(kWholeLimit);
  // NaN would pass through the clamp, and `llround` has no defined result for it.
  if (std::isnan(milliseconds)) return {};
  return TimeSpan(std::llround(std::clamp(milliseconds, -kLimit, kLimit)) * kTicksPerMillisecond);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind)
    : mKind(kind) {
  const std::optional<int64_t> ticks = TicksOf(year, month, day, hour, minute, second);
  if (!ticks || !InRange(millisecond, 0, 999)) {
    throw std::out_of_range(fmt::format("No such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
  }
  mTicks = *ticks + millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kLimit = kMaxTicks / TimeSpan::kTicksPerSecond;
  // Clamped before the multiplication, which could overflow otherwise; the limit is wide enough to
  // reach both ends of the calendar from 1970.
  return FromTicks(kUnixEpochTicks + std::clamp(seconds, -kLimit, kLimit) * TimeSpan::kTicksPerSecond);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  constexpr size_t kDateLength = 10;
  constexpr size_t kFractionStart = 20;
  if (text.ends_with('Z')) text.remove_suffix(1);
  // Shorter forms are filled up to the longest, so that one set of positions serves them all:
  // "2024-03-10" gains a time, then a point, then seven zeros. A fraction of ".5" becomes
  // "5000000", which is already its number of ticks.
  std::string full(text);
  if (full.size() == kDateLength) full += "T00:00:00";
  if (full.size() == kFractionStart - 1) full += '.';
  // A text cut off within the time is refused here, before the zeros could complete it.
  if (full.size() < kFractionStart || full.size() > kFractionStart + kFractionDigits) return std::nullopt;
  full.resize(kFractionStart + kFractionDigits, '0');

  const std::string marks = {full[4], full[7], full[10], full[13], full[16], full[19]};
  if (marks != "--T::." && marks != "-- ::.") return std::nullopt;
  const auto ticks = TicksOf(DigitsAt(full, 0, 4), DigitsAt(full, 5, 2), DigitsAt(full, 8, 2), DigitsAt(full, 11, 2),
                             DigitsAt(full, 14, 2), DigitsAt(full, 17, 2));
  const int fraction = DigitsAt(full, kFractionStart, kFractionDigits);
  if (!ticks || fraction < 0) return std::nullopt;
  return FromTicks(*ticks + fraction);
}

int DateTime::year() const { return static_cast<int>(CalendarDate(mTicks).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(mTicks).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(mTicks).day())); }

DateTime DateTime::AddMonths(int count) const {
  // The clamp keeps the year within what chrono can hold; a result outside the calendar is stopped
  // by `FromTicks`.
  chrono::year_month_day date = CalendarDate(mTicks) + chrono::months(std::clamp(count, -12 * kMaxYear, 12 * kMaxYear));
  // 31 January 2024 plus one month is first 31 February, which is not a date, and so becomes the
  // 29th.
  if (!date.ok()) date = date.year() / date.month() / chrono::last;
  return FromTicks(TicksAt(date) + timeOfDay().ticks(), mKind);
}

DateTime DateTime::ToUniversalTime() const {
  if (mKind == Kind::Utc) return *this;
  // The offset belongs to the UTC moment, which is not known yet: the first guess is within a clock change of it.
  const int64_t guess = mTicks - LocalOffsetAt(mTicks);
  return FromTicks(mTicks - LocalOffsetAt(guess));
}

DateTime DateTime::ToLocalTime() const {
  return mKind == Kind::Local ? *this : FromTicks(mTicks + LocalOffsetAt(mTicks), Kind::Local);
}

int64_t DateTime::ToUnixSeconds() const {
  // Ticks are never negative, so dividing before the epoch is taken off rounds down before 1970 as
  // well: half a second before it is -1, not 0.
  return ToUniversalTime().mTicks / TimeSpan::kTicksPerSecond - kUnixEpochSeconds;
}

std::string DateTime::Format(std::string_view pattern) const {
  std::string text;
  while (!pattern.empty()) {
    // The search finds nothing when the run reaches the end of the pattern, and the minimum then
    // takes all that is left.
    const size_t length = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
    text += FormatRun(*this, pattern.front(), length);
    pattern.remove_prefix(length);
  }
  return text;
}

std::string DateTime::ToIso() const {
  const bool isWholeSecond = mTicks % TimeSpan::kTicksPerSecond == 0;
  return ToUniversalTime().Format(isWholeSecond ? "yyyy-MM-ddTHH:mm:ssZ" : "yyyy-MM-ddTHH:mm:ss.fffffffZ");
}

}  // namespace jorvel
