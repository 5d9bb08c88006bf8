// The countries that the cities lie in, and those that a player can choose for the profile.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct CountryDatas {
  enum class Area : int32_t { NorthAmerica, SouthAmerica, Europe, AsiaOceania, Africa, Special = 9, Debug = 99 };

  struct CountryData {
    int32_t id = 0;
    // An Area.
    int32_t areaid = 0;
    // The order in lists, ascending.
    int32_t showid = 0;

    std::string KeyName() const;
    std::string LocalizedName() const;

    static void Describe(MapFields<CountryData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, CountryData> countrydatas;

  // Null for an unknown id.
  const CountryData* GetCountryData(int id) const { return countrydatas.Find(id); }

  static void Describe(MapFields<CountryDatas>& f);
};

// Each row's id must equal its position in the table, counted from 0.
struct PlayerCountryDatas {
  static constexpr int INDEX_OTHER = 241;
  static constexpr int INDEX_JAPANESE = 242;

  struct PlayerCountryData {
    int32_t id = 0;
    std::string name_ja;
    std::string name_en;
    // Not zero when the profile's picker lists it.
    uint8_t display = 0;
    // As the device reports its country.
    std::string code;
    std::string currency_unit_ios;
    std::string currency_unit_android;
    std::string currency_unit_fireos;

    static void Describe(MapFields<PlayerCountryData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, PlayerCountryData> datas;

  // The position of the first row with exactly this code, or INDEX_OTHER.
  int GetIndexFromCountryCode(std::string_view countryCode) const;
  // Empty for an unknown id.
  std::string GetCountryName(int id) const;

  static void Describe(MapFields<PlayerCountryDatas>& f);
};

}  // namespace jorvel
