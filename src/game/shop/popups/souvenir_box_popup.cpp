/*
 * Shows one souvenir box in a window with a countdown, and the boxes behind it as a scrolling row.
 * ResetDisplay picks the box and rebuilds the row, and a routine then refreshes the window every
 * second. Opening runs through OnClick_Open, the wait for the icons, ShowRewards and the clip's
 * OnAnimationFinish, and ends in OnClick_Get, which closes the popup, resets it or slides the next
 * box in. The flag busy is shared by these steps: while it is set, OnClick_Close does nothing, so
 * each path that should end in closing has to clear it first.
 */
#include "game/shop/popups/souvenir_box_popup.h"

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/text/format.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/assets/res_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/star_trunk_effect_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

constexpr Color kFilterColor{0, 0, 0, 0.75f};
constexpr float kAfterOpeningSeconds = 1;
constexpr float kListSettleSeconds = 0.1f;
constexpr float kWindowShrinkSeconds = 0.25f;
constexpr float kScrollBackSeconds = 0.3f;
constexpr float kRowCloseUpSeconds = 0.3f;
constexpr float kRowFlySeconds = 0.5f;
constexpr float kWindowGrowSeconds = 0.3f;
// Past the first share of the list's scroll the left cursor shows; the right one shows until the second, at its end,
// so that it tells of every box still off to the right.
constexpr float kScrolledLeftEnd = 0.01f;
constexpr float kScrolledRightCursor = 0.99f;

Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

int64_t SecondsLeft(Data::User::LockSourvenirBox& box) {
  const int64_t now = DateTimeUtil::NowSeconds();
  // Held at 0, so that a box whose time has passed never shows a negative remainder.
  return std::max<int64_t>(box.OpenTime(now) - now, 0);
}

void PlaySe(Key key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

}  // namespace

REGISTER_COMPONENT(SouvenirBoxListItem);
REGISTER_COMPONENT(SouvenirBoxPopup);

// ---- A row of the boxes behind the first

void SouvenirBoxListItem::Describe(ComponentFields<SouvenirBoxListItem>& f) {
  f("mIconLock", &SouvenirBoxListItem::mIconLock);
  f("mIconOpen", &SouvenirBoxListItem::mIconOpen);
  f("mTimeParent", &SouvenirBoxListItem::mTimeParent);
  f("mClock", &SouvenirBoxListItem::mClock);
  f("mTime", &SouvenirBoxListItem::mTime);
  f("mOpen", &SouvenirBoxListItem::mOpen);
}

std::string SouvenirBoxListItem::RemainText(int64_t seconds) {
  // Hours are not wrapped into days, and spare seconds are dropped: 90125 seconds give 25 and 2.
  return Format(TIME_FORMAT, seconds / 3600, seconds % 3600 / 60);
}

void SouvenirBoxListItem::SetData(std::shared_ptr<LockSourvenirBox> box) {
  mLockData = std::move(box);
  // Ends the ticking of an earlier box, so that a row given new data does not run two routines.
  mRefresh.Stop();
  mRefresh = StartRoutine(UpdateTimeCoroutine());
}

Task<> SouvenirBoxListItem::UpdateTimeCoroutine() {
  for (;;) {
    // Refreshed before the first wait, so a new row does not show the prefab's placeholder state
    // for a second.
    Refresh();
    co_await WaitSeconds(1);
  }
}

void SouvenirBoxListItem::Refresh() {
  if (!mLockData) return;
  const bool open = mLockData->CanOpen(DateTimeUtil::NowSeconds());
  mIconOpen->sceneObject().SetActive(open);
  mOpen->SetActive(open);
  mIconLock->sceneObject().SetActive(!open);
  mClock->SetActive(!open);
  mTime->sceneObject().SetActive(!open);
  if (!open) mTime->SetText(RemainText(SecondsLeft(*mLockData)));
}

// ---- The popup

