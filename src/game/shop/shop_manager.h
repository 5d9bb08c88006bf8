// What is on sale for this player, which offer a screen should push, and buying it. See docs/shop.md.
//
// A sale setting puts a shop row on sale under an offer id; the save keeps each player's record of the offer. The
// catalogue is the three put together, as they stood at the last `CreateOnSaleDict`. Times are Unix seconds.
#pragma once

#include <map>

#include "game/core/lifetime/singleton_component.h"
#include "game/master/shop/sale_rules.h"
#include "game/shop/item_ids.h"
#include "game/shop/sales/sale_item.h"
#include "game/shop/sales/sale_notice_item.h"
#include "game/shop/shop_ids.h"

namespace jorvel {

class ShopManager : public SingletonComponent<ShopManager> {
 public:
  using Condition = SaleSettingDatas::Condition;
  using ConditionType = SaleSettingDatas::ConditionType;
  using Row = ShopItemDatas::ShopItemData;
  using SaleInfo = SaleItem::SaleInfo;
  using Setting = SaleItem::Setting;
  using ShopId = Define::ShopItem::AnyID;
  // Null where there is none.
  using Offer = std::shared_ptr<SaleItem>;
  using Offers = std::vector<Offer>;

  // The most dollars that each spending segment has spent; the last segment is above them all.
  static constexpr std::array mSegmentTbl{0.0f, 1.99f, 4.99f, 9.99f, 19.99f, 39.99f, 74.99f};

  static void Create() { Instance(); }
  // Null when the shop's table has no such row.
  static const Row* FindRow(ShopId shopId);

  // The server's settings. The schedules replace them all in one batch, from Start to End.

  static void UpdateServerSaleSettingStart() { ClearServerSaleSetting(); }
  static void UpdateServerSaleSetting(const Setting& setting, int64_t startTime, int64_t endTime, int scheduleId);
  static void UpdateServerOrderSetting(const SaleSettingOrder& order);
  static void UpdateServerDailySetting(const SaleSettingDaily& daily);
  static void UpdateServerOfferOrderSetting(const SaleSettingOfferOrder& group);
  static void UpdateServerSaleSettingEnd();
  static void ClearServerSaleSetting();

  // The catalogue.

  static void CreateOnSaleDict();
  // By offer id. Sold-out offers are among them.
  static const OrderedMap<int32_t, Offer>& GetSaleDict() { return statics().mSaleDict; }
  static Offers GetSaleItemByShopId(ShopId shopId, bool onSaleOnly);
  static Offers GetSaleItemByOfferId(int offerId, bool onSaleOnly);
  static Offers GetIncludeItemSaleItem(const std::vector<Define::Item::Id>& items);
  static Offer GetFirstEndSaleItem();
  static Offer GetLastEndSaleItem();
  static Offer GetVipSaleItem();
  static bool IsNeedPartnerBadge();
  // The order of the shop's list; `normal` is false for the shop of the offer to continue.
  static std::optional<SaleSettingOrder> GetOrderSetting(bool normal);

  // The player's running sale of the setting, or one that starts now and is not stored yet, or null.
  static std::shared_ptr<SaleInfo> GetSaleInfo(const Setting& setting, int64_t now);
  // Null when the setting cannot be sold.
  static Offer CreateSaleItem(const Setting& setting, std::shared_ptr<SaleInfo> info);

  // Each a `SaleSettingDatas::SegmentRank`, by the last thirty days' total and by their average purchase.
  static int GetMySegment();
  static int GetMySegmentARPPU();
  static SaleSettingDatas::ABType GetMyABType();

  // Choosing an offer. Asking for a special one starts its sale.

  static Offer GetSpecialOfferItem(int offerId);
  static Offer GetSpecialOfferItemByShopId(ShopId shopId);
  static Offer GetSpecialOfferItem_DoubleChance(bool missileBomb, bool fennickDouble, bool ririvoBall);
  // For the city's automatic popup.
  static Offer GetOfferPopupItem();
  static Offers GetOfferList(SaleSettingDatas::OfferType type);
  static std::vector<SaleSettingOfferOrder> GetOfferOrderSetting();
  static Offers SortOfferOrder(const std::vector<SaleSettingOfferOrder>& groups, Offers offers);
  static bool EnableDailySale();
  // Moves the rotation on when that is due.
  static Offer GetDailySaleItem(bool checkTutorial);
  static std::vector<SaleNoticeItem> GetNoticeItem();

