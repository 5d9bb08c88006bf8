// The offers that are built on the shop's products. They come from a table, and one by one from the server's schedules.
#pragma once

#include "engine/codec/record.h"
#include "game/events/notice_kinds.h"

namespace jorvel {

struct SaleSettingDatas {
  enum class OfferType : int32_t { NONE, NORMAL, SPECIAL, DAILY };
  enum class ABType : int32_t { NONE, A, B };
  enum class SegmentRank : int32_t { Z, E, D, C, B, A, S, SS };
  enum class ConditionType : int32_t {
    PurchaseAmount,
    PurchaseMax,
    PurchaseARPPU,
    PurchaseCount,
    BuyCount,
    UniqueItem,
    PurchaseFrequency,
    SubscriptionContinue,
    EventStageClear,
    StageClear,
    StarGet,
    LatelyStageClear,
    LatelyStarGet,
    ConsumeCoin,
    ConsumeCoinARPPU,
    ConsumeCoinCount,
    ConsumeItem,
    ElapsedDays,
    SelectCountry,
    SellHeartSingle,
    HeartBargain,
    AdPresentCountDay,
    AdBeforePuzzleCountDay,
    AdPuzzleCoinDoubleUpCountDay,
    AdPuzzleForceCountDay,
    AdFreeHeartCountDay,
    AdRatio,
    StayCity,
    VipBuyCount,
    VipExpiredDays,
    VipOfferPassedDays,
    DayPeriod,
    ExceptDayPeriod,
    ExceptSelectCountry,
    OfferLimit,
    ExceptOffer,
    ExcludeMultiCanceler,
    VipState,
    PurchaseARPPURank,
    Interval,
  };

  // One flag for each SegmentRank.
  struct Segments : std::vector<int8_t> {
    using vector::vector;

    // False for a rank that has no flag.
    bool Includes(int rank) const { return static_cast<size_t>(rank) < size() && (*this)[rank] != 0; }
  };

  struct Condition {
    ConditionType type = ConditionType::PurchaseAmount;
    std::vector<int32_t> param;

    static void Describe(MapFields<Condition>& f);
  };

  // How the offer appears among the notices.
  struct Info {
    std::string title;
    NoticeColorType color = NoticeColorType::DarkRed;
    float bannerPosY = 0;

    static void Describe(MapFields<Info>& f);
  };

  struct SaleSettingData {
    int32_t offerid = 0;
    int32_t shopid = 0;
    // When this changes, the offer starts afresh for every player.
    int32_t resaleid = 0;
    // Unix seconds; 0 for no bound.
    int64_t starttime = 0;
    int64_t endtime = 0;
    // Hours from when a player is first offered it; -1 for until `endtime`.
    int32_t duration = 0;
    // Purchases for each player; -1 for any number.
    int32_t limit = 0;
    std::string recommend;
    std::string bargainimage;
    std::vector<int32_t> partnerid;
    std::vector<int32_t> iconid;
    std::vector<int32_t> frameid;
    ABType abtest = ABType::NONE;
    OfferType offertype = OfferType::NONE;
    Segments segments;
    std::string bannerUrl;
    // All must hold.
    std::vector<Condition> conditions;
    std::optional<Info> info;

    std::string LocalizeRecommend() const;
    std::string LocalizeBannerUrl() const;

    static void Describe(MapFields<SaleSettingData>& f);
  };

  std::vector<SaleSettingData> datas;

  static void Describe(MapFields<SaleSettingDatas>& f);
};

}  // namespace jorvel
