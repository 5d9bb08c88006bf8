// The shop: three pages side by side (coins for money, the membership, and what coins buy), a tab for each, and a
// header of its own with the hearts, the coins and the player's icon. Every screen opens it through `Show`.
//
//   ShopPopup::Show(ShopPopup::StartMode::PURCHASE, {}, [](bool bought, bool partnerChanged) { ... });
//
// The lists are built in shop_popup_lists.cpp, the purchases in shop_popup_buying.cpp. One tap on a coin price buys.
#pragma once

#include <array>
#include <map>

#include "game/shop/popups/shop_item.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CockpitHeader;
class SnapScrollRect;
class Sprite;
class Text;

class ShopPopup : public PopupBase, public IShopItemParent {
 public:
  enum class StartMode : int32_t { NONE = -1, PURCHASE = 0, VIP = 1, VIP_BUY = 2, VIP_DETAIL = 3, COIN = 4 };
  // Also the page's index, and the rows' `tab`.
  enum class Mode : int32_t { NONE = -1, PURCHASE = 0, VIP = 1, COIN = 2, MODE_NUM = 3 };
  // Opened from the offer to continue a lost stage.
  enum class Place : int32_t { NONE = -1, CONTINUE = 0 };
  enum class AutoAction : int32_t { NONE = -1, VIP_BUY = 0, VIP_DETAIL = 1, CLOSE = 2 };
  enum class State : int32_t {
    INIT = 0,
    IDLE = 3,
    BACK = 4,
    SHOTORI = 5,
    SELECT = 6,
    PARTNER_DETAIL = 7,
    VIP_DETAIL = 8,
    VIP_TOS = 9,
    VIP_QA = 10,
    VIP_PRIVACY = 11,
    VIP_ATENNTION_CANCEL = 12,
    PURCHASE_WAIT = 14,
    WAIT = 17,
  };
  // Tells whether anything was obtained while it was open, and whether a new partner was taken along.
  using Closed = Callback<bool, bool>;

  static constexpr int kModeCount = static_cast<int>(Mode::MODE_NUM);
  // The panels of the membership page.
  enum VipPanel { kMember, kNeverBought, kBoughtBefore, kNoOffer, kVipPanelCount };

  // `headerIcon` runs when the player's icon in the shop's header is tapped, just before the shop closes. `closed`
  // hears once the shop has gone, however it went, whether something was bought and the partner changed.
  static void Show(StartMode startMode, Callback<> opened = {}, Closed closed = {}, Callback<> headerIcon = {},
                   Place place = Place::NONE);
  void InitPopup(StartMode startMode, Closed closed, Place place);

  void ActivateTab(Mode mode, bool scroll, bool force);
  void ShowVip();
  bool IsBusy() const { return mState != State::IDLE; }
  State state() const { return mState; }
  Mode mode() const { return mMode; }
  // Wakes the popup, which rests while it is idle and nothing that it follows changes.
  void SetState(State state);
  Ref<CockpitHeader> header() const { return mHeader; }

  // The lists.
  void CreateList(Mode mode);
  Task<> ReCreateList(Mode mode);
  Task<> ReCreateListAll(Mode mode);
  void ClearContent(Mode mode);
  // Of partners, icons and frames: those that end first, then the newest.
  static int CompareUniqueSaleItem(const SaleItem& a, const SaleItem& b);
  // The cells of a page, in order.
  std::vector<Ref<ShopItem>> Cells(Mode mode) const;

  // What the cells ask.
  void SizeChanged(Ref<ShopItem> cell) override;
  void SelectShopItem(Offer offer) override;
  void SelectPartner(Offer offer) override;
  void GetSprite(AddressableKeyEnum atlas, const std::string& name,
                 Callback<std::shared_ptr<Sprite>> finished) override;

  // Also the membership page's purchase, without the test of the state.
  void SelectShopItemSub(Offer offer);
  void PurchaseResult(bool bought, Offer offer);

  static void Describe(ComponentFields<ShopPopup>& f);

 private:
  void Update() override;
  void StepState();
  void RelayoutCells();
  // While the coin page shows the list for infinite life, its end is looked for at each second.
  Task<> WatchInfiniteLife();
  void CleanUp();

