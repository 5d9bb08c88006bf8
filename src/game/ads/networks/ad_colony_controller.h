// The controller of the second ad network. That network's ads come through the first, so this one serves none.
#pragma once

#include <string>

#include "game/ads/networks/ads.h"

namespace jorvel {

class AdColonyController : public IAds {
 public:
  bool IsInitilized() const override { return true; }
  bool Request(UseType /*use*/, Callback<bool> /*loaded*/) override { return false; }
  bool Request(const std::string& /*zoneId*/, Callback<bool> /*loaded*/) { return false; }
  bool Play(UseType /*use*/, Callback<bool> result, Callback<> closed) override { return Refuse(result, closed); }
  bool CanPlay(UseType /*use*/) const override { return false; }
  bool NowPlaying() const override { return false; }
  void UpdateConfigure() override {}
};

}  // namespace jorvel
