// What a tap on a cell's buy or detail button does in the shop: the free heart by video, buying for coins, handing a
// product for money to the store, and the popups and fly effects that follow a purchase.
#include "engine/base/log.h"
#include "game/ads/video_ads_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/save/commerce/ad.h"
#include "game/save/commerce/shop.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/popups/purchase_result.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_manager.h"
#include "game/shop/store/membership.h"
#include "game/story/partner/partner_popups.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using ShopId = Define::ShopItem::ID;

constexpr int kSpend = Define::ShopItem::kSpendInShop;
constexpr float kMoveDelaySeconds = 0.3f;
constexpr float kRestSeconds = 0.5f;
// Where the coins and the hearts set out from when both fly, either side of the middle.
constexpr float kApart = 110;

Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

bool IsShopId(const SaleItem& offer, ShopId id) { return offer.mShopData.id == static_cast<int>(id); }

int DailyVideos(const SaleItem& offer) {
  const auto& conditions = offer.mSaleSetting.conditions;
  return conditions.empty() || conditions.front().param.empty() ? 0 : conditions.front().param.front();
}

}  // namespace

void ShopPopup::SelectShopItem(Offer offer) {
  if (IsBusy()) return;
  SelectShopItemSub(std::move(offer));
}

void ShopPopup::SelectShopItemSub(Offer offer) {
  if (!offer) {
    SetState(State::IDLE);
    return;
  }
  // The store finishes a purchase under way before it takes another; the shop takes input again meanwhile (the
  // membership's attention dialog leaves it waiting otherwise).
  if (ShopManager::Instance().IsPurchasing()) {
    SetState(State::IDLE);
    return;
  }
  SetState(State::SELECT);
  mCurrentItem = offer;
  if (IsShopId(*offer, ShopId::AdHeart)) {
    StartRoutine(WatchVideoForHeart(std::move(offer)));
    return;
  }
  mAddInfinityHeart = Items().IsInfinityLifeEnable();
  switch (offer->mShopData.costtype) {
    case ShopItem::kCostCoins: return BuyForCoins(std::move(offer));
    case ShopItem::kCostMoney: return BuyForMoney(std::move(offer));
    default:
      // Only videos are paid otherwise, and each has its own screen.
      Log::Warning("the shop cannot sell row {} of cost type {}", offer->mShopData.id, offer->mShopData.costtype);
      SetState(State::IDLE);
  }
}

// ---- The free heart

Task<> ShopPopup::WatchVideoForHeart(Offer offer) {
  using StageOffers::Video;
  // Saved with the heart, and kept though the shop is gone by then. The game day may have changed during the film.
  const auto grant = [offer] {
    Data::UserData::Instance().mAd->UpdateViewCountDay();
    Data::UserData::Instance().mAd->GotFreeHeart(DailyVideos(*offer));
    ShopManager::BuyShopItem(offer->mShopData, kSpend, true);
  };
  const Video video = co_await StageOffers::WatchVideo(VideoAdsManager::UseType::FreeHeart, grant);
  if (video == Video::NoStock) co_return co_await CloseWhenTold("", "");
  if (video == Video::BrokenOff) co_return co_await CloseWhenTold("AD_FAILED", "AD_PLAY_FAILED");

  mBought = true;
  co_await CoinHeartEffectCoroutine();
  co_await RebuildCurrentPage();
}

Task<> ShopPopup::RebuildCurrentPage() {
  ClearContent(mMode);
  co_await NextFrame();
  ShopManager::CreateOnSaleDict();
  ActivateTab(mMode, false, true);
  SetState(State::IDLE);
}

// The popup is idle again before it closes, or the close would be refused. Without a title the player has been told
// already.
Task<> ShopPopup::CloseWhenTold(std::string titleKey, std::string bodyKey) {
  if (!titleKey.empty()) co_await CommonPopup::Tell(Key::CommonPopupSS, titleKey, bodyKey);
  SetState(State::IDLE);
  OnClick_Close();
}

// ---- Coins and money

void ShopPopup::BuyForCoins(Offer offer) {
  if (Items().Coin() < offer->mShopData.cost) {
    CoinShortagePopup::Show(CoinShortagePopup::Mode::IN_SHOP,
                            Bind(this, [this](CoinShortagePopup::SelectedItem answer) {
                              SetState(State::IDLE);
                              if (answer == CoinShortagePopup::SelectedItem::OK)
                                ActivateTab(Mode::PURCHASE, true, false);
                            }));
    return;
  }
  ShopManager::BuySaleItem(*offer, kSpend, true);
  mBought = true;
  AfterPurchase(std::move(offer), false);
}

