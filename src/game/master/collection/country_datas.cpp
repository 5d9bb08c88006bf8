/*
 * Names countries from their ids and searches the player's country table by code or by id, besides
 * listing the fields by which both tables are read. The two searches walk the rows in table order
 * and stop at the first match.
 */
#include "game/master/collection/country_datas.h"

#include <fmt/format.h>

#include "game/master/master_text.h"

namespace jorvel {

std::string CountryDatas::CountryData::KeyName() const { return fmt::format("COUNTRY_{}", id); }
std::string CountryDatas::CountryData::LocalizedName() const { return MasterText::Wording(KeyName()); }

// The result is a count of the rows passed, not the row's id; the two agree only while ids equal
// positions. If the codes are AA, BB and CC, then CC gives 2, while cc matches nothing and gives
// 241.
int PlayerCountryDatas::GetIndexFromCountryCode(std::string_view countryCode) const {
  int position = 0;
  for (const auto& [key, country] : datas) {
    if (country.code == countryCode) return position;
    ++position;
  }
  return INDEX_OTHER;
}

std::string PlayerCountryDatas::GetCountryName(int id) const {
  for (const auto& [key, country] : datas) {
    // Compares the row's own id, not its map key. Any language but Japanese gets the English name.
    if (country.id == id) return MasterText::IsJapanese() ? country.name_ja : country.name_en;
  }
  return {};
}

void CountryDatas::Describe(MapFields<CountryDatas>& f) {
  f("version", &CountryDatas::version);
  f("countrydatas", &CountryDatas::countrydatas);
}

void CountryDatas::CountryData::Describe(MapFields<CountryData>& f) {
  f("id", &CountryData::id);
  f("areaid", &CountryData::areaid);
  f("showid", &CountryData::showid);
}

void PlayerCountryDatas::Describe(MapFields<PlayerCountryDatas>& f) {
  f("version", &PlayerCountryDatas::version);
  f("datas", &PlayerCountryDatas::datas);
}

void PlayerCountryDatas::PlayerCountryData::Describe(MapFields<PlayerCountryData>& f) {
  f("id", &PlayerCountryData::id);
  f("name_ja", &PlayerCountryData::name_ja);
  f("name_en", &PlayerCountryData::name_en);
  f("display", &PlayerCountryData::display);
  f("code", &PlayerCountryData::code);
  f("currency_unit_ios", &PlayerCountryData::currency_unit_ios);
  f("currency_unit_android", &PlayerCountryData::currency_unit_android);
  f("currency_unit_fireos", &PlayerCountryData::currency_unit_fireos);
}

}  // namespace jorvel
