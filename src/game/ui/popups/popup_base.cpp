/*
 * Takes one popup on and off the screen. Opening and hiding share one shape: a Begin step that
 * locks the buttons, a tween handed to `Animate`, and a Finish step that runs when the tween
 * completes, or at once if there is none. `OK` and `Cancel` tell their listeners and then go
 * through `Close`, which is `Hide` plus `OnClose`. The flags and the list of locked buttons carry
 * the state between the steps.
 */
#include "game/ui/popups/popup_base.h"

#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/util/util.h"
#include "game/ui/popups/screen_cover.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Motion = PopupManager::TweenType;
using Sounds = PopupManager::SEType;

// Far enough to be off any screen.
constexpr float kOffScreen = 2000;
constexpr float kDropExitHeight = 3000;

void PlayPopupSound(AddressableKeyEnum key) {
  SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::SE3, .priority = 10});
}

}  // namespace

REGISTER_COMPONENT(PopupBase);

void PopupBase::Describe(ComponentFields<PopupBase>& f) {
  f("TweenType", &PopupBase::TweenType);
  f("UpdateMode", &PopupBase::UpdateMode);
  f("SEType", &PopupBase::SEType);
  f("OnBackKeyEvent", &PopupBase::OnBackKeyEvent);
  f("IsEnableBackFilterButton", &PopupBase::IsEnableBackFilterButton);
  f.Handler("OK", &PopupBase::OK);
  f.Handler("Cancel", &PopupBase::Cancel);
  f.Handler("Close", &PopupBase::Close);
  f.Handler("PushBackKey", &PopupBase::PushBackKey);
}

void PopupBase::Initialize(const std::string& id) {
  mId = id;
  // A list that was hidden in mid-drag never heard the finger lift.
  for (const Ref<ScrollRect>& view : GetComponentsInChildren<ScrollRect>()) {
    view->OnBeginDrag({});
    view->OnEndDrag({});
  }
}

// Clearing `OnClose` drops the manager's handler too, so the flag is reset with it; left true, the
// next opening would not add the handler again, and the closed popup would stay on the stack.
void PopupBase::EventInitialize() {
  for (PopupEvent* event : {&OnActive, &OnOpen, &OnOpend, &OnOK, &OnCancel, &OnClose, &OnHide}) event->Clear();
  mManagerHearsClose = false;
}

void PopupBase::ScaleFit() { tgScale = Util::DeviceFitScale(); }

void PopupBase::Open(bool autoLock) {
  BeginOpen(autoLock);
  Animate(PlayEntrance().Delay(openDelay), [this, autoLock] { FinishOpen(autoLock); });
}

void PopupBase::BeginOpen(bool autoLock) {
  if (SEType == Sounds::All || SEType == Sounds::OpenOnly) PlayPopupSound(OpeningSound());
  // An exit that this opening cuts short never gets to clear the flag, and while it is set
  // `Close`, `OK` and `Cancel` do nothing.
  mIsClosing = false;
  ForceShow();
  if (autoLock) Pause();
  OnOpen.Emit(*this);
  StopAnimation();
  mIsTweening = true;
}

AddressableKeyEnum PopupBase::OpeningSound() const { return AddressableKeyEnum::JV_SE_003; }

Tween PopupBase::PlayEntrance() {
  Transform& self = transform();
  const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
  if (TweenType == Motion::Fade && group) {
    group->SetAlpha(0);
    return group->TweenFade(1, 0.25f).Ease(Ease::Linear);
  }
  // The last exit may have left the scale at 0, as `Scale` and `Immediate` do. A `Fade` without a
  // `CanvasGroup` also gets here, and opens at once with the empty tween.
  self.SetLocalScale(tgScale);
  switch (TweenType) {
    case Motion::Scale:
      self.SetLocalScale({0.001f, 0.001f, 1});
      return self.TweenScale(tgScale, 0.3f).Ease(Ease::OutBack);
    case Motion::Drop:
      self.SetLocalPosition({0, kOffScreen, 0});
      return self.TweenLocalMoveY(0, 0.5f).Ease(Ease::OutBack);
    case Motion::Slide:
      self.SetLocalPosition({kOffScreen, 0, 0});
      return self.TweenLocalMoveX(0, 0.5f).Ease(Ease::OutQuint);
    default: return {};
  }
}

void PopupBase::FinishOpen(bool autoLock) {
  mIsTweening = false;
  if (autoLock) Resume();
  if (const Ref<ScreenCover> cover = GetComponent<ScreenCover>()) cover->Cover();
  OnOpend.Emit(*this);
}

