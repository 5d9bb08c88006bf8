// The popups of a stage that is not won.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AnimationEvents;
class PuzzleGame;
class Text;

// Asks before the player gives up a stage that carries a winning streak or carnival points, and lists them.
class PuzzleLostConfirmPopup : public PopupBase {
 public:
  enum class MODE : int32_t { PAUSE_MAP, PAUSE_RETRY, CONTINUE };

  // `ok` has to close the popup, since a purchase may not go through.
  void InitPopup(MODE mode, Ref<PuzzleGame> game, Callback<> ok, Callback<> close, int continuePrice = 0,
                 bool discount = false);
  void OnClick_OK() { mOKCallBack(); }
  void OnClick_Close();

  static void SetDiscountRate(Text& text, const std::string& format);
  static void Describe(ComponentFields<PuzzleLostConfirmPopup>& f);

 private:
  Task<> UpdateInner();
  Task<Ref<SceneObject>> AddRow(AddressableKeyEnum key);
  Task<bool> AddCarnivalRow(int points);

  Ref<SceneObject> mContinueButtonParent;
  Ref<SceneObject> mOkButtonParent;
  Ref<SceneObject> mMapButtonParent;
  Ref<SceneObject> mCloseButton;
  Ref<Text> mPriceNum;
  Ref<Transform> mInnerParent;
  Ref<SceneObject> mCenterLine;
  Ref<SceneObject> mFirstBonusMessage;
  Ref<SceneObject> mCharaNormal;
  Ref<SceneObject> mCharaDiscount;
  Ref<SceneObject> mPopupHeader;

  Callback<> mOKCallBack;
  Callback<> mCloseCallBack;
  Ref<PuzzleGame> mPG;
};

// A plain "try again?". Its buttons appear when its opening clip has ended.
class PuzzleLosePopup : public PopupBase {
 public:
  void Initialize(const std::string& id) override;
  // `retry` has to close the popup.
  void InitPopup(Callback<> retry, Callback<> close);
  void OnClick_Retry();
  void OnClick_Close();

  static void Describe(ComponentFields<PuzzleLosePopup>& f);

 private:
  Ref<SceneObject> mButtunParent;
  Ref<AnimationEvents> mAnimationEvents;

  Callback<> mRetryCallBack;
  Callback<> mCloseCallBack;
};

}  // namespace jorvel
