// What VideoAdsManager asks of the controller of an ad network.
#pragma once

#include "game/ads/video_ads_manager.h"

namespace jorvel {

class IAds {
 public:
  using UseType = VideoAdsManager::UseType;

  virtual ~IAds() = default;

  virtual bool IsInitilized() const = 0;
  // True when an ad is loading now, or loaded already.
  virtual bool Request(UseType use, Callback<bool> loaded) = 0;
  // True when the show began. Either way `result` is called, and then `closed`.
  virtual bool Play(UseType use, Callback<bool> result, Callback<> closed) = 0;
  virtual bool CanPlay(UseType use) const = 0;
  // An ad is loading or showing.
  virtual bool NowPlaying() const = 0;
  // Tells the network of the player's consent.
  virtual void UpdateConfigure() = 0;

  bool Enable() const { return mEnable; }
  void SetEnable(bool enable) { mEnable = enable; }

 protected:
  static bool Refuse(const Callback<bool>& result, const Callback<>& closed) {
    result(false);
    closed();
    return false;
  }

 private:
  bool mEnable = true;
};

}  // namespace jorvel
