// The film that the stand-in ad network shows. Its close button is always there, and forfeits the reward until the
// countdown has run out.
#pragma once

#include "engine/scene/component.h"
#include "platform/services/house_ads.h"

namespace jorvel {

class Text;

class HouseAdScreen : public Component {
 public:
  // `watched` is called as the countdown runs out, and `ended` once, even when the screen cannot be loaded or is
  // destroyed from outside.
  static void Show(NetworkAd::Kind kind, Callback<> watched, Callback<HouseAds::Ending> ended);

  static void Describe(ComponentFields<HouseAdScreen>& f);

 private:
  void Update() override;
  void OnDestroy() override;
  void Refresh();
  void Close();

  // Left to play.
  float mSeconds = 0;
  Ref<SceneObject> mCounter;
  Ref<Text> mRemaining;
  Ref<SceneObject> mRewardHint;
  Ref<SceneObject> mEnded;

  NetworkAd::Kind mKind{};
  Callback<> mOnWatched;
  Callback<HouseAds::Ending> mOnEnded;
};

}  // namespace jorvel
