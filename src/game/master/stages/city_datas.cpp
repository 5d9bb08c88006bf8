/*
 * Builds a city's wording keys from its id, looks the texts up through MasterText at each call,
 * and lists the stored fields of the city and stage number records.
 */
#include "game/master/stages/city_datas.h"

#include <fmt/format.h>

#include "game/master/master_text.h"

namespace jorvel {

// City 3 gives CITYNAME_3 here and CITYNAME_FULL_3 below, so a new city needs wordings under both
// keys.
std::string CityData::KeyName() const { return fmt::format("{}{}", prefixname, cityid); }
std::string CityData::KeyFullName() const { return fmt::format("{}{}", prefixname_full, cityid); }
std::string CityData::LocalizedName() const { return MasterText::Wording(KeyName()); }
std::string CityData::LocalizedFullName() const { return MasterText::Wording(KeyFullName()); }

void CityData::Describe(MapFields<CityData>& f) {
  f("cityid", &CityData::cityid);
  f("orderid", &CityData::orderid);
  f("countryid", &CityData::countryid);
  f("modes", &CityData::modes);
}

void CityData::Mode::Describe(MapFields<Mode>& f) {
  f("bgmid", &Mode::bgmid);
  f("rootboxid", &Mode::rootboxid);
}

void CityDatas::Describe(MapFields<CityDatas>& f) {
  f("version", &CityDatas::version);
  f("datas", &CityDatas::datas);
}

// StageNum counts both ends of this range: 21 to 40 gives 20 stages, and a record left at 0 and 0
// still gives 1.
void CityOption::Describe(ArrayFields<CityOption>& f) {
  f("displayid_min", &CityOption::displayid_min);
  f("displayid_max", &CityOption::displayid_max);
}

void StageOptionDatas::Describe(MapFields<StageOptionDatas>& f) {
  f("version", &StageOptionDatas::version);
  f("cityoptions", &StageOptionDatas::cityoptions);
}

}  // namespace jorvel
