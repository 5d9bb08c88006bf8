// The things that a player collects: partners, profile icons and photo frames, each by its item id.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct PartnerDatas {
  struct PartnerData {
    int32_t id = 0;
    // A CountryDatas::Area.
    int32_t areaid = 0;
    int32_t countryid = 0;
    // The order in lists, ascending.
    int32_t showid = 0;

    std::string KeyName() const;
    std::string LocalizedName() const;

    static void Describe(MapFields<PartnerData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, PartnerData> datas;

  static void Describe(MapFields<PartnerDatas>& f);
};

struct PlayerIconDatas {
  struct PlayerIconData {
    int32_t id = 0;
    int32_t showid = 0;
    // The random box that can yield it.
    int32_t boxgachaid = 0;

    std::string KeyName() const;
    // An icon without wording of its own has the name common to all icons.
    std::string LocalizedName() const;

    static void Describe(MapFields<PlayerIconData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, PlayerIconData> datas;

  static void Describe(MapFields<PlayerIconDatas>& f);
};

struct PhotoFrameDatas {
  struct PhotoFrameData {
    int32_t id = 0;
    int32_t boxgachaid = 0;

    std::string KeyName() const;
    // A frame without wording of its own has the name common to all frames.
    std::string LocalizedName() const;

    static void Describe(MapFields<PhotoFrameData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, PhotoFrameData> datas;

  static void Describe(MapFields<PhotoFrameDatas>& f);
};

}  // namespace jorvel
