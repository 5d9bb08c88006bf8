// The cities of the map, and the stage numbers that each one covers.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct CityData {
  static constexpr std::string_view prefixname = "CITYNAME_";
  static constexpr std::string_view prefixname_full = "CITYNAME_FULL_";

  struct Mode {
    int32_t bgmid = 0;
    // The city's souvenir box, a row of RootBoxDatas.
    int32_t rootboxid = 0;

    static void Describe(MapFields<Mode>& f);
  };

  int32_t cityid = 0;
  int32_t orderid = 0;
  int32_t countryid = 0;
  // Day, then night.
  std::array<Mode, 2> modes;

  std::string KeyName() const;
  std::string KeyFullName() const;
  std::string LocalizedName() const;
  std::string LocalizedFullName() const;

  static void Describe(MapFields<CityData>& f);
};

struct CityDatas {
  int32_t version = 0;
  OrderedMap<int32_t, CityData> datas;

  static void Describe(MapFields<CityDatas>& f);
};

// The numbers that the player sees on a city's first and last stage.
struct CityOption {
  int32_t displayid_min = 0;
  int32_t displayid_max = 0;

  int32_t StageNum() const { return displayid_max - displayid_min + 1; }

  static void Describe(ArrayFields<CityOption>& f);
};

struct StageOptionDatas {
  int32_t version = 0;
  OrderedMap<int32_t, CityOption> cityoptions;

  static void Describe(MapFields<StageOptionDatas>& f);
};

}  // namespace jorvel
