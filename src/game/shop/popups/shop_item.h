// One cell of a shop list: an offer's name, picture, contents, price, limit and time left, with its buy button. The
// shop and the offer popup hold these; each template binds only the parts that it shows, and a filler skips the rest.
//
//   cell->SetData(*this, offer, std::nullopt);     // the sale setting's own ribbon
//   cell->SetData(*this, offer, "");               // no ribbon
#pragma once

#include <optional>

#include "engine/async/subscription.h"
#include "engine/scene/scene_object.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/shop/sales/sale_item.h"

namespace jorvel {

class Image;
class Sprite;
class Text;
class ShopItem;
namespace JORVEL {
class Button;
}

// How a cell talks to the popup that holds it.
class IShopItemParent {
 public:
  using Offer = std::shared_ptr<SaleItem>;

  // All of the cell's pictures have arrived and its price is set: it may be measured again.
  virtual void SizeChanged(Ref<ShopItem> cell) = 0;
  virtual void SelectShopItem(Offer offer) = 0;
  // The detail of a cell's single item.
  virtual void SelectPartner(Offer offer) = 0;
  // A sprite of an atlas, now or later; null when the atlas has none of that name.
  virtual void GetSprite(AddressableKeyEnum atlas, const std::string& name,
                         Callback<std::shared_ptr<Sprite>> finished) = 0;

 protected:
  ~IShopItemParent() = default;
};

class ShopItem : public Component {
 public:
  using Offer = IShopItemParent::Offer;

  // The index of the buy button is the row's cost type.
  static constexpr int kCostMoney = 0;
  static constexpr int kCostCoins = 1;

  // `parent` must outlive the cell, as the popup that holds it does. Without a recommend text the sale setting's own
  // is shown; an empty one shows no ribbon.
  void SetData(IShopItemParent& parent, Offer offer, std::optional<std::string> recommend);
  // A lone partner, player icon or photo frame.
  void SetPartnerData(IShopItemParent& parent, Offer offer);
  void SetDailyData(IShopItemParent& parent, Offer offer);

  // False once the sale has ended.
  bool UpdateRemainTime();
  // Empties every slot, and shows them all.
  void ClearBoosterList();

  const Offer& saleItem() const { return mSaleItem; }
  // The buy button acts.
  bool IsEnabled() const { return mEnable; }

  static void Describe(ComponentFields<ShopItem>& f);

 private:
  void OnDestroy() override {
    m_ClickBoosterDisp.Dispose();
    mPurchases.Dispose();
  }
  // Once after each filler and each time the cell is shown again; then the cell rests, and its time left and limit
  // change only at the next second and at a purchase.
  void Update() override;
  // The time left and the limit as they are now; a cell whose sale is over acts no more.
  void Refresh();
  Task<> RefreshEachSecond();

  void OnClick_BuyBtn();
  void OnClick_DetailBtn();

  void Begin(IShopItemParent& parent, Offer offer);
  // Null once the popup that holds the cell is gone.
  IShopItemParent* Parent() const { return !mParentIsObject || mParentObject ? mParent : nullptr; }
  const SaleItem::Setting& Setting() const { return mSaleItem->mSaleSetting; }
  const ShopItemDatas::ShopItemData& Row() const { return mSaleItem->mShopData; }

  void SetBanner();
  void SetRemainTime();
  void SetLimit();
  void SetRibbonOrBargain(const std::string& recommend);
  void SetContents();
  // Returns how many slots show an item.
  size_t FillSlots(size_t firstItem);
  // A template made for sets that shows one item gives up its row of slots, and its height with it.
  void ShowSlotRow(bool shown);
  bool SetMainItemIcon(bool isCoinOnly);
  void SetDescription();
  void SetPicture();
  void SetName(const std::string& name);
  void TapForDetail(Ref<SceneObject> target, int itemId);

  // Each load counts up before it starts and down when it arrives, with or without a picture.
  void ShopSprite(const std::string& name, Callback<std::shared_ptr<Sprite>> finished);
  void ItemIconSprite(int itemId, Callback<std::shared_ptr<Sprite>> finished);
  Callback<std::shared_ptr<Sprite>> Counted(Callback<std::shared_ptr<Sprite>> finished);

  Task<> SetCost();
  Task<> NotifySizeChanged();
  void Disable();

  IShopItemParent* mParent = nullptr;
  Ref<Component> mParentObject;
  bool mParentIsObject = false;
  Offer mSaleItem;
  bool mUpdate = false;
  bool mEnable = true;
  Routine mCountdown;
  Subscription mPurchases;

  Ref<SceneObject> mRibbon;
  Ref<Text> mRibbonText;
  Ref<Text> mRibbonTextOutline;
  Ref<Text> mRibbonTextShadow;
  Ref<SceneObject> mBargain;
  Ref<Text> mEndTimeText;
  Ref<Image> mLimitFrame;
  Ref<Text> mLimitText;
  Ref<Image> mBanner;
  Ref<Text> mName;
  Ref<Text> mSaleName;
  Ref<Text> mDesc;
  Ref<Image> mImage;
  Ref<Image> mItemImage;
  Ref<Text> mItemNun;
  Ref<SceneObject> mItemCoin;
  std::vector<Ref<Text>> mPurchasePrice;
  Ref<Text> mCoinPrice;
  std::vector<Ref<JORVEL::Button>> mBuyBtn;
  int mBtnIndex = -1;
  std::vector<Ref<SceneObject>> mBoosterList;
  std::vector<Ref<Image>> mBoosterImageList;
  std::vector<Ref<Text>> mBoosterNumTextList;
  Ref<Text> mVideoCountText;
  Ref<Image> mLoupeImage;
  Subscriptions m_ClickBoosterDisp;
  bool mCostSet = false;
  int mLoadCnt = 0;
};

}  // namespace jorvel
