// One offer as it stands for this player: its setting, what it sells, and the player's record of it.
#pragma once

#include "game/master/shop/sale_setting_datas.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/save/commerce/shop.h"
#include "game/shop/store/p_item.h"

namespace jorvel {

struct SaleItem {
  using SaleInfo = Data::User::Shop::SaleInfo;
  using Setting = SaleSettingDatas::SaleSettingData;

  // As a setting's `limit` or `duration`.
  static constexpr int kUnlimited = -1;

  static bool IsSoldOut(const Setting& setting, const SaleInfo& info);
  // From the setting's start to the end of this player's sale.
  static bool IsInSaleTime(const Setting& setting, const SaleInfo& info);

  bool IsOnSale() const;
  bool IsSoldOut() const { return IsSoldOut(mSaleSetting, *mPlayerSaleInfo); }
  bool IsInSaleTime() const { return IsInSaleTime(mSaleSetting, *mPlayerSaleInfo); }
  int64_t EndTime() const { return mPlayerSaleInfo->endtime; }
  bool HaveEndTime() const { return EndTime() > 0; }
  bool HaveLimit() const { return mSaleSetting.limit != kUnlimited; }
  int RemainingPurchases() const { return mSaleSetting.limit - mPlayerSaleInfo->buycount; }
  // What a limited offer has left to buy, in words: how many more, or that it is sold out.
  std::string RemainingPurchasesText() const;
  // Whether the record holds anything that must outlast this run.
  bool NeedSaveSaleInfo() const;

  // The shop's tab.
  int ShopMode() const { return mShopData.tab; }
  bool HaveUniqueItem() const;
  std::string GetRecommend() const { return mSaleSetting.LocalizeRecommend(); }
  std::string GetFormattedPrice() const;

  Setting mSaleSetting;
  // With the setting's partners, icons and frames in place of the row's placeholders.
  ShopItemDatas::ShopItemData mShopData;
  // Never null. Once stored, it is the save's own.
  std::shared_ptr<SaleInfo> mPlayerSaleInfo;
  // For a row that is sold for money.
  std::optional<PItem> mPItem;
};

}  // namespace jorvel
