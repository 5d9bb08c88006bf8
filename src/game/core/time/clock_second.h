// When the game's clock reaches a given second. Whatever reads the time of day through the clock changes only as its
// seconds turn (or through the game's own work), so it need not be looked at in the frames between.
#pragma once

#include <cstdint>

namespace jorvel::DateTimeUtil {

// Real seconds until `NowSeconds()` reaches the second; 0 once it has.
double SecondsUntilSecond(int64_t unixSeconds);

}  // namespace jorvel::DateTimeUtil
