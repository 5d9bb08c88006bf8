// The player's state in the shop: age and monthly spending, sale offers, badges and campaigns.
// Times held as integers are Unix seconds; a month is the year * 100 + month of the game's day; prices are in yen.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Data::User {

class Shop {
 public:
  enum class AGE : int32_t { AGE_UNDER15, AGE_UNDER19, AGE_OVER20 };

  // One offer, as this player has met it.
  struct SaleInfo {
    int32_t offerid = 0;
    // A setting with another of these starts the offer afresh.
    int32_t resaleid = 0;
    int64_t starttime = 0;
    int64_t endtime = 0;
    int32_t buycount = 0;
    int32_t popcount = 0;
    int64_t poptime = 0;
    // Offers of one exclusion group share their dismissals, and are held back together.
    int32_t cancelnum = 0;
    int64_t restricttime = 0;
    int32_t excludeid = 0;

    // Not saved: made in this run; taken up again; the hours to hold back at the next dismissal.
    bool mNew = false;
    bool mUpdate = false;
    int HasDoubtRestrictHour = 0;

    static void Describe(MapFields<SaleInfo>& f);
  };

  // The rotation of daily sales.
  struct DailyInfo {
    // Its length when it began.
    int32_t num = 0;
    int32_t index = -1;
    int32_t offerid = 0;

    static void Describe(MapFields<DailyInfo>& f);
  };

  struct CampaignInfo {
    int32_t id = 0;
    bool poped = false;

    static void Describe(MapFields<CampaignInfo>& f);
  };

  struct VipPurchaseInfo {
    // In all, without a break up to now, and in the longest such run.
    int32_t count = 0;
    int32_t con_count = 0;
    int32_t max_count = 0;
    int64_t expiretime = 0;

    static void Describe(MapFields<VipPurchaseInfo>& f);
  };

  // The membership.
  struct VipInfo {
    VipPurchaseInfo purchase;
    // When it was last offered.
    int64_t showoffertime = 0;

    int Purchasecount() const { return purchase.count; }

    static void Describe(MapFields<VipInfo>& f);
  };

  static constexpr int kNoLimit = -1;
  static constexpr int kAllowed = -1;

  static Bytes Serialize(Shop& shop);
  static Shop Deserialize(ByteSpan bytes);
  static void Describe(MapFields<Shop>& f);
  // Drops null entries. Every read ends with it.
  void InitWork();

  void SetAge(AGE selected);
  AGE GetAge() const { return age; }
  // For the action log: 1 to 3, or 0 before any age was declared.
  int GetVelmoAgeSegment() const { return ageselectmonth == 0 ? 0 : static_cast<int>(age) + 1; }
  // A minor is asked again each month.
  bool NeedSelectAge() const { return age != AGE::AGE_OVER20 && ageselectmonth != currentmonth; }

  void CheckNewMonth();
  void AddPurchase(int price);
  int GetMonthPurchase();
  // Or kNoLimit. The month's total must stay under it.
  int GetPurchaseLimit() const { return LimitOf(age); }
  static int LimitOf(AGE bracket);
  // kAllowed while the month's total would stay below the limit; otherwise that total.
  int CheckPurchaseLimit(int price);

  void SetSaleInfo(const std::shared_ptr<SaleInfo>& info);
  void RemoveSaleInfo(const std::shared_ptr<SaleInfo>& info);
  void RemoveSaleInfo(int offerId) { mSaleInfoDict.erase(offerId); }
  // Or null.
  std::shared_ptr<SaleInfo> GetSaleInfo(int offerId) const;
  std::vector<std::shared_ptr<SaleInfo>> GetSaleInfoByExcludeId(int excludeId) const;
  bool ExistDailyInfo() const { return mDailyInfo.num != 0 && mDailyInfo.index != -1 && mDailyInfo.offerid != 0; }

  void PartnerBadgeAdd(int partnerId);
  void PartnerBadgeAdd(const std::vector<int>& partnerIds);
  void PartnerBadgeRemove(int partnerId);
  bool IsPartnerBadgeAttached(int partnerId) const;

  // Null when it is absent and not to be made.
  std::shared_ptr<CampaignInfo> GetCampaignInfo(int id, bool create);
  void SetCampaignInfo(const std::shared_ptr<CampaignInfo>& info);
  bool IsCampaignPoped(int id) const;
  void SetCampaignPoped(int id) { GetCampaignInfo(id, true)->poped = true; }

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  AGE age = AGE::AGE_UNDER15;
  int32_t ageselectmonth = 0;
  // The month that `monthpurchase` belongs to, as the present sees it: the latest seen, unless a clock far ahead
  // began it. The months of the game's day.
  int32_t currentmonth = -1;
  int32_t monthpurchase = 0;
  OrderedMap<int32_t, std::shared_ptr<SaleInfo>> mSaleInfoDict;
  // When any offer last popped up.
  int64_t mPoppedTime = 0;
  DailyInfo mDailyInfo;
  std::vector<int16_t> mPartnerBadgeList;
  OrderedMap<int32_t, std::shared_ptr<CampaignInfo>> mCampaignDict;
  VipInfo mVipInfo;
  // The months begun while the clock was ahead and taken back since, latest taken back first.
  std::vector<int32_t> aheadmonths;
};

}  // namespace jorvel::Data::User
