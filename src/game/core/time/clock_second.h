// When the game's clock next shows another second. Whatever reads the time of day through the clock changes only then
// (or through the game's own work), so it need not be looked at in the frames between.
#pragma once

#include <cstdint>

namespace jorvel::DateTimeUtil {

// Real seconds until `NowSeconds()` next changes, more than 0 and at most 1.
double SecondsToNextSecond();
// Real seconds until `NowSeconds()` reaches the second; 0 once it has.
double SecondsUntilSecond(int64_t unixSeconds);

}  // namespace jorvel::DateTimeUtil
