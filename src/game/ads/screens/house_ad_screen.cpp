#include "game/ads/screens/house_ad_screen.h"

#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/ui/popups/screen_cover.h"

namespace jorvel {

REGISTER_COMPONENT(HouseAdScreen);

void HouseAdScreen::Describe(ComponentFields<HouseAdScreen>& f) {
  f("mSeconds", &HouseAdScreen::mSeconds);
  f("mCounter", &HouseAdScreen::mCounter);
  f("mRemaining", &HouseAdScreen::mRemaining);
  f("mRewardHint", &HouseAdScreen::mRewardHint);
  f("mEnded", &HouseAdScreen::mEnded);
  f.Handler("Close", &HouseAdScreen::Close);
}

void HouseAdScreen::Show(NetworkAd::Kind kind, Callback<> watched, Callback<HouseAds::Ending> ended) {
  ResManager::Instance().AddressableLoadAsset<Prefab>(
      "ads/HouseAd", [kind, watched, ended](std::shared_ptr<Prefab> prefab) {
        if (!prefab) return ended(HouseAds::Ending::Failed);
        const auto screen = ResManager::InstantiateGameObject(prefab)->GetComponent<HouseAdScreen>();
        screen->mKind = kind;
        screen->mOnWatched = watched;
        screen->mOnEnded = ended;
        screen->Refresh();
        // It shows at once, opaque; what it hides goes on once it is destroyed.
        screen->GetComponent<ScreenCover>()->Cover();
      });
}

// By frames, not by the clock, so that the film waits while the game is minimised.
void HouseAdScreen::Update() {
  const bool playing = mSeconds > 0;
  mSeconds -= Time::unscaledDeltaTime();
  Refresh();
  // The thanks that follow say that the reward is earned: it is, whether or not the close button is tapped.
  if (playing && mSeconds <= 0) mOnWatched();
}

void HouseAdScreen::Refresh() {
  const bool playing = mSeconds > 0;
  if (playing) mRemaining->SetText(std::to_string(static_cast<int>(std::ceil(mSeconds))));
  mCounter->SetActive(playing);
  mRewardHint->SetActive(playing && mKind == NetworkAd::Kind::Rewarded);
  mEnded->SetActive(!playing);
}

void HouseAdScreen::Close() { sceneObject().Destroy(); }

void HouseAdScreen::OnDestroy() {
  if (Engine::Current().shuttingDown()) return;
  mOnEnded(mSeconds > 0 ? HouseAds::Ending::ClosedEarly : HouseAds::Ending::WatchedThrough);
}

}  // namespace jorvel
