// Bytes written as text: hexadecimal and Base64. Reading gives nothing for text of any other shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"

namespace jorvel {

std::string ToHex(ByteSpan bytes);
std::string ToUpperHex(ByteSpan bytes);
// Either case.
std::optional<Bytes> FromHex(std::string_view text);

// The standard alphabet, padded, on one line.
std::string ToBase64(ByteSpan bytes);
// White space is ignored.
std::optional<Bytes> FromBase64(std::string_view text);

// For a value in an address: every byte but ASCII letters, digits and "-._~" becomes %XX.
std::string PercentEncode(std::string_view text);

}  // namespace jorvel
