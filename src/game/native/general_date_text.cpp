/*
 * Writes a date in the form of the device's language and reads either form back, giving no value
 * for a text that fits neither.
 */
#include "game/native/general_date_text.h"

#include <fmt/format.h>

#include <ctime>

#include "game/native/qtx_native.h"

namespace jorvel {

std::string GeneralDateText(DateTime time) {
  if (QTXNative::getLanguageCode() == "ja") return time.Format("yyyy/MM/dd H:mm:ss");
  // Turns 0 to 23 into a 12-hour clock: 0 and 12 both give 12, 13 gives 1 and 17 gives 5.
  return fmt::format("{} {}:{} {}", time.Format("M/d/yyyy"), (time.hour() + 11) % 12 + 1, time.Format("mm:ss"),
                     time.hour() < 12 ? "AM" : "PM");
}

std::optional<DateTime> ParseGeneralDate(const std::string& text) {
  for (const char* pattern : {"%m/%d/%Y %I:%M:%S %p", "%Y/%m/%d %H:%M:%S"}) {
    std::tm parts{};
    // The pattern must use up the whole text, so trailing characters count as a mismatch, as does
    // the null of a failed parse.
    if (strptime(text.c_str(), pattern, &parts) != text.c_str() + text.size()) continue;
    try {
      // tm counts years from 1900 and months from 0, so 121 and 2 mean March 2021.
      return DateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    } catch (const std::out_of_range&) {
      break;
    }
  }
  return std::nullopt;
}

}  // namespace jorvel
