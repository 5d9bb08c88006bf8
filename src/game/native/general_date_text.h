// A date and time as the binary streams store it: "3/4/2021 5:06:07 PM", or in Japanese "2021/03/04 17:06:07".
#pragma once

#include "engine/base/date_time.h"

namespace jorvel {

// In the form of the device's language.
std::string GeneralDateText(DateTime time);
// Either form, so that a file outlives a change of language.
std::optional<DateTime> ParseGeneralDate(const std::string& text);

}  // namespace jorvel