void SouvenirBoxPopup::Describe(ComponentFields<SouvenirBoxPopup>& f) {
  f.Base<PopupBase>();
  f("mWindowParent", &SouvenirBoxPopup::mWindowParent);
  f("mOpenBalloon", &SouvenirBoxPopup::mOpenBalloon);
  f("mOpenButton", &SouvenirBoxPopup::mOpenButton);
  f("mCantOpenButton", &SouvenirBoxPopup::mCantOpenButton);
  f("mCloseButton", &SouvenirBoxPopup::mCloseButton);
  f("mNearCloseButton", &SouvenirBoxPopup::mNearCloseButton);
  f("mAnimator", &SouvenirBoxPopup::mAnimator);
  RewardSlotRows::DescribeIn(f, &SouvenirBoxPopup::mRows);
  f("mTimeParent", &SouvenirBoxPopup::mTimeParent);
  f("mTime", &SouvenirBoxPopup::mTime);
  f("mRemainListParent", &SouvenirBoxPopup::mRemainListParent);
  f("mRemainListFilter", &SouvenirBoxPopup::mRemainListFilter);
  f("mContent", &SouvenirBoxPopup::mContent);
  f("mScrollRect", &SouvenirBoxPopup::mScrollRect);
  f("mCursorL", &SouvenirBoxPopup::mCursorL);
  f("mCursorR", &SouvenirBoxPopup::mCursorR);
  f.Handler("OnClick_Open", &SouvenirBoxPopup::OnClick_Open);
  f.Handler("OnClick_CantOpen", &SouvenirBoxPopup::OnClick_CantOpen);
  f.Handler("OnClick_Close", &SouvenirBoxPopup::OnClick_Close);
  // The opening depends on this event: no method below calls OnAnimationFinish, and without it the
  // rewards would stay up with busy set.
  f.ClipEvent("OnAnimationFinish", &SouvenirBoxPopup::OnAnimationFinish);
}

