#include "game/ads/screens/dummy_movie.h"

#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/core/values/random.h"
#include "game/flow/game_main.h"

namespace jorvel {

REGISTER_COMPONENT(DummyMovie);

void DummyMovie::Describe(ComponentFields<DummyMovie>& f) {
  f("mTextPlay", &DummyMovie::mTextPlay);
  f("mTextEnd", &DummyMovie::mTextEnd);
  f("mImages", &DummyMovie::mImages);
  f("mRemainTime", &DummyMovie::mRemainTime);
  f("mCloseButton", &DummyMovie::mCloseButton);
  f("WaitTime", &DummyMovie::WaitTime);
  f.Handler("OnClick_Close", &DummyMovie::OnClick_Close);
}

void DummyMovie::Play(Callback<> closed) {
  mCloseCb = std::move(closed);
  if (std::exchange(mPlaying, true)) return;
  sceneObject().SetActive(true);
  StartRoutine(PlayCoroutine());
}

Task<> DummyMovie::PlayCoroutine() {
  ShowEnded(false);
  mSaveTimeScale = Time::timeScale();
  Time::SetTimeScale(0);
  for (float left = WaitTime; left > 0;) {
    // The count drops before it is shown: 30 seconds begin at "29", and "0" stands for the last
    // one.
    mRemainTime->SetText(std::to_string(static_cast<int>(--left)));
    // Game time is stopped, so the wait is in real seconds. While touched, each count takes one
    // frame.
    co_await (GameMain::Instance().mTouchCnd ? NextFrame() : WaitRealSeconds(1));
    mTimeChangeTrg = true;
  }
  mRemainTime->SetText("0");
  ShowEnded(true);
}

void DummyMovie::ShowEnded(bool ended) {
  mTextPlay->sceneObject().SetActive(!ended);
  mTextEnd->sceneObject().SetActive(ended);
  mCloseButton->SetActive(ended);
}

void DummyMovie::OnClick_Close() {
  std::exchange(mCloseCb, {})();
  sceneObject().SetActive(false);
  Time::SetTimeScale(mSaveTimeScale);
  mPlaying = false;
}

Task<> DummyMovie::RandomMoveCoroutine() {
  constexpr float kHopSeconds = 0.7f;
  Types::Random random;
  while (true) {
    // Shared with the tweens, whose completions may come after this round's scope has ended.
    const auto landed = std::make_shared<size_t>(0);
    for (const Ref<Transform>& image : mImages) {
      image->TweenLocalJump(image->localPosition(), static_cast<float>(random.Range(10, 199)), 1, kHopSeconds)
          .Unscaled()
          .OnComplete([landed] { ++*landed; });
    }
    co_await WaitUntil([&] { return *landed == mImages.size() && mTimeChangeTrg; });
    mTimeChangeTrg = false;
  }
}

}  // namespace jorvel
