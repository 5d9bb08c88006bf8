// The controller of the first ad network: one ad unit for each use, which loads again as soon as it has been shown.
#pragma once

#include <set>

#include "game/ads/networks/ads.h"
#include "platform/services/ad_network.h"

namespace jorvel {

class AdMobController : public IAds {
 public:
  struct AdUnitInfo {
    using ADTYPE = NetworkAd::Kind;

    ADTYPE adtype = ADTYPE::Rewarded;
    std::string UnitID;
  };

  AdMobController();

  bool IsInitilized() const override { return Initialized; }
  bool Request(UseType use, Callback<bool> loaded) override;
  bool Play(UseType use, Callback<bool> result, Callback<> closed) override;
  bool CanPlay(UseType use) const override;
  bool NowPlaying() const override { return !IsBusyStatus.empty(); }
  void UpdateConfigure() final;

  // The units that are loading or showing.
  std::set<std::string> IsBusyStatus;

 private:
  using Ads = std::map<std::string, std::shared_ptr<NetworkAd>>;

  // Null for a value that is no use.
  const AdUnitInfo* UnitOf(UseType use) const;
  NetworkAd* AdOf(const AdUnitInfo& unit) const;
  NetworkAd::Events EventsOf(UseType use);
  void EarnReward();
  void EndLoad(UseType use, bool succeeded);
  void EndPlaySoon(UseType use);
  void EndPlay(UseType use);

  // By UseType.
  std::vector<AdUnitInfo> unitIds;
  Ads rewardedAds;
  Ads interstitialAds;
  bool Initialized = false;

  // That of the latest load, whichever unit reports.
  Callback<bool> requestCallback;

  // Of the play under way.
  bool mShowing = false;
  bool isSuccess = false;
  Callback<bool> resultCallback;
  Callback<> closedCallback;
  Subscriptions mClosing;
};

}  // namespace jorvel
