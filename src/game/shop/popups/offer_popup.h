// One sale offer as a single shop cell, bought with coins or through the store. The city opens it for the offer that
// it pushes, with its header; a stage opens it for its sale offers, without one. Each opening counts as a showing of
// the offer, and a cancel as a dismissal of the offer's exclusion group, which may hold the group back. After a
// purchase it shows what came: the list of items, each new partner, icon or frame, and unlimited lives.
//
// The caller of `Show` hears once, when the popup has gone in any way, whether something was bought and whether the
// partner was changed.
#pragma once

#include <map>

#include "game/shop/popups/shop_item.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CockpitHeader;
class DLTextureLoader;
class Text;
struct ShopManifest;

namespace JORVEL {
class Button;
}

class OfferPopup : public PopupBase, public IShopItemParent {
 public:
  enum class State : int32_t { INIT = 0, IDLE = 2, BACK = 3, SELECT = 5, PURCHASE_WAIT = 6, WAIT = 9 };
  using Closed = Callback<bool, bool>;

  // `aHeader` may be null; the fly of unlimited lives into it is then left out.
  static void Show(Offer aSaleItem, Ref<CockpitHeader> aHeader, Closed aCloseCB);
  void InitPopup(Offer aSaleItem, Ref<CockpitHeader> aHeader, Closed aCloseCB);

  void OnClick_Cancel();
  void OnClick_Close();

  void SizeChanged(Ref<ShopItem> cell) override;
  void SelectShopItem(Offer offer) override;
  void SelectPartner(Offer /*offer*/) override {}
  void GetSprite(AddressableKeyEnum key, const std::string& name, Callback<std::shared_ptr<Sprite>> finished) override;

  // The completion of a purchase through the store.
  void PurchaseResult(bool ret, Offer aSaleItem);

  State state() const { return mState; }

  static void Describe(ComponentFields<OfferPopup>& f);

 private:
  void Update() override;

  void CountShowing();
  void BuyForCoins();
  void AnswerCoinShortage(bool toShop);
  void LogShopEntry() const;
  // Clears the dismissals of the whole exclusion group: a purchase forgives them.
  void ForgiveGroup();
  void OnHidden();

  Task<> ResultSequence();

  Ref<ShopItem> mShopItem;
  Ref<JORVEL::Button> mCloseBtn;
  Offer mSaleItem;
  Closed mCloseCallBack;
  Ref<CockpitHeader> mHeader;
  bool mHideCloseBtn = false;
  State mState = State::INIT;
  bool mBought = false;
  bool mPartnerChanged = false;
  // Unlimited lives were running when the purchase began: the notice then tells of an extension.
  bool mAddInfinityHeart = false;
  bool mCompleteGetTireInfo = false;
  bool mClosed = false;
  std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
};

// A small card of a sale with the purchases and the time that are left.
class OfferBanner : public PopupBase {
 public:
  // The end of a sale that never ends.
  static constexpr int64_t kNoEnd = 2145884399;

  // -1 empties it.
  void SetText_Count(int count);
  // Shown from the next frame on.
  void SetText_LimitTime(int invalidAt);
  void SetDebugText(const std::string& text);
  // "あと2日", "あと1時間", "あと0分", or "販売期間終了" once the end has passed by a minute.
  static std::string RemainText(int64_t seconds);

  static void Describe(ComponentFields<OfferBanner>& f);

 private:
  // The time is written once every this many frames and one.
  static constexpr float kRefreshFrames = 30;

  void Update() override;

  Ref<JORVEL::Button> mButton;
  Ref<Text> TextCount;
  Ref<DLTextureLoader> mDLTextureLoader;
  Ref<Text> TextTime;
  Ref<Text> DebugText;
  int64_t mInvalidAt = 0;
  float mFrameTime = kRefreshFrames;
};

// The large picture of a product for money, downloaded.
class OfferCurrencyImagePopup : public PopupBase {
 public:
  void SetManifest(std::shared_ptr<ShopManifest> manifest) { mManifest = std::move(manifest); }

  static void Describe(ComponentFields<OfferCurrencyImagePopup>& f);

 private:
  void OnEnable() override;
  // The picture sells nothing by itself.
  void OnClick_Purchase() {}

  Ref<DLTextureLoader> mDLImage;
  Ref<JORVEL::Button> mCloseButton;
  Ref<JORVEL::Button> mButton;
  std::shared_ptr<ShopManifest> mManifest;
  Callback<> mSuccessCallback;
  bool mImageSet = false;
};

}  // namespace jorvel