void PopupBase::Close() {
  // The flag holds until the `OnClose` handlers have run, so one that calls `Close` again starts
  // no second exit.
  if (std::exchange(mIsClosing, true)) return;
  Hide([this] {
    mIsTellingClose = true;
    OnClose.Emit(*this);
    mIsTellingClose = mIsClosing = false;
  });
}

void PopupBase::Hide(Callback<> callback) {
  BeginHide();
  Animate(PlayExit(), [this, callback] { FinishHide(callback); });
}

void PopupBase::BeginHide() {
  if (SEType == Sounds::All || SEType == Sounds::CloseOnly) PlayPopupSound(AddressableKeyEnum::JV_SE_004);
  // What it covered shows again through its exit.
  if (const Ref<ScreenCover> cover = GetComponent<ScreenCover>()) cover->Uncover();
  StopAnimation();
  StopAllRoutines();
  // The exit never unlocks these: a hidden popup keeps its list until it is opened again.
  Pause();
  mIsTweening = true;
}

Tween PopupBase::PlayExit() {
  Transform& self = transform();
  if (TweenType != Motion::None) self.SetLocalScale(TweenType == Motion::Immediate ? 0 : 1);
  const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
  switch (TweenType) {
    case Motion::Scale: return self.TweenScale(0, 0.1f).Ease(Ease::Linear);
    case Motion::Drop: return self.TweenLocalMoveY(kDropExitHeight, 0.25f).Ease(Ease::OutSine);
    case Motion::Slide: return self.TweenLocalMoveX(-kOffScreen, 0.5f).Ease(Ease::InQuint);
    case Motion::Fade:
      if (!group) return {};
      group->SetAlpha(1);
      return group->TweenFade(0, 0.25f).Ease(Ease::Linear);
    default: return {};
  }
}

void PopupBase::FinishHide(const Callback<>& callback) {
  // The callback runs while `mIsShowing` is still true, so if an `OnClose` handler asks for the
  // same id, `FindReusable` passes this instance over. Otherwise it could be reopened here and
  // then switched off by the lines below.
  Guarded(this, callback);
  mIsShowing = mIsTweening = false;
  sceneObject().SetActive(false);
  OnHide.Emit(*this);
}

void PopupBase::StopAnimation() {
  // A fade or a sequence is not among the transform's tweens.
  tweener.Kill();
  Tweens::Of(transform()).Kill();
}

void PopupBase::Animate(Tween tween, Callback<> finish) {
  tweener = tween;
  // Without a tween `finish` runs inside this call, so a `Close` under `None` has emitted
  // `OnClose` before it returns.
  if (!tween.isActive()) return finish();
  tween.Unscaled(UpdateMode == PopupManager::UpdateMode::RealTime).OnComplete(Bind(this, std::move(finish)));
}

void PopupBase::PushBackKey() { OnBackKeyEvent.Emit(); }

void PopupBase::OK() {
  if (mIsClosing) return;
  OnOK.Emit(*this);
  Close();
}

void PopupBase::Cancel() {
  if (mIsClosing) return;
  OnCancel.Emit(*this);
  Close();
}

void PopupBase::SetOpenDelay(float seconds) {
  openDelay = seconds;
  if (tweener.isPlaying()) tweener.Delay(seconds).Restart();
}

void PopupBase::ForceShow() {
  mIsShowing = true;
  sceneObject().SetActive(true);
}

// Lists only buttons that are on: of three with one already off, two are switched off, and
// `Resume` switches on just those two. Starting with `Resume` rebuilds the list, so a repeated
// `Pause` lists no button twice. If no button is on, the list stays empty and `isPause()` is
// false.
void PopupBase::Pause() {
  Resume();
  for (const Ref<Button>& button : GetComponentsInChildren<Button>(true)) {
    if (!button->enabled()) continue;
    button->SetEnabled(false);
    pauseButton.push_back(button);
  }
}

void PopupBase::Resume() {
  for (const Ref<Button>& button : std::exchange(pauseButton, {})) {
    if (button) button->SetEnabled(true);
  }
}

void PopupBase::SetBackKeyEvent(Callback<> callback) {
  OnBackKeyEvent.Clear();
  OnBackKeyEvent.Add(std::move(callback));
}

void PopupBase::CallSe(AddressableKeyEnum key) { SoundManager::Instance().Play(key); }

Vector3 PopupBase::GetIfPopupBaseScale(const SceneObject& object) {
  const Ref<PopupBase> popup = object.GetComponentInParent<PopupBase>(true);
  return popup ? popup->transform().localScale() : Vector3(1);
}

}  // namespace jorvel
