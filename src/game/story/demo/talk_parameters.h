// Reads a story command's parameters by position. One that is missing is empty, and a number that is no number is 0.
#pragma once

#include "game/core/text/string_utils.h"
#include "game/master/story_datas.h"

namespace jorvel {

inline std::string TextOf(const TalkDatas::TalkData& data, size_t index) {
  return index < data.parameters.size() ? data.parameters[index] : "";
}
inline int IntOf(const TalkDatas::TalkData& data, size_t index) {
  return StringUtils::TryParse_Int(TextOf(data, index));
}
inline float FloatOf(const TalkDatas::TalkData& data, size_t index) {
  return StringUtils::TryParse_Float(TextOf(data, index));
}
inline Vector3 VectorOf(const TalkDatas::TalkData& data, size_t index) {
  return StringUtils::TryParse_Vector3(TextOf(data, index));
}
// What the script calls the thing on stage that the command is about.
inline std::string KeyOf(const TalkDatas::TalkData& data) { return TextOf(data, 0); }

}  // namespace jorvel
