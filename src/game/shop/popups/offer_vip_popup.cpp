/*
 * Shows the membership offer and hands the player's choice back to the caller. Show opens the
 * popup; InitPopup keeps the answer callback, then stamps and saves the showing before it fills in
 * the price and the banner. Buy and Detail go through Answer, which records the choice, to
 * OnClick_Close, which reports it and closes. Cancel goes straight to OnClick_Close and so reports
 * NONE.
 */
#include "game/shop/popups/offer_vip_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/save/commerce/shop.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"
#include "game/shop/store/membership.h"

namespace jorvel {

REGISTER_COMPONENT(OfferVipPopup);

void OfferVipPopup::Describe(ComponentFields<OfferVipPopup>& f) {
  f.Base<PopupBase>();
  f("mBannerA", &OfferVipPopup::mBannerA);
  f("mBannerB", &OfferVipPopup::mBannerB);
  f("mVipPrice", &OfferVipPopup::mVipPrice);
  f.Handler("OnClick_Buy", &OfferVipPopup::OnClick_Buy);
  f.Handler("OnClick_Detail", &OfferVipPopup::OnClick_Detail);
  f.Handler("OnClick_Cancel", &OfferVipPopup::OnClick_Cancel);
}

void OfferVipPopup::Show(std::shared_ptr<SaleItem> aSaleItem, Callback<SelectedItem> aCloseCB) {
  PopupManager::Instance().ShowForAnswer<OfferVipPopup>(
      AddressableKeyEnum::OfferVipPopup, PopupManager::CloseType::Back, SelectedItem::NONE,
      [aSaleItem](OfferVipPopup& popup, Callback<SelectedItem> answer) {
        popup.InitPopup(aSaleItem, std::move(answer));
      },
      std::move(aCloseCB));
}

void OfferVipPopup::InitPopup(std::shared_ptr<SaleItem> aSaleItem, Callback<SelectedItem> aCloseCB) {
  mItem = SelectedItem::NONE;
  mCloseCallBack = std::move(aCloseCB);

  Data::User::Shop& shop = *Data::UserData::Instance().mShop;
  const int64_t now = DateTimeUtil::NowSeconds();
  // A null offer is allowed: the sale's own count and time are skipped, while the membership's
  // showing time is still stamped.
  if (aSaleItem) {
    ++aSaleItem->mPlayerSaleInfo->popcount;
    aSaleItem->mPlayerSaleInfo->poptime = now;
  }
  shop.mVipInfo.showoffertime = now;
  Data::UserData::Instance().SaveShopData(false, true);

  const ShopManager::Offer membership = ShopManager::GetVipSaleItem();
  mVipPrice->SetText(Membership::PriceText(membership ? membership->GetFormattedPrice() : std::string()));
  const bool firstTime = shop.mVipInfo.Purchasecount() == 0;
  mBannerA->sceneObject().SetActive(firstTime);
  mBannerB->sceneObject().SetActive(!firstTime);
}

void OfferVipPopup::Answer(SelectedItem item) {
  mItem = item;
  OnClick_Close();
}

void OfferVipPopup::OnClick_Close() {
  // The callback is emptied before it is called, so a second close, even one from inside the
  // callback, reports nothing more.
  if (mCloseCallBack) std::exchange(mCloseCallBack, nullptr)(mItem);
  Close();
}

}  // namespace jorvel