void ShopPopup::BuyForMoney(Offer offer) {
  const bool started = ShopManager::Instance().Purchase(
      offer, Bind(this, [this](bool bought, Offer sold) { PurchaseResult(bought, sold); }));
  SetState(started ? State::PURCHASE_WAIT : State::IDLE);
}

// The store has granted the items, as a purchase for coins does, before it tells of a success.
void ShopPopup::PurchaseResult(bool bought, Offer offer) {
  mCurrentItem = offer;
  if (!bought || !offer) {
    SetState(State::IDLE);
    return;
  }
  if (!IsShopId(*offer, ShopId::Vip)) {
    mBought = true;
    AfterPurchase(std::move(offer), true);
    return;
  }
  mBought = true;
  StartRoutine(ShowMembershipBought());
}

// The membership's row holds nothing: what this period brought is shown after the welcome, and its coins fly in.
Task<> ShopPopup::ShowMembershipBought() {
  co_await CommonPopup::Tell(Key::CommonPopupS, "PURCHASE_BOUGHT_VIP_TITLE", "PURCHASE_BOUGHT_VIP_BODY");
  ShopItemDatas::ShopItemData brought = mCurrentItem->mShopData;
  brought.items.clear();
  for (const ItemHelper::Grant& reward :
       Membership::RewardsOf(Data::UserData::Instance().mShop->mVipInfo.purchase.count)) {
    brought.items.push_back({.itemid = reward.itemId, .num = reward.count});
  }
  co_await ShowBuyResultCoroutine(std::move(brought));
  ShowVip();
  SetState(State::IDLE);
}

// Shows what was bought, then rebuilds what the purchase changed.
void ShopPopup::AfterPurchase(Offer offer, bool fromStore) {
  StartRoutine([this, offer, fromStore]() -> Task<> {
    co_await ShowBuyResultCoroutine(offer->mShopData);
    if (!offer->IsOnSale() || offer->HaveUniqueItem()) {
      ShopManager::CreateOnSaleDict();
      StartRoutine(ReCreateListAll(mMode));
    } else if (!fromStore) {
      StartRoutine(ReCreateList(Mode::COIN));
    }
    // Coins bought from a lost stage's offers take the player straight back.
    const bool inPuzzle = GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::Puzzle;
    if (fromStore && mStartMode == StartMode::PURCHASE && inPuzzle) mAutoAction = AutoAction::CLOSE;
    SetState(State::IDLE);
  });
}

// ---- What follows a purchase

Task<> ShopPopup::ShowBuyResultCoroutine(ShopItemDatas::ShopItemData product) {
  const bool partnerChanged =
      co_await ShowPurchaseResult(std::move(product), mHeader, mAddInfinityHeart, &transform(), mGrayFilter);
  if (partnerChanged) mPartnerChanged = true;
}

Task<> ShopPopup::CoinHeartEffectCoroutine() {
  UserDataManager& gains = UserDataManager::Instance();
  const bool coins = gains.mGainCoinRemain >= 1;
  const bool hearts = gains.mGainHeartRemain >= 1;
  if (!mHeader || (!coins && !hearts)) co_return;
  const Vector3 middle = gains.ToEffectPosition(transform());
  const Vector3 apart(coins && hearts ? kApart : 0, 0, 0);
  mGrayFilter->SetActive(true);
  const Completion<> coinsLanded, heartsLanded;
  if (coins) {
    const Ref<Transform> icon = mHeader->transform().Find("SafeArea/Root/Contents/Coin/ImageIcon");
    gains.PlayCoinEffect(middle + apart, gains.ToEffectPosition(*icon), icon->sceneObject(), true, true, coinsLanded,
                         kMoveDelaySeconds, kRestSeconds);
  }
  if (hearts) {
    const Ref<Transform> icon = mHeader->transform().Find("SafeArea/Root/Contents/Heart/ImageIcon");
    gains.PlayHeartEffect(middle - apart, gains.ToEffectPosition(*icon), icon->sceneObject(), true, true, heartsLanded,
                          kMoveDelaySeconds, kRestSeconds);
  }
  if (coins) co_await coinsLanded;
  if (hearts) co_await heartsLanded;
  mGrayFilter->SetActive(false);
}

// ---- Details

void ShopPopup::SelectPartner(Offer offer) {
  if (IsBusy() || !offer || offer->mShopData.items.empty()) return;
  SetState(State::PARTNER_DETAIL);
  const int itemId = offer->mShopData.items.front().itemid;
  const Callback<> back = Bind(this, [this] { SetState(State::IDLE); });
  if (ItemHelper::IsPartner(itemId)) {
    ShowPartnerPopup::Show(itemId, back);
  } else {
    DeadlineItemDetailPopup::Show(itemId, back, true);
  }
}

}  // namespace jorvel
