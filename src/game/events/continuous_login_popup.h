// The login bonus of one group: the partner, an item and a stamp for each day, and the stamp of the day just granted
// pressed once before the player may close it. From a notice it opens at once, with every stamp in place.
//
// `Show` loads a fresh instance each time and destroys it after its close. The first day ever of the seven-day group
// explains the popup before its stamp.
#pragma once

#include "game/events/login_bonus.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AnimationEvents;
class Animator;
class CanvasGroup;
class Image;
class PartnerViewer;
class RawImage;
class Text;
namespace JORVEL {
class Button;
}

class ContinuousLoginPopup : public PopupBase, public LoginBonuses {
 public:
  using Motion = LoginBonusInfo::Motion;

  // The seven-day group, the one that explains itself.
  static constexpr int kWeeklyGroupId = 1000;

  // `aCloseCB` is called once the popup has gone, however it went.
  static void Show(std::shared_ptr<LoginBonusInfo> aInfo, bool _immeidate, Callback<> aCloseCB);

  void InitPopup(std::shared_ptr<LoginBonusInfo> aInfo, bool _immeidate, Callback<> _closecb);
  void Open(bool autoLock) override;

  // The stamp of the day is being pressed, or the popup explains itself: it cannot be closed.
  bool IsBusy() const { return mAnimationPlaying; }

  void OnClick_Close();
  void BackKey() { OnClick_Close(); }
  void OnClick_Partner();

  static void Describe(ComponentFields<ContinuousLoginPopup>& f);

 private:
  void ShowPicture(const std::string& url, const Ref<Image>& image);
  void FillDayCells();
  void PlaceStamps();
  void PlaceStamp(Animator& stamp, float normalizedTime);
  Task<> OpenWhenLoaded(bool autoLock);
  void FinishOpening(bool autoLock);
  Task<> StampSequence();
  Task<> PlayTutorial();
  int GetRamdonAnimIndex();
  void SetPartnerTapAnim();
  Task<> PartnerTapRoutine();

  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  std::vector<Ref<Animator>> mGetAnim;
  std::vector<Ref<Image>> mItem;
  std::vector<Ref<Text>> mItenNum;
  Ref<Image> mTitleImage;
  Ref<Image> mPresentImage;
  Ref<Image> mDecoImage1;
  Ref<Image> mDecoImage2;
  Ref<CanvasGroup> mCanvasGroup;
  Ref<Animator> mAnimator;
  Ref<AnimationEvents> mAnimationEvent;
  Ref<JORVEL::Button> mOKButton;

  std::shared_ptr<LoginBonusInfo> mInfo;
  Callback<> mCloseCallBack;
  bool mImmediateOpen = false;
  bool mAnimationPlaying = false;
  int mLoadingCnt = 0;
  Motion mAnimIdxIdle = Motion::IDLE1;
  std::vector<Motion> mAnimIdxTaps;
  Routine mPartnerTapAnimCoroutine;
  int mLastAnimIndex = -1;
};

}  // namespace jorvel