  // Buttons.
  void OnClick_Close();
  void OnClick_TabCoin() { OnClickTab(Mode::PURCHASE); }
  void OnClick_TabVip() { OnClickTab(Mode::VIP); }
  void OnClick_TabSale() { OnClickTab(Mode::COIN); }
  void OnClickTab(Mode mode);
  void OnClick_LeftCursor();
  void OnClick_RightCursor();
  void OnClick_Shotori();
  void OnClick_VipBuy();
  void OnClick_VipDetail();
  void OnClick_VipQA();
  void OnClick_VipPrivacy();
  void OnChangeIndex(int hidx, int vidx);
  void OnApplyAspectChange(Vector2 safeArea);
  void OpenWebPage(State state, std::string address, std::string title);
  void ShowVipAttention();

  Task<> ScrollToPage(bool scroll);
  Task<> ShowVipPanel();
  void SetTabHighlight(Mode mode, bool on);
  void LoadHeader();
  void FillMemberPanel();

  // Lists, in shop_popup_lists.cpp.
  Task<> CreateListCoroutine(Mode mode);
  void SetStoreInfoError();
  void ShowEmptyPanel(Mode mode, Transform& content);

  // Purchases, in shop_popup_buying.cpp.
  Task<> WatchVideoForHeart(Offer offer);
  void BuyForCoins(Offer offer);
  void BuyForMoney(Offer offer);
  void AfterPurchase(Offer offer, bool mayCloseInPuzzle);
  Task<> ShowBuyResultCoroutine(ShopItemDatas::ShopItemData product);
  Task<> ShowMembershipBought();
  Task<> CoinHeartEffectCoroutine();
  Task<> RebuildCurrentPage();
  Task<> CloseWhenTold(std::string titleKey, std::string bodyKey);

  Ref<SceneObject> mGrayFilter;
  std::vector<Ref<SceneObject>> mTabs;
  std::vector<Ref<Transform>> mCoinTabIcon;
  Ref<SnapScrollRect> mSnapScrollRect;
  std::vector<Ref<Transform>> mWindowList;
  std::vector<Ref<Transform>> mContentList;
  Ref<SceneObject> mPaddingTop;
  Ref<SceneObject> mPaddingBottom;
  Ref<SceneObject> mSeparator;
  Ref<SceneObject> mScrollBack;
  Ref<SceneObject> mNoPurchaseItem;
  Ref<SceneObject> mNoSaleItem;
  Ref<SceneObject> mParseErrorItem;
  Ref<Text> mParseErrorCode;
  Ref<Text> mParseErrorProduct;
  Ref<Text> mParseErrorPrice;
  std::vector<Ref<Text>> mVipPrice;
  std::vector<Ref<SceneObject>> mVipPanels;
  Ref<Text> mVipPurchaseDate;
  Ref<Text> mVipExpireDate;
  Ref<Text> mVipPurchaseCount;
  Ref<SceneObject> mVipInService;
  Ref<SceneObject> mVipHoldService;
  Ref<Text> mVipServiceState;

  Ref<CockpitHeader> mHeader;
  Closed mCloseCallBack;
  Callback<> mClickHeaderIcon;
  Mode mMode = Mode::NONE;
  StartMode mStartMode = StartMode::NONE;
  Place mPlace = Place::NONE;
  AutoAction mAutoAction = AutoAction::NONE;
  State mState = State::INIT;
  float mWindowBaseHeight = 0;
  bool mFirstOpen = true;
  std::vector<Ref<ShopItem>> mSizeChangedItems;
  Offer mVipSaleItem;
  Offer mCurrentItem;
  bool mBought = false;
  bool mPartnerChanged = false;
  bool mAddInfinityHeart = false;
  bool mCompleteGetTireInfo = false;
  bool mAskedForTireInfo = false;
  std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
  Routine mCoroutineShowVip;
  Routine mScrollRoutine;
  Routine mInfiniteLifeWatch;
  bool mIsDisplayInifinityHeartTab = false;
  std::array<int, kModeCount> mCreateReqId{};
  std::array<Routine, kModeCount> mCoroutineCreateList;
  Subscription mPageListener;
  Subscriptions mOpeningHandlers;
};

}  // namespace jorvel
