/*
 * Keeps video ads in stock and sends each request and showing to the controller that
 * `currentAdsType` selects. `Initialize` makes the controller and starts a timer that tops up the
 * stocked uses. `Play` first switches to a network with an ad ready for the use, and asks for new
 * ads once the film is closed. Until `Initialize` has run, `CanPlay` is false, and `Request` and
 * `Play` report failure through their callbacks.
 */
#include "game/ads/video_ads_manager.h"

#include "engine/base/log.h"
#include "game/ads/networks/ad_mob_controller.h"
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/native/qtx_native.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Type = VideoAdsManager::Type;
using UseType = VideoAdsManager::UseType;

constexpr std::array kTypes{Type::AdMob, Type::AdColony};
constexpr std::array kStockedUses{UseType::Present, UseType::BeforePuzzlePlay, UseType::Doubleup, UseType::PuzzleForce,
                                  UseType::FreeHeart};

// The returned callback holds only a view of `what`, so the text must outlive it; the callers here
// pass literals.
Callback<bool> Logged(std::string_view what, Callback<bool> callback) {
  return [what, callback](bool succeeded) {
    Log::Debug("{} : {}", what, succeeded ? "True" : "False");
    callback(succeeded);
  };
}

}  // namespace

VideoAdsManager::VideoAdsManager() = default;
VideoAdsManager::~VideoAdsManager() = default;

void VideoAdsManager::Initialize() {
  adEnable = true;
  initAdController(Type::AdMob);
  // Without this, a second `Initialize` would leave two timers running. The controller needs no
  // such care, since `initAdController` keeps one that exists.
  stockCheckTimer.Clear();
  stockCheckTimer += Interval(kStockCheckSeconds, Clock::Real).Subscribe(&GameMain::Instance(), [this] {
    if (!IsStockCheckDue()) return;
    for (const UseType use : kStockedUses) CheckAdStock(use);
  });
  mIsReady = true;
}

bool VideoAdsManager::CanPlay(UseType use) const { return mIsReady && currentAds() && currentAds()->CanPlay(use); }

bool VideoAdsManager::NowPlaying() const { return mIsReady && currentAds() && currentAds()->NowPlaying(); }

void VideoAdsManager::Request(UseType use, Callback<bool> loaded) {
  if (!mIsReady || !adEnable || !currentAds() || UnuseSettingByOption()) return loaded(false);
  currentAds()->Request(use, Logged("Request", std::move(loaded)));
}

void VideoAdsManager::AdRequestAll() {
  for (const auto& controller : adsList) {
    if (!controller) continue;
    for (const UseType use : kStockedUses) controller->Request(use, {});
  }
}

void VideoAdsManager::Play(UseType use, Callback<bool> result, Callback<> closed, bool checkLocalOfferable) {
  QTXNative::NativeGC();
  const bool allowed = adEnable && (isOfferable || !checkLocalOfferable);
  // When no network has an ad ready, this leaves `currentAdsType` as it was, and that controller
  // still gets the `Play` call and has to report the failure.
  if (allowed) AvaileAdController(use);
  if (!allowed || !currentAds()) {
    result(false);
    closed();
    return;
  }
  // The caller's `closed` runs before the new requests, so the screen has its input and music back
  // before loading starts.
  currentAds()->Play(use, Logged("Play", std::move(result)), [this, closed] {
    Log::Debug("Closed");
    closed();
    AdRequestAll();
  });
  isOfferable = false;
}

void VideoAdsManager::UpdateConfigure() {
  for (const auto& controller : adsList) {
    if (controller) controller->UpdateConfigure();
  }
}

bool VideoAdsManager::UnuseSettingByOption() const {
  return Data::UserData::Instance().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UnuseAds);
}

// Null for a type whose slot was never filled, and for `Length`: its value 2 is past the two
// slots.
IAds* VideoAdsManager::Controller(Type type) const {
  const auto slot = static_cast<size_t>(type);
  return slot < adsList.size() ? adsList[slot].get() : nullptr;
}

// The second network's ads come through the first, so it needs no controller of its own.
bool VideoAdsManager::initAdController(Type type) {
  // True only when a controller was made by this very call, which is what `initAd` goes by.
  if (type != Type::AdMob || Controller(type)) return false;
  adsList[static_cast<size_t>(type)] = std::make_unique<AdMobController>();
  return true;
}

bool VideoAdsManager::initAd(UseType use) {
  for (const Type type : kTypes) {
    if (!initAdController(type)) continue;
    Controller(type)->Request(use, {});
    return true;
  }
  return false;
}

void VideoAdsManager::AvaileAdController(UseType use) {
  for (const Type type : kTypes) {
    if (Controller(type) && Controller(type)->CanPlay(use)) return ChangeAdsType(type);
  }
}

bool VideoAdsManager::IsStockCheckDue() const {
  const GameStateManager& states = GameStateManager::Instance();
  return !UnuseSettingByOption() && mIsReady && !states.IsBusy() &&
         states.CurrentState == GameStateManager::GameStateType::City;
}

// Besides topping up, this points `currentAdsType` at the first network that has an ad for the
// use. A network without one is asked for it, and the search goes on.
bool VideoAdsManager::CheckAdStock(UseType use) {
  if (!QTXNative::IsInternetReachable()) return false;
  for (const Type type : kTypes) {
    IAds* controller = Controller(type);
    if (!controller) continue;
    if (controller->CanPlay(use)) {
      currentAdsType = type;
      return true;
    }
    controller->Request(use, {});
  }
  initAd(use);
  return false;
}

}  // namespace jorvel
