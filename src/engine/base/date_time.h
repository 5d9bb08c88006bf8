// Moments and durations in ticks of 100 ns, for the years 1 to 9999. These are plain values: nothing here reads a
// clock.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jorvel {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}

  // These round to the nearest millisecond, and stop at the length of the calendar.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
  static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60); }
  static TimeSpan FromHours(double hours) { return FromMinutes(hours * 60); }
  static TimeSpan FromDays(double days) { return FromHours(days * 24); }

  int64_t ticks() const { return mTicks; }

  // The parts of "d.hh:mm:ss.fff", each with the span's sign.
  int days() const { return static_cast<int>(mTicks / kTicksPerDay); }
  int hours() const { return static_cast<int>(mTicks / kTicksPerHour % 24); }
  int minutes() const { return static_cast<int>(mTicks / kTicksPerMinute % 60); }
  int seconds() const { return static_cast<int>(mTicks / kTicksPerSecond % 60); }
  int milliseconds() const { return static_cast<int>(mTicks / kTicksPerMillisecond % 1000); }

  double totalDays() const { return In(kTicksPerDay); }
  double totalHours() const { return In(kTicksPerHour); }
  double totalMinutes() const { return In(kTicksPerMinute); }
  double totalSeconds() const { return In(kTicksPerSecond); }
  double totalMilliseconds() const { return In(kTicksPerMillisecond); }

  TimeSpan operator+(TimeSpan other) const { return TimeSpan(mTicks + other.mTicks); }
  TimeSpan operator-(TimeSpan other) const { return TimeSpan(mTicks - other.mTicks); }
  TimeSpan operator-() const { return TimeSpan(-mTicks); }
  auto operator<=>(const TimeSpan&) const = default;

 private:
  double In(int64_t unit) const {
    const int64_t whole = mTicks / unit;
    return static_cast<double>(whole) + static_cast<double>(mTicks % unit) / unit;
  }

  int64_t mTicks = 0;
};

// A clock reading and whether that clock shows UTC or local time. Comparisons and differences use the reading alone.
// Arithmetic stops at the ends of the calendar.
class DateTime {
 public:
  enum class Kind { Utc, Local };

  static constexpr int64_t kMaxTicks = 3'652'059 * TimeSpan::kTicksPerDay - 1;
  static constexpr int64_t kUnixEpochTicks = 719'162 * TimeSpan::kTicksPerDay;

  // 0001-01-01 00:00:00 UTC.
  constexpr DateTime() = default;
  // Throws std::out_of_range when there is no such date or time.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           Kind kind = Kind::Utc);

  static constexpr DateTime FromTicks(int64_t ticks, Kind kind = Kind::Utc) {
    DateTime result;
    result.mTicks = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
    result.mKind = kind;
    return result;
  }
  static constexpr DateTime UnixEpoch() { return FromTicks(kUnixEpochTicks); }
  static constexpr DateTime Max() { return FromTicks(kMaxTicks); }
  static DateTime FromUnixSeconds(int64_t seconds);
  // "2024-03-10", then optionally "T12:05:30" (or with a space), a fraction and "Z". Always UTC.
  static std::optional<DateTime> ParseIso(std::string_view text);

  int64_t ticks() const { return mTicks; }
  Kind kind() const { return mKind; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return timeOfDay().hours(); }
  int minute() const { return timeOfDay().minutes(); }
  int second() const { return timeOfDay().seconds(); }
  int millisecond() const { return timeOfDay().milliseconds(); }
  // Sunday is 0.
  int dayOfWeek() const { return static_cast<int>((mTicks / TimeSpan::kTicksPerDay + 1) % 7); }
  TimeSpan timeOfDay() const { return TimeSpan(mTicks % TimeSpan::kTicksPerDay); }
  DateTime date() const { return *this - timeOfDay(); }

  DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
  DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
  DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
  DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
  DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
  // A day that the new month lacks becomes its last.
  DateTime AddMonths(int count) const;

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  // Converts to UTC first, and rounds down.
  int64_t ToUnixSeconds() const;

  // Runs of y, M, d, H, m, s and f become that part, padded to the run's length: "yyyy/MM/dd HH:mm:ss.fff".
  std::string Format(std::string_view pattern) const;
  // In UTC, as ParseIso reads it.
  std::string ToIso() const;

  DateTime operator+(TimeSpan span) const { return FromTicks(mTicks + span.ticks(), mKind); }
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  TimeSpan operator-(DateTime other) const { return TimeSpan(mTicks - other.mTicks); }
  bool operator==(const DateTime& other) const { return mTicks == other.mTicks; }
  std::strong_ordering operator<=>(const DateTime& other) const { return mTicks <=> other.mTicks; }

 private:
  int64_t mTicks = 0;
  Kind mKind = Kind::Utc;
};

}  // namespace jorvel