  // Conditions. One that has too few parameters fails. Those of chance are drawn anew each time.

  static bool HasAllParameters(const Condition& condition);
  static bool CheckCondition(int offerId, const Condition& condition);
  static bool CheckConditionOnSale(int offerId, const Condition& condition);
  static bool CheckConditionForOffer(int offerId, const Condition& condition);
  // For a sale to begin, for it to go on, and for a screen to push it.
  static bool CheckSaleConditions(const Setting& setting);
  static bool CheckOnSaleConditions(const Setting& setting);
  static bool CheckOfferConditions(const Setting& setting);
  // The first of that type, or null.
  static const Condition* HaveConditionType(const Setting& setting, ConditionType type);
  static bool NeedSaveCondition(const Condition& condition);
  static bool NeedSaveConditions(const Setting& setting);

  // Granting: these grant, take the coins, log and save. The caller has checked that the player can pay.
  // `spendType` is one of `Define::ShopItem::kSpend...`; `effectSet` queues the flight of the coins and hearts.

  static void BuyShopItem(const Row& row, int spendType, bool effectSet) {
    BuyShopItem(row, std::nullopt, 1, spendType, effectSet);
  }
  static void BuyShopItem(const Row& row, const std::optional<PItem>& product, int count, int spendType,
                          bool effectSet);
  // Also counts against the offer's limit.
  static void BuySaleItem(const SaleItem& offer, int spendType, bool effectSet);

  // After every grant: the row, the count and `effectSet`.
  Event<const Row&, int, bool> OnBuyShopItem;

  // Buying for money.

  // Whether the store's prices are known. After `RequestProducts` has succeeded, rebuild the catalogue.
  static bool IsStoreReady();
  static void RequestProducts(Callback<bool> finished);
  bool IsPurchasing() const { return mPurchasing; }
  // False, without a call back, when it cannot start. Otherwise `finished` tells whether the offer was bought; its
  // items, and a membership's rewards, are then granted and on the disk.
  bool Purchase(Offer offer, Callback<bool, Offer> finished, bool fromContinueOffer = false);

 private:
  struct Statics {
    OrderedMap<int32_t, Offer> mSaleDict;
    SaleSettingDatas mServerSaleSetting;
    std::vector<Setting> mTempList;
    std::vector<SaleSettingOrder> mServerOrderSetting;
    std::optional<SaleSettingDaily> mServerDailySetting;
    std::vector<SaleSettingOfferOrder> mServerOfferOrderSetting;
    std::map<int, int> mOfferScheduleID;
  };
  static Statics& statics() { return GameStatic<Statics>(); }

  // Whether its row exists, and it has all the parameters, segments and ids that will be read.
  static bool CanSell(const Setting& setting);
  // Those that can be sold: the table's, then the server's.
  static std::vector<const Setting*> AllSettings();
  static Offers Select(const std::function<bool(const SaleItem&)>& wanted);
  // Of a sale that starts now: 0 for no end, and in the past when it would outlast its setting.
  static int64_t NewSaleEnd(const Setting& setting, int64_t now);
  // Takes back the marks that a clock once far ahead left in the player's record of an offer, `end` being the end that
  // the offer would get if it began now. True when it took back any.
  static bool TakeBackFarSaleMarks(SaleInfo& info, int64_t now, int64_t end);
  // Puts a fresh record into the save if it must be kept, and tells whether it did.
  static bool StoreIfNeeded(const SaleItem& offer);
  static bool CheckCondition_Interval(const Condition& condition, int64_t saleStart);

  static Offer BestSpecialOffer(int32_t Setting::* key, int value);
  static Offer GetSpecialOfferItemSub(const Setting& setting, int64_t now);
  static bool SpecialOfferItemProc_SellHeartSingle(const Setting& setting, int64_t now);
  static const Setting* GetSaleSettingDataForDaily(int offerId);
  static Offer BeginDailySale(int64_t now, int64_t endTime);

  static PItem ProductOf(const Row& row);
  Task<> RunPurchase(Offer offer, Callback<bool, Offer> finished, bool fromContinueOffer);

  void LateAwake() override;

  bool mPurchasing = false;
};

}  // namespace jorvel
