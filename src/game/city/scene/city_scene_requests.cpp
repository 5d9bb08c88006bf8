// The one-off requests that the hub puts between plays: the offer made for the player's spending, or of the
// membership; to review the game, to share it after a new city, and the campaigns of the server's schedules. Each shows
// its popup and returns to the hub whatever the player chose, but for the membership's Buy and Detail, which go on to
// the shop.
#include "engine/async/timeless_wait.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/events/campaign/campaign_popup.h"
#include "game/events/review/review_offer_popup.h"
#include "game/save/commerce/shop.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/popups/offer_popup.h"
#include "game/shop/popups/offer_vip_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/sales/sale_item.h"
#include "game/shop/shop_ids.h"
#include "game/social/sharing/share_offer_popup.h"

namespace jorvel {
namespace {

using Renounce = Define::RenounceFlag::Id;

// The first offer after stage 15 of the first city: its opening and its closing are steps of the first-play funnel.
constexpr int kFirstOfferId = 2000;
constexpr int kFirstOfferOpenStep = 6;
constexpr int kFirstOfferPassedStep = 7;
constexpr int kFirstOfferOpenFunnel = 1210;
constexpr int kFirstOfferPassedFunnel = 1220;
constexpr int64_t kOfferedInCity = 2;

// Logs a step of the first offer once, and only after stage 15 was cleared.
void LogFirstOfferStep(const SaleItem& offer, Renounce done, int step, int funnel, bool sendNow) {
  BitFlag& flags = Data::UserData::Instance().mPlayer->RenounceFlag;
  if (offer.mSaleSetting.offerid != kFirstOfferId || flags.IsOn(done) || !flags.IsOn(Renounce::Stage_15_Cleared)) {
    return;
  }
  ActionLogManager::Send_step_15({.step = step}, false);
  ActionLogManager::Send_step_new({.step = funnel, .place = ActionLog::FunnelPlace::City}, sendNow);
  flags.On(done);
}

}  // namespace

// Each showing of an offer is counted; one that its popup never showed is not logged as answered, and waits for the
// next visit of the city.
Task<> CitySceneController::OnOfferCheckMode_Enter() {
  const auto [key, token] = GetCancellationToken();
  const std::shared_ptr<SaleItem> offer = mOfferSaleItem;
  const int shownBefore = offer ? offer->mPlayerSaleInfo->popcount : 0;
  const auto notShown = [this, offer, shownBefore] {
    if (offer->mPlayerSaleInfo->popcount != shownBefore) return false;
    m_OffersNotShown.insert(offer->mSaleSetting.offerid);
    return true;
  };
  if (offer && offer->mSaleSetting.shopid == static_cast<int>(Define::ShopItem::ID::Vip)) {
    co_return co_await OfferMembership(offer, key, token, notShown);
  }
  if (offer) {
    LogFirstOfferStep(*offer, Renounce::Stage_15_FirstOfferOpen, kFirstOfferOpenStep, kFirstOfferOpenFunnel, true);
    const auto closed = std::make_shared<bool>(false);
    OfferPopup::Show(offer, m_Header, Bind(this, [this, offer, closed, notShown](bool bought, bool partnerChanged) {
                       *closed = true;
                       if (notShown()) return;
                       if (partnerChanged) SwapPartnerOnMap();
                       LogFirstOfferStep(*offer, Renounce::Stage_15_FirstOfferPassed, kFirstOfferPassedStep,
                                         kFirstOfferPassedFunnel, false);
                       ActionLogManager::Send_offer_dialog(
                           {.offer_id = offer->mSaleSetting.offerid, .result = bought, .place = kOfferedInCity}, true);
                     }));
    co_await WithCancellation(token, WaitUntilTimeless([closed] { return *closed; }));
  }
  EndState(key, StateMode::City);
}

// Buy and Detail go on to the shop's page of the membership, the first with its purchase begun.
Task<> CitySceneController::OfferMembership(std::shared_ptr<SaleItem> offer, std::string key, CancellationToken token,
                                            std::function<bool()> notShown) {
  using Answer = OfferVipPopup::SelectedItem;
  const auto answer = std::make_shared<Answer>(Answer::NONE);
  co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<OfferVipPopup>(
                                       AddressableKeyEnum::OfferVipPopup, PopupManager::CloseType::Back,
                                       [offer, answer](OfferVipPopup& popup) {
                                         popup.InitPopup(offer, [answer](Answer chosen) { *answer = chosen; });
                                       }));
  if (notShown() || *answer == Answer::NONE) co_return EndState(key, StateMode::City);
  m_OpenShopMode =
      static_cast<int>(*answer == Answer::BUY ? ShopPopup::StartMode::VIP_BUY : ShopPopup::StartMode::VIP_DETAIL);
  EndState(key, StateMode::Shop);
}

// The answer is saved as it is given, so that a relaunch does not ask again; one that never showed asks again at the
// next visit of the city.
Task<> CitySceneController::OnShowReviewOfferPopup_Enter() {
  const auto [key, token] = GetCancellationToken();
  const PopupResult shown =
      co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<ReviewOfferPopup>(
                                           AddressableKeyEnum::ReviewOfferPopup, PopupManager::CloseType::Close,
                                           [](ReviewOfferPopup& popup) { popup.InitPopup(); }));
  if (shown != PopupResult::Failed) {
    Data::UserData::Instance().mPlayer->OtherFlag.On(Define::OtherFlag::Id::IsWatchedReviewPopup);
    Data::UserData::Instance().SavePlayerData();
  } else {
    m_ReviewOfferNotShown = true;
  }
  EndState(key, StateMode::City);
}

// A share leaves its message over the city: what the city shows next waits until the player has read it.
Task<> CitySceneController::OnShowShareOfferPopup_Enter() {
  const auto [key, token] = GetCancellationToken();
  m_ShareOfferRequest = false;
  co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<ShareOfferPopup>(
                                       AddressableKeyEnum::ShareOfferPopup, PopupManager::CloseType::Close,
                                       [](ShareOfferPopup& popup) { popup.InitPopup([] {}); }));
  co_await WithCancellation(token, WaitUntilTimeless([] {
                              const PopupManager& popups = PopupManager::Instance();
                              return !popups.IsBusy() && popups.GetActivePopupCount() == 0;
                            }));
  EndState(key, StateMode::City);
}

Task<> CitySceneController::OnShowCampaignPopup_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (mCampaignManifest) {
    const auto closed = std::make_shared<bool>(false);
    CampaignPopup::Show(mCampaignManifest,
                        [closed](CampaignPopup::SelectedItem, CampaignPopup::ActionType) { *closed = true; });
    co_await WithCancellation(token, WaitUntilTimeless([closed] { return *closed; }));
    // A campaign is marked as it shows.
    if (!Data::UserData::Instance().mShop->IsCampaignPoped(mCampaignManifest->mId))
      m_CampaignsNotShown.insert(mCampaignManifest->mId);
  }
  EndState(key, StateMode::City);
}

}  // namespace jorvel
