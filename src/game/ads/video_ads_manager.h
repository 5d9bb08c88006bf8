// The one place through which screens load and show video ads. It keeps an ad of each use loaded.
//
// A screen checks `CanPlay`, and calls `Request` if not. Otherwise it blocks input, mutes the music and calls `Play`,
// grants the reward in the result callback, which comes as soon as the film has earned it, and undoes the two in the
// closed callback.
#pragma once

#include <array>

#include "engine/async/callback.h"
#include "engine/async/subscription.h"
#include "game/ads/ad_kinds.h"
#include "game/core/lifetime/singleton.h"

namespace jorvel {

class IAds;

class VideoAdsManager : public Singleton<VideoAdsManager> {
 public:
  enum class Type : int32_t { AdMob, AdColony, Length };
  using UseType = VideoAdUseType;

  static constexpr float kStockCheckSeconds = 60;

  VideoAdsManager();
  ~VideoAdsManager();

  void Initialize();
  bool IsReady() const { return mIsReady; }

  bool CanPlay(UseType use) const;
  // Also while an ad is loading.
  bool NowPlaying() const;
  void Request(UseType use, Callback<bool> loaded = {});
  void AdRequestAll();
  // Whatever happens, `result` is called once, with whether the reward was earned, and then `closed` once. A reward is
  // reported as it is earned, while the film may still be on the screen.
  void Play(UseType use, Callback<bool> result, Callback<> closed, bool checkLocalOfferable = false);

  // Call it when the player's consent may have changed.
  void UpdateConfigure();
  void ChangeAdsType(Type type) { currentAdsType = type; }

  // The player has turned ads off.
  bool UnuseSettingByOption() const;
  int PayerType() const { return 0; }

  Type currentAdsType = Type::AdMob;

 private:
  IAds* Controller(Type type) const;
  IAds* currentAds() const { return Controller(currentAdsType); }
  bool initAdController(Type type);
  bool initAd(UseType use);
  void AvaileAdController(UseType use);

  bool IsStockCheckDue() const;
  bool CheckAdStock(UseType use);

  std::array<std::unique_ptr<IAds>, static_cast<size_t>(Type::Length)> adsList;
  bool mIsReady = false;
  bool adEnable = false;
  bool isOfferable = false;
  Subscriptions stockCheckTimer;
};

}  // namespace jorvel
