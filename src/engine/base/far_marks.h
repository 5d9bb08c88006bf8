// Marks of moments that the game and its server keep and compare only as "later than": when the day's to-dos end,
// from when a box opens, when a sale began, the last login seen. A clock once far ahead leaves such a mark far in the
// future, where it would hold back what it guards until the real clock caught up with it. A mark kept right lies
// at most a day beyond the present, or beyond what setting it now would store (a sale of three days ends three days
// on), so one that lies further is taken back to the present's: to what setting it now would store. What was done
// under the far mark stays done under the present's, so nothing is paid twice. The server keeps its own form of the
// rule, on game days and with the days done kept: server/clock_marks.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/date_time.h"

namespace jorvel {

inline constexpr int64_t kFarAheadSeconds = 24 * 60 * 60;

// More than a day beyond `now`.
constexpr bool IsFarAhead(int64_t markSeconds, int64_t nowSeconds) {
  return markSeconds > nowSeconds &&
         static_cast<uint64_t>(markSeconds) - static_cast<uint64_t>(nowSeconds) > uint64_t{kFarAheadSeconds};
}
inline bool IsFarAhead(DateTime mark, DateTime now) { return mark - now > TimeSpan::FromSeconds(kFarAheadSeconds); }

// Sets a mark that lies more than a day beyond both `now` and `present` to `present`, and says so in the log under
// `what`. True when it did.
bool TakeBackFarMark(int64_t& markSeconds, int64_t nowSeconds, int64_t presentSeconds, std::string_view what);
bool TakeBackFarMark(DateTime& mark, DateTime now, DateTime present, std::string_view what);
// For a mark of when something last happened, whose present is now.
inline bool TakeBackFarMark(int64_t& markSeconds, int64_t nowSeconds, std::string_view what) {
  return TakeBackFarMark(markSeconds, nowSeconds, nowSeconds, what);
}
inline bool TakeBackFarMark(DateTime& mark, DateTime now, std::string_view what) {
  return TakeBackFarMark(mark, now, now, what);
}

// A mark of when a game day ends, taken back, leaves that far day begun, and perhaps paid, while the present's day is
// begun afresh. So the ends of the latest days that a clock once far ahead began are kept, and a clock moved forth
// to one of them again begins it no second time: what was done meanwhile holds there. The rest are forgotten, as
// are days that have ended.
inline constexpr size_t kDaysBegunAheadKept = 2;
void RememberDayBegunAhead(std::vector<int64_t>& dayEnds, int64_t dayEnd);
bool WasDayBegunAhead(std::vector<int64_t>& dayEnds, int64_t dayEnd, int64_t nowSeconds);

}  // namespace jorvel
