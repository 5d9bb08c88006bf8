// The base of every popup: its entrance and exit with their sounds, the lock on its buttons meanwhile, the back key,
// and the notifications that its callers listen to. `PopupManager` makes, stacks and opens it. See docs/ui.md.
//
// A popup is kept and shown again, so its own `InitPopup(...)` must set everything that varies.
#pragma once

#include "engine/prefab/listeners.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

class Button;

// A handler takes the popup, or nothing:  popup.OnOK.Add(this, [this] { Buy(); });
class PopupEvent : public Event<PopupBase&> {
 public:
  using Event::Add;

  template <std::invocable Function>
  Subscription Add(Ref<const Object> owner, Function function) {
    return Event::Add(owner, [function = std::move(function)](PopupBase&) mutable { function(); });
  }
};

class PopupBase : public Component {
 public:
  // Each time the popup comes onto the screen. An override calls this.
  virtual void Initialize(const std::string& id);
  // Drops the handlers of the last use.
  virtual void EventInitialize();
  virtual void ScaleFit();
  // With `autoLock` the buttons are off until the entrance has ended.
  virtual void Open(bool autoLock);
  // This, `OK` and `Cancel` do nothing while it is closing already.
  virtual void Close();
  virtual void PushBackKey();
  // Leaves the screen but not the stack.
  virtual void Hide(Callback<> callback);
  virtual void OK();
  virtual void Cancel();

  // The address that it was opened under.
  const std::string& Id() const { return mId; }
  bool IsShowing() const { return mIsShowing; }
  bool IsTweenig() const { return mIsTweening; }
  // Open, at rest, and taking input.
  bool IsPlayable() const { return mIsShowing && !mIsTweening && !isPause(); }

  // Seconds before the entrance. Setting it during the entrance begins that again.
  float OpenDelay() const { return openDelay; }
  void SetOpenDelay(float seconds);

  // Tells the popup that it has become the current one.
  void SetActive() { OnActive.Emit(*this); }
  void ForceShow();
  // Switch every button of the popup off, and on again.
  void Pause();
  void Resume();
  // Replaces the listeners that code added; those of the prefab stay.
  void SetBackKeyEvent(Callback<> callback);
  void CallSe(AddressableKeyEnum key);

  // The scale of the popup that the object is in; one when it is in none.
  static Vector3 GetIfPopupBaseScale(const SceneObject& object);

  static void Describe(ComponentFields<PopupBase>& f);

  PopupManager::TweenType TweenType = PopupManager::TweenType::Scale;
  PopupManager::UpdateMode UpdateMode = PopupManager::UpdateMode::Normal;
  PopupManager::SEType SEType = PopupManager::SEType::All;
  // Without a listener the back key does nothing.
  Listeners<> OnBackKeyEvent;
  // A tap beside the popup counts as the back key.
  bool IsEnableBackFilterButton = false;

  PopupEvent OnActive;  // It became the current popup: when opened, and when the one above it closed.
  PopupEvent OnOpen;    // Before the entrance.
  PopupEvent OnOpend;   // After the entrance.
  PopupEvent OnOK;      // Before the exit.
  PopupEvent OnCancel;  // Before the exit.
  PopupEvent OnClose;   // After the exit of `Close`, while it is still active.
  PopupEvent OnHide;    // After every exit, once it is inactive.

 protected:
  // Override these for an entrance or exit of the popup's own; `Open` and `Hide` do everything around them, the delay
  // and the time mode included. An empty tween is no animation.
  virtual Tween PlayEntrance();
  virtual Tween PlayExit();
  // What the entrance sounds like.
  virtual AddressableKeyEnum OpeningSound() const;

  // For an override of `Open` or `Hide` whose show is no tween: it runs between a Begin and its Finish.
  void BeginOpen(bool autoLock);
  void FinishOpen(bool autoLock);
  void BeginHide();
  void FinishHide(const Callback<>& callback);

  bool isPause() const { return !pauseButton.empty(); }

  // The scale of the open popup.
  float tgScale = 1;

 private:
  friend class PopupManager;

  void StopAnimation();
  void Animate(Tween tween, Callback<> finish);

  std::string mId;
  bool mIsShowing = false;
  bool mIsTweening = false;
  // From `Close` to the end of its exit; and, within that, while the handlers of `OnClose` run.
  bool mIsClosing = false;
  bool mIsTellingClose = false;
  float openDelay = 0;
  Tween tweener;
  std::vector<Ref<Button>> pauseButton;
  // Whether `OnClose` holds the manager's handler.
  bool mManagerHearsClose = false;
};

}  // namespace jorvel
