// Where the content server keeps the picture that announces a city, by day or by night.
#pragma once

#include <string>

#include "game/city/time_zone.h"

namespace jorvel::Define::City {

// The server names each picture with a digest of its name and this salt, so the two must agree.
inline constexpr std::string_view CITY_BANNER_NAME_SALT = "Jv7mBn42";

// ".../Web/info/jp/image/map_003_n_1a2b3c4d.png" for city 3 by night in Japanese; "world" in place of "jp" in English.
std::string GenerateCityBannerURL(int city_id, TimeZone tz);

}  // namespace jorvel::Define::City
