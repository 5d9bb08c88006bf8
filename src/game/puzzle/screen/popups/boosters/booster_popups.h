// The popups that describe a booster, sell a pack of them, and confirm the purchase. The caller decides what follows.
#pragma once

#include "game/master/shop/shop_item_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
namespace JORVEL {
class Button;
}

// What the three share: a shop row on show, and a callback for the close button.
class BoosterPopupBase : public PopupBase {
 public:
  using Row = ShopItemDatas::ShopItemData;

  void OnClick_Close();

  static void Describe(ComponentFields<BoosterPopupBase>& f);

 protected:
  void Fill(const Row& data, Callback<> closed);

  Row mData;

 private:
  Ref<Image> mIcon;
  Ref<Text> mTitle;
  Ref<Text> mDesc;
  Ref<Text> mItemNum;
  Callback<> mCloseCallBack;
};

// For a booster that only comes in the shop's bundles.
class BoosterDescPopup : public BoosterPopupBase {
 public:
  // `bought` runs after any visit to the shop, so check the stock.
  void InitPopup(const Row& data, Callback<> bought, Callback<> closed, bool shopButtonEnable);
  void OnClick_Shop();

  static void Describe(ComponentFields<BoosterDescPopup>& f);

 private:
  Ref<JORVEL::Button> mShopButton;
  Callback<> mBoughtCallBack;
};

class BuyBoosterPopup : public BoosterPopupBase {
 public:
  // It stays open after `bought`.
  void InitPopup(const Row& data, Callback<> bought, Callback<> closed);
  void OnClick_Buy();
  void OnClick_Torihiki();

  // The shop, opened for want of coins, covers the screen; and is about to uncover it.
  Observable<> PostOpenShopPopup() const { return m_PostOpenShopPopup; }
  Observable<> PreCloseShopPopup() const { return m_PreCloseShopPopup; }

  static void Describe(ComponentFields<BuyBoosterPopup>& f);

 private:
  void OnDestroy() override;

  Ref<Text> mPriceNum;
  Callback<> mBuyCallBack;
  Subject<> m_PostOpenShopPopup;
  Subject<> m_PreCloseShopPopup;
};

class BoughtBoosterPopup : public BoosterPopupBase {
 public:
  void InitPopup(const Row& data, Callback<> closed);

  static void Describe(ComponentFields<BoughtBoosterPopup>& f);
};

}  // namespace jorvel
