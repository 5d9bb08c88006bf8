// The states that offer the player something in the city: the present for a video, behind the bird, and the daily
// sale's banner with its first-time tutorial.
#include "engine/async/timeless_wait.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/graphic.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/ad_watch_present_popup.h"
#include "game/shop/shop_ids.h"
#include "game/shop/shop_manager.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using Define::TutorialFlag::Id;

// Lets the bird's touch animation play out before the popup covers it.
constexpr double kVideoAdPopupDelay = 0.5;

// The daily sale is shown from this stage on, cleared by day.
constexpr int kDailySaleStage = StageIDHelper::OrderIDToStageID(1, 15);
constexpr std::string_view kDailySaleSprite = "IconDailyShop";
// Its banner's name in the column, beside the events' banners, which are all called by the template's name.
constexpr std::string_view kDailySaleBannerName = "DailySale";
// Below the events' banners.
constexpr int kDailySaleBannerPriority = 3000;
// The circle shrinks from this onto the banner.
constexpr float kCircleStartScale = 10;
constexpr float kCircleSeconds = 0.5f;
// Of the shop's entry record: the city.
constexpr int kPlaceCity = 1;
// The sale's row on this tab opens the shop on its coins.
constexpr int kCoinTab = 2;
constexpr int kShopModePurchase = 0;
constexpr int kShopModeCoin = 4;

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
  if (shown != PopupResult::Failed) co_await WithCancellation(token, WaitUntilTimeless([closed] { return *closed; }));
  if (m_CityLayout) {
    m_CityLayout->EnableWatchingButtonAnimation();
    m_CityLayout->CanClickArrow = true;
  }
  leave(true);
}

// ---- The daily sale

bool CitySceneController::IsDailySaleDue() const {
  if (!m_DailySaleCheck) return false;
  const bool cleared = TheSave().mStages->GetPuzzleStageSave(kDailySaleStage, Define::City::TimeZone::Day)->IsClear();
  return cleared || TheSave().mPlayer->TutorialFlag.IsOn(Id::DailySale);
}

Task<> CitySceneController::OnDailySale_Enter() {
  const auto [key, token] = GetCancellationToken();
  const ShopManager::Offer saleItem = ShopManager::GetDailySaleItem(false);
  if (!saleItem) {
    DeleteDailySaleButtonBanner();
  } else if (TheSave().mPlayer->TutorialFlag.IsOn(Id::DailySale)) {
    CreateDailySaleButtonBanner(saleItem, {});
  } else {
    co_await IntroduceDailySale(saleItem, token);
  }
  m_DailySaleCheck = false;
  EndState(key, StateMode::City);
}

// Two words from the guide about the banner that has come, with a circle round it. Each waits for a tap, which the
// screen blocker keeps from anything underneath. Seen once: a scene that ends on the way shows it again next time.
Task<> CitySceneController::IntroduceDailySale(std::shared_ptr<SaleItem> saleItem, CancellationToken token) {
  TutorialUIManager& tutorial = TutorialUIManager::Instance();
  const auto wait = std::make_shared<bool>(true);
  const auto waitForIt = [wait, token] { return WithCancellation(token, WaitWhile([wait] { return *wait; })); };

  co_await TalkOfDailySale(1, token);
  tutorial.DestroyTutorialWindow(TutorialWindow::CloseType::None);
  *wait = true;
  const auto banner = std::make_shared<Ref<Transform>>();
  CreateDailySaleButtonBanner(saleItem, [wait, banner](Ref<Transform> button) {
    *banner = std::move(button);
    *wait = false;
  });
  co_await waitForIt();

  *wait = true;
  tutorial.DisplayTutorialCircle({.parent = *banner}, kCircleStartScale, [&tutorial, wait] {
    tutorial.ScaleAnimationTutorialCircle(1, kCircleSeconds, [wait] { *wait = false; });
  });
  co_await waitForIt();

  co_await TalkOfDailySale(2, token);
  tutorial.DestroyTutorialWindow(TutorialWindow::CloseType::Scale);
  tutorial.DestroyTutorialCircle();
  TheSave().mPlayer->TutorialFlag.On(Id::DailySale);
  UserDataManager::Instance().Save(false);
}

Task<> CitySceneController::TalkOfDailySale(int step, CancellationToken token) {
  if (!m_CityLayout) co_return;
  const auto shown = std::make_shared<bool>(false);
  m_CityLayout->ShowDailySaleTutorial(step, [shown] { *shown = true; });
  co_await WithCancellation(token, WaitUntilTimeless([shown] { return *shown; }));
  if (m_ScreenBlocker) m_ScreenBlocker->SetRaycastTarget(true);
  co_await WithCancellation(token, TutorialUIManager::TapWait());
  if (m_ScreenBlocker) m_ScreenBlocker->SetRaycastTarget(false);
}

void CitySceneController::CreateDailySaleButtonBanner(std::shared_ptr<SaleItem> aSaleItem,
                                                      Callback<Ref<Transform>> _finishcb) {
  if (m_CityLayout && m_CityLayout->IsExistBanner(m_DailySaleButtonBannerID)) {
    if (_finishcb) _finishcb(m_CityLayout->GetBanner(m_DailySaleButtonBannerID));
    return;
  }
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      AddressableKeyEnum::HudAtlas,
      Bind(this,
           [this, aSaleItem, _finishcb](std::shared_ptr<SpriteAtlas> atlas) {
             if (!m_CityLayout) {
               if (_finishcb) _finishcb(nullptr);
               return;
             }
             // Two loads may have crossed: the first made the banner.
             if (!m_CityLayout->IsExistBanner(m_DailySaleButtonBannerID)) {
               const auto sprite = atlas ? atlas->GetSprite(std::string(kDailySaleSprite)) : nullptr;
               m_DailySaleButtonBannerID = m_CityLayout->CreateBanner(sprite, kDailySaleBannerPriority);
               m_CityLayout->SetBannerPriority(m_DailySaleButtonBannerID, kDailySaleBannerPriority);
               m_CityLayout->SetBannerName(m_DailySaleButtonBannerID, std::string(kDailySaleBannerName));
               RxDisposable() += m_CityLayout->OnClickBanner(m_DailySaleButtonBannerID)
                                     .Where([this] { return !m_CityCtrl || !m_CityCtrl->IsBusy(); })
                                     .Subscribe(this, [this, aSaleItem] { OnClickDailySaleBanner(*aSaleItem); });
             }
             if (_finishcb) _finishcb(m_CityLayout->GetBanner(m_DailySaleButtonBannerID));
           }),
      CachePriority::Scene);
}

void CitySceneController::OnClickDailySaleBanner(const SaleItem& saleItem) {
  m_OpenShopMode = saleItem.mShopData.tab == kCoinTab ? kShopModeCoin : kShopModePurchase;
  ChangeMode(StateMode::Shop);
  const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
  ActionLogManager::Send_enter(
      {.type = ActionLog::ShopEntrance::DailySale, .place = kPlaceCity, .total_count = entries}, true);
}

void CitySceneController::DeleteDailySaleButtonBanner() {
  if (m_CityLayout) m_CityLayout->RemoveBanner(m_DailySaleButtonBannerID);
  m_DailySaleButtonBannerID = -1;
}

}  // namespace jorvel
