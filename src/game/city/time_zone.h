// Every city is played by day and again by night. The numbers are stored in saves and tables.
#pragma once

#include <cstdint>

namespace jorvel::Define::City {

enum class TimeZone : int32_t { Day = 1, Night = 2 };

}  // namespace jorvel::Define::City
