// A network that serves full-screen ads. Game code goes through VideoAdsManager.
#pragma once

#include <map>
#include <string>

#include "engine/async/callback.h"
#include "platform/services/service.h"

namespace jorvel {

// One ad, which is loaded once and shown once. Destroying it silences its events.
class NetworkAd {
 public:
  enum class Kind { Interstitial, Rewarded };
  using Extras = std::map<std::string, std::string>;

  // All are raised on the main thread. A load ends in one of the first two, and a show in one of the last two.
  struct Events {
    Callback<> loaded;
    Callback<> failedToLoad;
    Callback<> earnedReward;
    Callback<> failedToShow;
    Callback<> closed;
  };

  virtual ~NetworkAd() = default;

  virtual void Load(const Extras& extras) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdNetwork : public Service<AdNetwork> {
 public:
  // What is passed on to the networks whose ads this one also serves.
  struct Mediation {
    bool gdprRequired = false;
    std::string gdprConsent;
  };

  static std::unique_ptr<AdNetwork> MakeDefault();

  virtual void Initialize(const std::string& appId, bool pauseInBackground) = 0;
  virtual void SetMediation(Mediation options) = 0;
  virtual std::shared_ptr<NetworkAd> CreateAd(NetworkAd::Kind kind, const std::string& unitId,
                                              NetworkAd::Events events) = 0;
};

}  // namespace jorvel
