// A forgiving JSON reader and an ASCII-only writer, for plain values. Records use the engine's strict codec instead.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace jorvel::QTXMiniJson {

// Reads the first value. Commas are optional, a broken object or array is null, and a number that does not parse is 0.
// Throws ValueError only on a bad \u escape and on nesting that would exhaust the stack.
Value Deserialize(std::string_view json);

std::string Serialize(const Value& value);

}  // namespace jorvel::QTXMiniJson
