// The souvenir boxes that finishing a city gives. A box opens for free twelve hours after it came; the popup shows the
// first box held with its countdown or its open button, and the others in a row below, each with its own countdown.
// Opening grants and saves at once, then shows the rewards and brings the next box into the window.
//
// The clip of each reward row ends with OnAnimationFinish.
#pragma once

#include "game/save/items/item_entries.h"
#include "game/shop/popups/reward_slot_rows.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class Image;
class Prefab;
class ScrollRect;
class Text;

namespace JORVEL {
class Button;
}

// One box of the row of those that wait behind the first.
class SouvenirBoxListItem : public Component {
 public:
  using LockSourvenirBox = Data::User::LockSourvenirBox;

  static constexpr std::string_view TIME_FORMAT = "{0:D2}:{1:D2}";

  void SetData(std::shared_ptr<LockSourvenirBox> box);
  // "11:59": the hours and minutes until the box opens.
  static std::string RemainText(int64_t seconds);

  static void Describe(ComponentFields<SouvenirBoxListItem>& f);

 private:
  Task<> UpdateTimeCoroutine();
  void Refresh();

  Ref<Image> mIconLock;
  Ref<Image> mIconOpen;
  Ref<SceneObject> mTimeParent;
  Ref<SceneObject> mClock;
  Ref<Text> mTime;
  Ref<SceneObject> mOpen;
  std::shared_ptr<LockSourvenirBox> mLockData;
  Routine mRefresh;
};

class SouvenirBoxPopup : public PopupBase {
 public:
  using LockSourvenirBox = Data::User::LockSourvenirBox;

  static constexpr std::string_view TIME_FORMAT = "{0}:{1:D2}:{2:D2}";
  static constexpr std::string_view ANIMTRG_WAIT = "wait";
  static constexpr std::string_view ANIMTRG_LOCKWAIT = "lockwait";

  // `aCloseCB` runs once the popup has gone, however it went: by a close button, the opening of the last box, or
  // another close.
  static void Show(Callback<> aCloseCB);
  void InitPopup(Callback<> closecb);
  // "11:59:59": the hours, minutes and seconds until the box opens.
  static std::string RemainText(int64_t seconds);

  static void Describe(ComponentFields<SouvenirBoxPopup>& f);

 private:
  void OnEnable() override;

  void ResetDisplay();
  void UpdateNowBox();
  Task<> TimeUpdateCoroutine();
  void RestartTimeUpdate();
  Task<> LayOutList(std::shared_ptr<const Prefab> row);
  void OnScroll(Vector2 position);
  void SetCloseButtons(bool interactable);

  void OnClick_Open();
  void OnClick_CantOpen();
  void OnClick_Close();
  void OnClick_Get();
  void OnAnimationFinish();
  Task<> SpriteLoadWait(Callback<> finishcb);
  Task<> TapWait(float time, Callback<> finishcb);
  void ShowRewards();
  Task<> SlideNextBoxIn();

  Ref<SceneObject> mWindowParent;
  Ref<SceneObject> mOpenBalloon;
  Ref<SceneObject> mOpenButton;
  Ref<SceneObject> mCantOpenButton;
  Ref<JORVEL::Button> mCloseButton;
  Ref<JORVEL::Button> mNearCloseButton;
  Ref<Animator> mAnimator;
  RewardSlotRows mRows;
  Ref<SceneObject> mTimeParent;
  Ref<Text> mTime;
  Ref<SceneObject> mRemainListParent;
  Ref<SceneObject> mRemainListFilter;
  Ref<Transform> mContent;
  Ref<ScrollRect> mScrollRect;
  Ref<Transform> mScrollRectTransform;
  bool mNeedCursor = false;
  Ref<Image> mCursorL;
  Ref<Image> mCursorR;

  std::vector<int> mItemids;
  std::vector<int> mValues;
  // Whether unlimited hearts were running before the last opening granted its rewards.
  bool mHeartsRanBefore = false;
  Callback<> mCloseCallBack;
  std::shared_ptr<LockSourvenirBox> mNowLockSourvenirBox;
  bool busy = false;
  std::string mAnimeStateString;
  Routine mTimeUpdateCoroutine;
  bool firsttime = true;
  bool mOpening = false;
  // Bumped by each layout, so that a load that comes late for an older one is dropped.
  int mLayout = 0;
};

}  // namespace jorvel
