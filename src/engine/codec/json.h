// JSON text to and from `Value` and MessagePack. For records, see `ToJson` and `FromJson` in record.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace jorvel {

// Numbers written with a point or an exponent become reals. Throws ValueError on bad or too deeply nested text, and on
// anything but white space after the value.
Value ParseJson(std::string_view text);

// Without white space. Reals keep 15 significant digits ("1200", "0.5", "1E+15"); bytes become Base64. Control
// characters that have no short escape are written as \u escapes, since no reader takes them raw.
std::string WriteJson(const Value& value);

Bytes JsonToMessagePack(std::string_view text);
// As `WriteJson` writes the value; no bytes give no text.
std::string MessagePackToJson(ByteSpan bytes);

}  // namespace jorvel
