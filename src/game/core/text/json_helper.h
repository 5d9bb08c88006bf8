// JSON texts that are an array at their top, and dates as the binary record format writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/codec/record.h"
#include "game/core/text/string_utils.h"

namespace jorvel::JsonHelper {

// Throws ValueError on any other text.
template <class T>
std::vector<T> GetJsonArray(std::string_view json) {
  return FromJson<std::vector<T>>(json);
}

template <class T>
std::vector<T> GetJsonList(std::string_view json) {
  return GetJsonArray<T>(json);
}

// Records and numbers, with a blank after each comma: "[1, 2, 3]".
template <class T>
std::string GetArrayJson(const std::vector<T>& items) {
  std::vector<std::string> texts;
  for (const T& item : items) texts.push_back(ToJson(item));
  return "[" + StringUtils::ToString(texts, ", ") + "]";
}

// Texts, without blanks.
std::string GetArrayJson(const std::vector<std::string>& texts);

// In UTC, and in the form of the device's language.
std::string DateTimeToString(DateTime time);
// The earliest date when the text is none.
DateTime StringToDateTime(const std::string& text);

}  // namespace jorvel::JsonHelper
