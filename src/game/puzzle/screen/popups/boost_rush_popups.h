// The boost rush's own popups: its ladder of bonuses, and a small notice that it has begun.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class Text;

// Its time left turns with the clock's seconds, the only frames that it asks for.
class BoostRushInfoPopup : public PopupBase {
 public:
  // `play` leaves the popup open.
  void InitPopup(Callback<> play, Callback<> close);
  void OnClick_Play() { mPlayCallBack(); }
  void OnClick_Close();

  static void Describe(ComponentFields<BoostRushInfoPopup>& f);

 private:
  void OnEnable() override;
  Task<> ShowTimeLeft();
  void UpdateAnimators();

  // One of each for every step of the ladder, from no wins up.
  std::vector<Ref<Animator>> mItemAnimatorList;
  std::vector<Ref<SceneObject>> mDots;
  std::vector<Ref<SceneObject>> mClearFilters;
  Ref<Text> mTimeText;
  Ref<Animator> mWindowAnime;
  Callback<> mPlayCallBack;
  Callback<> mCloseCallBack;
};

// Spins in, and spins away towards `closeTarget`. Only then does one of the callbacks run.
class BRStartPopup : public PopupBase {
 public:
  enum class CLOSEKIND { OK, CLOSE };

  void InitPopup(Callback<> ok, Callback<> close, Ref<SceneObject> closeTarget);
  void OnClick_Ok() { Answer(CLOSEKIND::OK, AddressableKeyEnum::JV_SE_001); }
  void OnClick_Close() { Answer(CLOSEKIND::CLOSE, AddressableKeyEnum::JV_SE_004); }

  static void Describe(ComponentFields<BRStartPopup>& f);

 private:
  Tween PlayEntrance() override;
  Tween PlayExit() override;
  Tween Spin();
  void Answer(CLOSEKIND kind, AddressableKeyEnum sound);

  Ref<SceneObject> mCloseAnimeTarget;
  CLOSEKIND mCloseKind = CLOSEKIND::CLOSE;
};

}  // namespace jorvel
