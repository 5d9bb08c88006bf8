/*
 * Takes each use's ad unit through a cycle: Request creates and loads an ad, Play shows it, and
 * EndPlay reports the outcome and requests the next. The network answers through the events built
 * in EventsOf, which lead to EndLoad, EarnReward or EndPlaySoon. IsBusyStatus holds a unit while
 * it loads, and again from its show until EndPlay. The play's callbacks and success flag exist
 * once for the whole controller, so it runs one show at a time.
 */
#include "game/ads/networks/ad_mob_controller.h"

#include "engine/async/observable.h"
#include "game/core/define/flags.h"
#include "game/native/qtx_native.h"
#include "game/save/commerce/ad.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using ADTYPE = AdMobController::AdUnitInfo::ADTYPE;

// A play ends from the frame loop, never from inside the network's own event.
constexpr float kClosingSeconds = 0.1f;

bool HasConsented() {
  return Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::GDPR_Advertisement);
}

}  // namespace

AdMobController::AdMobController() {
  const std::string& appId = Settings::Current().services.adsAppId;
  // The order must follow VideoAdUseType from Test to FreeHeart, as UnitOf uses the enum's value
  // as the index. PuzzleForce is 4, so the interstitial has to stay fifth.
  unitIds = {
      {ADTYPE::Rewarded, appId + "/test"},
      {ADTYPE::Rewarded, appId + "/present"},
      {ADTYPE::Rewarded, appId + "/before-puzzle"},
      {ADTYPE::Rewarded, appId + "/double-up"},
      {ADTYPE::Interstitial, appId + "/after-puzzle"},
      {ADTYPE::Rewarded, appId + "/free-heart"},
  };
  AdNetwork::Current().Initialize(appId, true);
  UpdateConfigure();
  Initialized = true;
}

void AdMobController::UpdateConfigure() {
  AdNetwork::Current().SetMediation({.gdprRequired = HasConsented(), .gdprConsent = "1"});
}

bool AdMobController::CanPlay(UseType use) const {
  // A unit that has never been requested has no ad yet, hence the null check on AdOf.
  const AdUnitInfo* unit = UnitOf(use);
  return Enable() && unit && AdOf(*unit) && AdOf(*unit)->IsLoaded();
}

bool AdMobController::Request(UseType use, Callback<bool> loaded) {
  if (!Enable()) return false;
  const AdUnitInfo* unit = UnitOf(use);
  if (!unit || IsBusyStatus.contains(unit->UnitID)) {
    loaded(false);
    return false;
  }
  if (CanPlay(use)) {
    loaded(true);
    return true;
  }

  NetworkAd::Extras extras;
  if (!HasConsented()) extras["npa"] = "1";  // Not personalised.
  const auto ad = AdNetwork::Current().CreateAd(unit->adtype, unit->UnitID, EventsOf(use));
  (unit->adtype == ADTYPE::Rewarded ? rewardedAds : interstitialAds)[unit->UnitID] = ad;
  requestCallback = std::move(loaded);
  // The callback and the busy mark are in place before Load, so that an event raised during that
  // call finds both. Marked afterwards, a unit whose load had already ended would stay busy.
  IsBusyStatus.insert(unit->UnitID);
  ad->Load(extras);
  return true;
}

bool AdMobController::Play(UseType use, Callback<bool> result, Callback<> closed) {
  // A second show would take the callbacks of the first, whose screen would then wait for ever.
  if (mShowing || !CanPlay(use) || IsBusyStatus.contains(UnitOf(use)->UnitID)) return Refuse(result, closed);
  // The state of the play is set before Show, for the same reason as in Request: the events read
  // it.
  mShowing = true;
  isSuccess = false;
  resultCallback = std::move(result);
  closedCallback = std::move(closed);
  IsBusyStatus.insert(UnitOf(use)->UnitID);
  AdOf(*UnitOf(use))->Show();
  return true;
}

const AdMobController::AdUnitInfo* AdMobController::UnitOf(UseType use) const {
  const auto index = static_cast<size_t>(use);
  // Length (6) and CheckAllZone (9999) lie past the six units and give null. A negative value
  // becomes a huge index and does too.
  return index < unitIds.size() ? &unitIds[index] : nullptr;
}

NetworkAd* AdMobController::AdOf(const AdUnitInfo& unit) const {
  const Ads& ads = unit.adtype == ADTYPE::Rewarded ? rewardedAds : interstitialAds;
  const auto found = ads.find(unit.UnitID);
  return found == ads.end() ? nullptr : found->second.get();
}

NetworkAd::Events AdMobController::EventsOf(UseType use) {
  return {
      .loaded = [this, use] { EndLoad(use, true); },
      .failedToLoad = [this, use] { EndLoad(use, false); },
      .earnedReward = [this] { EarnReward(); },
      .failedToShow =
          [this, use] {
            EndPlaySoon(use);
            requestCallback(false);
          },
      .closed =
          [this, use] {
            // An interstitial has no reward to earn.
            if (UnitOf(use)->adtype == ADTYPE::Interstitial) isSuccess = true;
            EndPlaySoon(use);
          },
  };
}

// Told at once, and not at the close: the player may leave the game on the film's last screen, having been thanked.
// The ad save keeps the count of every film watched through.
void AdMobController::EarnReward() {
  // A repeated reward event stops here, so a film is counted once. Taking the callback out below
  // leaves EndPlay none to call, and the player's reward is not reported twice.
  if (std::exchange(isSuccess, true) || !mShowing) return;
  Data::UserData& save = Data::UserData::Instance();
  ++save.mAd->mVideoAdViewCount;
  save.SaveViewedAdCount();
  const Callback<bool> result = std::exchange(resultCallback, {});
  Guarded(nullptr, [&] { result(true); });
}

void AdMobController::EndLoad(UseType use, bool succeeded) {
  // The unit is freed before the callback runs, so that the callback may play the ad at once; Play
  // refuses a busy unit.
  IsBusyStatus.erase(UnitOf(use)->UnitID);
  requestCallback(succeeded);
}

void AdMobController::EndPlaySoon(UseType use) {
  // Dropping the pending timer means that two ending events in quick succession, such as a failure
  // and a close, end the play once.
  mClosing.Clear();
  mClosing += Timer(kClosingSeconds, Clock::Real).Subscribe([this, use] { EndPlay(use); });
}

void AdMobController::EndPlay(UseType use) {
  // The flag is cleared and both callbacks are moved out before either runs. If one of them starts
  // a play of another unit, that play's callbacks are not overwritten or lost here.
  mShowing = false;
  const Callback<bool> result = std::exchange(resultCallback, {});
  const Callback<> closed = std::exchange(closedCallback, {});
  Guarded(nullptr, [&] { result(isSuccess); });
  Guarded(nullptr, closed);
  // This has to come before Request, which turns a busy unit down; the next ad would otherwise not
  // load.
  IsBusyStatus.erase(UnitOf(use)->UnitID);
  QTXNative::NativeGC();
  Request(use, {});
}

}  // namespace jorvel
