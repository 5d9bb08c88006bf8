// The names of photo files. They are scrambled, so that a folder listing does not tell who took them or when.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/date_time.h"

namespace jorvel::Define::City {

// Each byte, mixed with `KeySettings::photoNameKey`, becomes three digits: always a valid name, and never that of
// another text.
std::string ConvertPhotographFileName(std::string_view plain);

std::string GeneratePhotographPath(std::string_view plain, std::string_view extension);
// For a photograph that the player takes now.
std::string GeneratePhotographPath(std::string_view extension);

struct PhotographOrigin {
  std::string friendCode;
  // The smallest date when the name holds none.
  DateTime taken;
};
PhotographOrigin DecomposePhotographPath(std::string_view path);

}  // namespace jorvel::Define::City