std::string SouvenirBoxPopup::RemainText(int64_t seconds) {
  // Unlike the rows this passes the seconds too: 3725 gives 1, 2 and 5.
  return Format(TIME_FORMAT, seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// Each showing builds a fresh popup.
void SouvenirBoxPopup::Show(Callback<> aCloseCB) {
  PopupManager::Instance().ShowThen<SouvenirBoxPopup>(
      Key::SouvenirBoxPopup, PopupManager::CloseType::Back,
      [](SouvenirBoxPopup& popup) {
        // The filter colour belongs to the popup manager and not to this popup, so the close
        // handler has to put the default back.
        PopupManager::Instance().SetBlackFilterColor(kFilterColor);
        popup.InitPopup({});
        popup.OnClose.Add(&popup, [](PopupBase& closed) {
          PopupManager& popups = PopupManager::Instance();
          popups.SetBlackFilterColorDefault();
          popups.DeletePopup(closed);
        });
      },
      [aCloseCB](PopupResult) { aCloseCB(); });
}

void SouvenirBoxPopup::InitPopup(Callback<> closecb) {
  busy = false;
  mCloseCallBack = std::move(closecb);
  ResetDisplay();
}

void SouvenirBoxPopup::OnEnable() {
  PopupBase::OnEnable();
  RestartTimeUpdate();
}

void SouvenirBoxPopup::SetCloseButtons(bool interactable) {
  mCloseButton->SetInteractable(interactable);
  mNearCloseButton->SetInteractable(interactable);
}

void SouvenirBoxPopup::ResetDisplay() {
  // Forgets the last trigger, so that UpdateNowBox sets one even if the new box is in the same
  // state as the one before. The animator would otherwise stay in the reward animation.
  mAnimeStateString.clear();
  SetCloseButtons(false);
  // Closing is held off until the list is laid out; with fewer than two boxes there is none, and
  // it is allowed again below.
  busy = true;
  mNowLockSourvenirBox = Items().GetNearSouvenirBox();
  UpdateNowBox();
  RestartTimeUpdate();
  Util::DestroyAllChildren(mContent->sceneObject());

  const bool list = Items().GetSouvenirBoxCount() >= 2;
  mRemainListParent->SetActive(list);
  mCloseButton->sceneObject().SetActive(list);
  mNearCloseButton->sceneObject().SetActive(!list);
  if (!list) {
    busy = false;
    SetCloseButtons(true);
    return;
  }
  // Each reset takes a new number, and a prefab that arrives for an earlier reset no longer
  // matches and builds no rows.
  const int layout = ++mLayout;
  ResManager::Instance().AddressableLoadAsset<Prefab>(Key::SouvenirBoxListItem,
                                                      Bind(this, [this, layout](std::shared_ptr<Prefab> row) {
                                                        if (layout == mLayout && row)
                                                          StartRoutine(LayOutList(std::move(row)));
                                                      }));
}

Task<> SouvenirBoxPopup::LayOutList(std::shared_ptr<const Prefab> row) {
  const auto& boxes = Items().LockSouvenirBoxes();
  float rowWidth = 0;
  int rows = 0;
  // Index 0 gets no row: three boxes make two rows.
  for (size_t i = 1; i < boxes.size(); ++i) {
    const Ref<SceneObject> made = ResManager::InstantiateGameObject(row, mContent);
    made->GetComponent<SouvenirBoxListItem>()->SetData(boxes[i]);
    rowWidth = made->transform().rect().width;
    ++rows;
  }
  mCursorL->sceneObject().SetActive(false);
  mCursorR->sceneObject().SetActive(false);
  co_await WaitRealSeconds(kListSettleSeconds);

  mScrollRect->SetNormalizedPosition({0, 0});
  mCursorL->sceneObject().SetActive(false);
  mScrollRectTransform = &mScrollRect->transform();
  // Cursors are needed once the rows fill the view. With a view of 600 and rows of 200, three rows
  // need them (600 <= 600) and two do not.
  mNeedCursor = mScrollRectTransform->rect().width <= rowWidth * static_cast<float>(rows);
  mCursorR->sceneObject().SetActive(mNeedCursor);
  // This routine runs again after each reset that has a list; a second listener would make
  // OnScroll run twice for each move.
  if (std::exchange(firsttime, false)) {
    mScrollRect->onValueChanged.Add(this, [this](Vector2 position) { OnScroll(position); });
  }
  busy = false;
  SetCloseButtons(true);
}

void SouvenirBoxPopup::RestartTimeUpdate() {
  // InitPopup, by way of ResetDisplay, and OnEnable both come here; stopping first leaves a single
  // routine ticking.
  mTimeUpdateCoroutine.Stop();
  mTimeUpdateCoroutine = StartRoutine(TimeUpdateCoroutine());
}

Task<> SouvenirBoxPopup::TimeUpdateCoroutine() {
  for (;;) {
    // Waits before it updates, so whoever needs the window right at once calls UpdateNowBox
    // directly, as ResetDisplay does.
    co_await WaitSeconds(1);
    UpdateNowBox();
  }
}

void SouvenirBoxPopup::UpdateNowBox() {
  if (!mNowLockSourvenirBox) return;
  const bool open = mNowLockSourvenirBox->CanOpen(DateTimeUtil::NowSeconds());
  const std::string_view trigger = open ? ANIMTRG_WAIT : ANIMTRG_LOCKWAIT;
  // This runs every second; the trigger is set only when the state changes, so that the animation
  // is not set off again each time.
  if (mAnimeStateString != trigger) {
    mAnimator->SetTrigger(trigger);
    mAnimeStateString = trigger;
  }
  mOpenBalloon->SetActive(open);
  mOpenButton->SetActive(open);
  mTimeParent->SetActive(!open);
  mCantOpenButton->SetActive(!open);
  if (!open) mTime->SetText(RemainText(SecondsLeft(*mNowLockSourvenirBox)));
}

void SouvenirBoxPopup::OnScroll(Vector2 position) {
  if (!mNeedCursor) return;
  const float x = position.x;
  // At 0 only the right cursor shows, at 0.5 both, and at 1 only the left.
  const bool atStart = x <= kScrolledLeftEnd;
  mCursorL->sceneObject().SetActive(!atStart);
  mCursorR->sceneObject().SetActive(atStart || x < kScrolledRightCursor);
}

void SouvenirBoxPopup::OnClick_Open() {
  // Has to be read before the box is opened, to keep the state from before the rewards. It is
  // handed on to StartShowUniqueItems at the end.
  const bool heartsRanBefore = Items().IsInfinityLifeEnable();
  std::optional<Data::User::Item::OpenedSouvenirBox> opened = Items().OpenLockSouvenirBox(mNowLockSourvenirBox);
  // If no box was opened, nothing has been changed yet and the popup stays usable.
  if (!opened) return;
  busy = true;
  mOpenButton->SetActive(false);
  mOpenBalloon->SetActive(false);
  SetCloseButtons(false);
  mRemainListFilter->SetActive(true);
  MissionManager::Instance().OpenSouvenirBox();
  UserDataManager::Instance().Save(false);
  mHeartsRanBefore = heartsRanBefore;
  mItemids = std::move(opened->itemIds);
  mValues = std::move(opened->counts);
  StartRoutine(SpriteLoadWait(Bind(this, [this] { ShowRewards(); })));
}

Task<> SouvenirBoxPopup::SpriteLoadWait(Callback<> finishcb) {
  // Shared with the callbacks, which may still hold it after this routine is gone.
  const auto pending = std::make_shared<int>(0);
  for (const int itemId : mItemids) {
    ItemHelper::GetIconSprite(itemId, [pending](std::shared_ptr<Sprite>) { --*pending; });
    // Counting after the request is fine even if the callback runs inside the call: the count goes
    // to -1 and back to 0. It is tested only after the loop, and with no items it is 0 from the
    // start.
    ++*pending;
  }
  co_await WaitUntil([pending] { return *pending < 1; });
  finishcb();
}

void SouvenirBoxPopup::ShowRewards() {
  const int row = StarTrunkPopupBase::ChooseRow(mItemids.size());
  mAnimator->SetTrigger(StarTrunkPopupBase::RowTrigger(row));
  // Stops at the row's slots or the items, whichever are fewer. Items and counts share an index,
  // so the two lists must stay parallel.
  for (size_t i = 0; i < mRows.SlotCount(row) && i < mItemids.size(); ++i) {
    mRows.SetSlot(row, i, ItemHelper::GetIconSprite(mItemids[i]), mValues[i]);
  }
  PlaySe(Key::JV_SE_033, Port::SE4);
  mOpening = true;
  // A further tick could set a waiting trigger over the reward animation. ResetDisplay starts the
  // ticking again.
  mTimeUpdateCoroutine.Stop();
}

void SouvenirBoxPopup::OnAnimationFinish() {
  // The event counts once for each opening; one that comes at another time finds mOpening false
  // and is ignored.
  if (!std::exchange(mOpening, false)) return;
  StartRoutine(TapWait(kAfterOpeningSeconds, Bind(this, [this] {
                         PopupManager::Instance().StartShowUniqueItems(mItemids,
                                                                       Bind(this,
                                                                            [this](bool) {
                                                                              mRemainListFilter->SetActive(false);
                                                                              // Must be cleared before OnClick_Get, which may go
                                                                              // on to OnClick_Close, and that returns at once
                                                                              // while busy is set.
                                                                              busy = false;
                                                                              OnClick_Get();
                                                                            }),
                                                                       false, true, mHeartsRanBefore);
                       })));
}

Task<> SouvenirBoxPopup::TapWait(float time, Callback<> finishcb) {
  // Tested before the first wait, so a time of 0 or a touch in this very frame ends it at once. At
  // 0.25 seconds a frame, a wait of 1 ends after four frames.
  for (float remaining = time;; remaining -= Time::deltaTime()) {
    if (remaining <= 0 || GameMain::Instance().mTouchDownTrg) break;
    co_await NextFrame();
  }
  finishcb();
}

void SouvenirBoxPopup::OnClick_Get() {
  if (!Items().HasSouvenirBox()) return OnClick_Close();
  // The rows are still those from before the opening. With two boxes at first there is one row,
  // and it slides in; with no row left over the window is simply set up anew.
  if (mContent->childCount() == 0) return ResetDisplay();
  StartRoutine(SlideNextBoxIn());
}

// The first row flies up into the window, which has shrunk away, while the row closes up behind it.
Task<> SouvenirBoxPopup::SlideNextBoxIn() {
  mRemainListFilter->SetActive(true);
  Transform& window = mWindowParent->transform();
  window.TweenScale(0, kWindowShrinkSeconds);
  // The shrinking is not awaited, but at 0.25 seconds it is due to end within this 0.3 second
  // scroll, which brings the first row to the start.
  co_await TweenValue(this, mScrollRect->normalizedPosition(), Vector2{0, 0}, kScrollBackSeconds,
                      [this](Vector2 position) { mScrollRect->SetNormalizedPosition(position); });

  const Vector3 windowAt = window.localPosition();
  Transform& scroll = mScrollRect->transform();
  const Vector3 scrollAt = scroll.localPosition();
  Transform& first = *mContent->children().front();
  // The copy hangs under the popup and not in the list, so the list's own move does not carry it
  // along. The original only turns transparent and keeps its place, so the other rows do not jump.
  const Ref<SceneObject> flying = ResManager::InstantiateGameObject(first.sceneObject(), &transform());
  flying->transform().SetPosition(first.position());
  if (const Ref<CanvasGroup> group = first.sceneObject().GetComponent<CanvasGroup>()) group->SetAlpha(0);
  // Relative to where the list stands: a row 200 wide moves it by -200. This takes 0.3 seconds,
  // less than the 0.5 second flight awaited next.
  scroll.TweenLocalMoveX(-first.rect().width, kRowCloseUpSeconds).Relative();
  co_await flying->transform().TweenLocalMove(windowAt, kRowFlySeconds).Ease(Ease::OutSine);

  flying->Destroy();
  mWindowParent->SetActive(true);
  window.SetLocalScale({0.001f, 0.001f, 1});
  window.TweenScale(1, kWindowGrowSeconds);
  // Undoes the shift just as ResetDisplay replaces the rows; otherwise the list would stand one
  // row further left after each box.
  scroll.SetLocalPosition(scrollAt);
  ResetDisplay();
  mRemainListFilter->SetActive(false);
}

void SouvenirBoxPopup::OnClick_CantOpen() {
  if (busy) return;
  // Held until the message is answered, so further presses open no second one and the popup cannot
  // be closed beneath it.
  busy = true;
  StartRoutine([this]() -> Task<> {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "COMMON_SOUVENIRBOX_SHORTAGE_TITLE",
                               "COMMON_SOUVENIRBOX_SHORTAGE_DESC");
    busy = false;
  });
}

void SouvenirBoxPopup::OnClick_Close() {
  if (busy) return;
  PlaySe(Key::JV_SE_004, Port::SE3);
  mCloseCallBack();
  Close();
}

}  // namespace jorvel
