// Every city is played by day and again by night. The numbers are stored in saves and tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jorvel::Define::City {

enum class TimeZone : int32_t { Day = 1, Night = 2 };

// For what is kept as a pair: day, then night.
constexpr size_t IndexOf(TimeZone zone) { return static_cast<size_t>(zone) - 1; }

}  // namespace jorvel::Define::City
