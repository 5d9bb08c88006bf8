/*
 * Takes back stored times that lie far ahead of the present, and keeps a short list of the ends of
 * days begun ahead of time.
 */
#include "engine/base/far_marks.h"

#include "engine/base/log.h"

namespace jorvel {

bool TakeBackFarMark(int64_t& markSeconds, int64_t nowSeconds, int64_t presentSeconds, std::string_view what) {
  // Measured from the later of the two times, so a clock that lags behind the present does not
  // condemn a good mark.
  if (!IsFarAhead(markSeconds, std::max(nowSeconds, presentSeconds))) return false;
  Log::Info(
      "{} was at {}, more than a day ahead of the clock's {}, which must once have been far ahead: taken back to {}",
      what, markSeconds, nowSeconds, presentSeconds);
  markSeconds = presentSeconds;
  return true;
}

bool TakeBackFarMark(DateTime& mark, DateTime now, DateTime present, std::string_view what) {
  if (!IsFarAhead(mark, std::max(now, present))) return false;
  Log::Info(
      "{} was at {}, more than a day ahead of the clock's {}, which must once have been far ahead: taken back to {}",
      what, mark.ToIso(), now.ToIso(), present.ToIso());
  mark = present;
  return true;
}

void RememberDayBegunAhead(std::vector<int64_t>& dayEnds, int64_t dayEnd) {
  // A day already listed must not take up a second place.
  if (std::ranges::count(dayEnds, dayEnd) > 0) return;
  dayEnds.insert(dayEnds.begin(), dayEnd);
  std::ranges::sort(dayEnds, std::greater{});
  // Sorted latest first, so the earliest ends are dropped.
  if (dayEnds.size() > kDaysBegunAheadKept) dayEnds.resize(kDaysBegunAheadKept);
}

bool WasDayBegunAhead(std::vector<int64_t>& dayEnds, int64_t dayEnd, int64_t nowSeconds) {
  // Days that have ended go first, so the answer for one of them is false even if it was listed.
  std::erase_if(dayEnds, [nowSeconds](int64_t end) { return end <= nowSeconds; });
  return std::ranges::count(dayEnds, dayEnd) > 0;
}

}  // namespace jorvel
