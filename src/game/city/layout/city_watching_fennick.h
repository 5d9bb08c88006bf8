// The bird on the city screen that offers a present for watching a video. The overlay shows it, hides it and starts
// its play loop; a tap plays its touch animation, and only when that reaches its Touch state does the bird chirp and
// report the tap, so the city reacts after the bird has.
#pragma once

#include "engine/async/observable.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Image;
class Sprite;
struct AnimatorStateInfo;

namespace JORVEL {
class Button;
}

class CityWatchingFennick : public Types::ComponentEx {
 public:
  // One event for each tap that the touch animation has answered.
  Observable<> OnClickButton() const { return m_PostClickEffect; }

  // Takes the button's sprite from the atlas, then lets the bird run. A second call while it plays does nothing; a
  // cancelled wait for the atlas leaves the bird standing.
  Task<> Play(AddressableKeyEnum atlasKey, std::string spriteName, CancellationToken ct);
  void Stop();
  void Show();
  void Hide();
  void ResetButtonSize();
  void ResetBusyMode() { IsBusy = false; }

  bool IsPlaying = false;
  // From a passing tap until the overlay calls `ResetBusyMode`.
  bool IsBusy = false;
  bool IsCanPress = true;

  static void Describe(ComponentFields<CityWatchingFennick>& f);

 private:
  void Awake() override;
  void OnClick();
  void OnAnimatorStateEnter(const AnimatorStateInfo& info);
  Ref<CanvasGroup> Group();

  Ref<JORVEL::Button> m_Button;
  Ref<Image> m_ButtonImage;
  Ref<CanvasGroup> m_CanvasGroup;
  Ref<Animator> m_Animator;
  std::shared_ptr<Sprite> m_Sprite;
  int32_t m_AnimParamCanRunning = 0;
  int32_t m_AnimParamPlayTouch = 0;
  Subject<> m_PostClickEffect;
};

}  // namespace jorvel
