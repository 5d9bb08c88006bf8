/*
 * Answers whether an offer can be bought now and gives its texts, by setting the sale's rules
 * against the player's own record.
 */
#include "game/shop/sales/sale_item.h"

#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

bool SaleItem::IsSoldOut(const Setting& setting, const SaleInfo& info) {
  // With a limit of 3, the third purchase sells it out.
  return setting.limit != kUnlimited && info.buycount >= setting.limit;
}

bool SaleItem::IsInSaleTime(const Setting& setting, const SaleInfo& info) {
  const int64_t now = DateTimeUtil::NowSeconds();
  // Both ends are inclusive, and an end time of 0 means that the sale has no end.
  return now >= setting.starttime && (info.endtime == 0 || now <= info.endtime);
}

bool SaleItem::IsOnSale() const {
  // An offer with a store product needs its store details loaded first; one without a product id
  // does not.
  const bool priced = mShopData.productid.empty() || (mPItem && mPItem->storeInfo);
  return priced && !IsSoldOut() && IsInSaleTime();
}

std::string SaleItem::RemainingPurchasesText() const {
  const int remaining = RemainingPurchases();
  // Meant for limited offers: kUnlimited would also come out below 1.
  if (remaining < 1) return LocalizeManager::GetWording("PURCHASE_SOLDOUT");
  return Format(LocalizeManager::GetWording("PURCHASE_BUYLIMIT_FORMAT"), remaining);
}

bool SaleItem::NeedSaveSaleInfo() const {
  return HaveLimit() || HaveEndTime() || ShopManager::NeedSaveConditions(mSaleSetting);
}

bool SaleItem::HaveUniqueItem() const {
  return std::ranges::any_of(mShopData.items, ItemHelper::IsUniqueItem, &ShopItemDatas::Item::itemid);
}

std::string SaleItem::GetFormattedPrice() const {
  return mPItem && !mPItem->formattedPrice.empty() ? mPItem->formattedPrice : "¥" + std::to_string(mShopData.cost);
}

}  // namespace jorvel
