// Greets a player who has come back after a long time away, with up to three of the gifts that the welcome-back mail
// brought. It cannot be closed before its entrance has played. `Show` loads a fresh instance each time, and calls
// `closed` once it has gone, however it went.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AnimationEvents;
class Animator;
class Image;
class Text;

class AppReturnEffectPopup : public PopupBase {
 public:
  enum class STATE : int32_t { INIT = 0, END = 1 };

  static constexpr size_t kMostItems = 3;

  static void Show(Callback<> closed);

  // Takes the gifts from the mail box, which then has none for a second greeting.
  void InitPopup(Callback<> closed);
  STATE State() const { return mState; }
  void OnClick_Close();

  static void Describe(ComponentFields<AppReturnEffectPopup>& f);

 private:
  void SetReward();
  Task<> SpriteLoadWait(size_t count);
  void Fill();
  void StartFloating();
  const std::vector<Ref<Image>>& IconsOf(size_t count) const;
  const std::vector<Ref<Text>>& NumsOf(size_t count) const;
  const std::vector<Ref<Image>>& PanelsOf(size_t count) const;

  Ref<SceneObject> mCloseButton;
  Ref<Animator> mAnimator;
  Ref<AnimationEvents> mAnimationEvents;
  std::vector<Ref<SceneObject>> mItemParents;
  std::vector<Ref<Image>> m1Icons, m2Icons, m3Icons;
  std::vector<Ref<Text>> m1Nums, m2Nums, m3Nums;
  std::vector<Ref<Image>> m1Panels, m2Panels, m3Panels;

  STATE mState = STATE::INIT;
  std::vector<int> mItemids;
  std::vector<int> mValues;
  Callback<> mCloseCallBack;
};

}  // namespace jorvel
