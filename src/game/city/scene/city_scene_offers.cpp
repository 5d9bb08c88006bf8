// The states that offer the player something in the city: the present for a video, behind the bird, and the daily
// sale's banner with its first-time tutorial.
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/shop/popups/ad_watch_present_popup.h"
#include "game/shop/shop_ids.h"
#include "game/shop/shop_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;

// Lets the bird's touch animation play out before the popup covers it.
constexpr double kVideoAdPopupDelay = 0.5;

}  // namespace

Task<> CitySceneController::OnWatchVideoAd_Enter() {
  const auto [key, token] = GetCancellationToken();
  co_await WithCancellation(token, WaitRealSeconds(kVideoAdPopupDelay));
  // Not the usual ending: the overlay does not slide in by itself, since this state brings it back.
  const auto leave = [this](bool appear) {
    m_AutoShowLayoutInCityMode = false;
    if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = false;
    if (appear && m_CityLayout && m_CityLayout->CanClickArrow) StartTask(m_CityLayout->AppearAsync());
    PassTo(StateMode::City);
  };
  const ShopManager::Offer offer = ShopManager::GetSpecialOfferItemByShopId(Define::ShopItem::ID::AdPresent);
  if (!offer) co_return leave(false);

  const auto closed = std::make_shared<bool>(false);
  const PopupResult shown =
      co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<AdWatchPresentPopup>(
                                           AddressableKeyEnum::AdWatchPresentPopup, PopupManager::CloseType::Back,
                                           Bind(this, [this, offer, closed](AdWatchPresentPopup& popup) {
                                             popup.InitPopup(
                                                 offer, [closed] { *closed = true; }, Bind(this, [this] {
                                                   if (m_CityLayout) m_CityLayout->HideVideoAdButton();
                                                 }));
                                           })));
  // After a present the popup has gone, but the one that shows the present is still up.
  if (shown != PopupResult::Failed) co_await WithCancellation(token, WaitUntil([closed] { return *closed; }));
  if (m_CityLayout) {
    m_CityLayout->EnableWatchingButtonAnimation();
    m_CityLayout->CanClickArrow = true;
  }
  leave(true);
}

}  // namespace jorvel
