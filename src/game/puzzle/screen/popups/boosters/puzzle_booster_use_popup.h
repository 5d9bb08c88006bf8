// The panel that asks for a booster's target. It is part of the puzzle screen, and not on the popup stack: the HUD
// holds one instance of stage/BoosterUsePanel (660 x 230, inactive until `Init`).
#pragma once

#include "game/puzzle/screen/popups/boosters/booster_icon.h"

namespace jorvel {

class PuzzleBoosterUsePopup : public Component {
 public:
  void Init(Define::Item::BoosterId kind, Callback<> use, Callback<> close);
  // Each raises its callback and hides the panel.
  void OnClick_Use() { Answer(mUseCallBack); }
  void OnClick_Close() { Answer(mCloseCallBack); }
  void OnClick_Exprie() { Answer(mCloseCallBack); }

  static void Describe(ComponentFields<PuzzleBoosterUsePopup>& f);

  // While it is set, the buttons and the back key do nothing.
  bool mTutorial = false;
  // `Init` shows it only for a booster that takes no target.
  Ref<SceneObject> mUseButton;
  Ref<BoosterIcon> mBoosterIcon;
  Define::Item::BoosterId mBoosterID{};
  // Held when the panel opened.
  int mBoosterNum = 0;

 private:
  void Start() override;
  Task<> FollowTimer();
  void UpdateTimer();
  void Answer(Callback<> callback);

  Ref<Text> mTitle;
  Ref<Text> mDesc;
  Ref<SceneObject> mRemainTimeGo;
  Ref<Text> mRemainTimeText;
  std::vector<Ref<Image>> mTimerImages;

  Callback<> mUseCallBack;
  Callback<> mCloseCallBack;
  std::optional<int64_t> mOldRemainSec;
  Routine mTimer;
};

}  // namespace jorvel
