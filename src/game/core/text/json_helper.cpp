/*
 * Converts text lists to JSON and dates to and from text, falling back to a default DateTime when
 * a date does not parse.
 */
#include "game/core/text/json_helper.h"

#include "game/native/general_date_text.h"

namespace jorvel::JsonHelper {

std::string GetArrayJson(const std::vector<std::string>& texts) { return ToJson(texts); }

std::string DateTimeToString(DateTime time) { return GeneralDateText(time.ToUniversalTime()); }

DateTime StringToDateTime(const std::string& text) { return ParseGeneralDate(text).value_or(DateTime()); }

}  // namespace jorvel::JsonHelper
