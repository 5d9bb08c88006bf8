// How offers are listed, grouped and rotated. These come only from the server's schedules.
#pragma once

#include "game/master/shop/sale_setting_datas.h"

namespace jorvel {

// The order and labels of the shop's list, for some segments of players.
struct SaleSettingOrder {
  struct OrderInfo {
    int32_t id = 0;
    std::string recommendjp;
    std::string recommenden;

    std::string LocalizeRecommend() const;

    static void Describe(MapFields<OrderInfo>& f);
  };

  SaleSettingDatas::Segments segments;
  int32_t isNormal = 0;
  int32_t isContinue = 0;
  std::vector<OrderInfo> lists;

  bool CheckSegment(int rank) const { return segments.Includes(rank); }
  bool CheckAdapt(bool normal) const { return (normal ? isNormal : isContinue) != 0; }
  // Empty for a shop id that is not listed.
  std::string GetRecommendString(int shopId) const;

  static void Describe(MapFields<SaleSettingOrder>& f);
};

// A group of offer ids.
struct SaleSettingOfferOrder {
  SaleSettingDatas::Segments segments;
  int32_t groupid = 0;
  std::vector<int32_t> lists;

  bool CheckSegment(int rank) const { return segments.Includes(rank); }
  // INT32_MAX for an empty group.
  int32_t MinOfferId() const;

  static void Describe(MapFields<SaleSettingOfferOrder>& f);
};

// The rotation of the daily offers.
struct SaleSettingDaily {
  struct DailyInfo {
    int32_t offerid = 0;
    int32_t days = 0;

    static void Describe(MapFields<DailyInfo>& f);
  };

  std::vector<DailyInfo> lists;

  static void Describe(MapFields<SaleSettingDaily>& f);
};

}  // namespace jorvel
