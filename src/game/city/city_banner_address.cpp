/*
 * Builds the web address of a city's banner from its id, the time of day and the language.
 */
#include "game/city/city_banner_address.h"

#include <fmt/format.h>

#include "game/core/define/jorvel_settings.h"
#include "game/core/define/language.h"
#include "game/native/qtx_md5.h"

namespace jorvel::Define::City {

std::string GenerateCityBannerURL(int city_id, TimeZone tz) {
  // City 7 by day gives "map_007_d"; any time zone other than Day gives "n".
  const std::string name = fmt::format("map_{:03}_{}", city_id, tz == TimeZone::Day ? "d" : "n");
  // The digest covers the name but not the language, so both language folders use the same file
  // name.
  const std::string digest = QTXMD5(name + std::string(CITY_BANNER_NAME_SALT)).ToString();
  const std::string path =
      fmt::format("/Web/info/{}/image/{}_{}.png", CurrentLanguage() == LANGUAGE::ENGLISH ? "world" : "jp", name,
                  digest.substr(0, 8));
  return Define::Jorvel::WebPage{path}();
}

}  // namespace jorvel::Define::City
