// The stand-in ad network. Its one ad is a short film of the game's own, which the game supplies as `screen`.
#pragma once

#include "platform/services/ad_network.h"

namespace jorvel {

class HouseAds : public AdNetwork {
 public:
  enum class Ending { WatchedThrough, ClosedEarly, Failed };
  enum class Fault { None, NoFill, EarlyClose, FailedShow };

  static constexpr float kLoadSeconds = 0.5f;

  void Initialize(const std::string& /*appId*/, bool /*pauseInBackground*/) override {}
  void SetMediation(Mediation options) override { mediation = std::move(options); }
  std::shared_ptr<NetworkAd> CreateAd(NetworkAd::Kind kind, const std::string& unitId,
                                      NetworkAd::Events events) override;

  // Plays the film: calls the first callback as the film has been watched through, before its close, and the second
  // once, with how it ended. Without one, every show fails.
  Callback<NetworkAd::Kind, Callback<>, Callback<Ending>> screen;

  // For tests: how to go wrong, and what the game has asked for.
  Fault fault = Fault::None;
  Mediation mediation;
  NetworkAd::Extras lastExtras;
  int loadsStarted = 0;
};

}  // namespace jorvel
