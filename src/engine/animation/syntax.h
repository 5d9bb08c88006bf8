// The small notations that clips and controllers share.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"

namespace jorvel {

// The second half is empty when there is no separator.
std::pair<std::string_view, std::string_view> SplitAtFirst(std::string_view text, char separator);
// "Left, Right" gives its two names.
std::vector<std::string_view> SplitList(std::string_view text);
// The items of a list, or the value itself; nothing for null.
std::span<const Value> OneOrMany(const Value& value);
// A bool or a number when the text reads as one, null when it is empty, and otherwise the text.
Value ReadLiteral(std::string_view text);

}  // namespace jorvel
