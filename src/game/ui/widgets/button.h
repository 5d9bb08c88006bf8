// The button of every screen. To the engine's it adds a cool time that all buttons share, locks, a click sound, a
// punch, an action that needs no code, a round hit area and a grey look. The kit's buttons have `PlaySe` and
// `OnClickAction` bound to their click already, so a prefab appends its own handler with `+onClick`.
#pragma once

#include "engine/async/observable.h"
#include "engine/ui/widgets/button.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

class Image;

namespace JORVEL {

class Button : public jorvel::Button, public IRaycastFilter {
 public:
  enum class Se { None, ButtonTap, CanselTap, PopupOpen, Select, GameStart };
  using SeComparer = EnumComparer<Se>;
  enum class ActionType { None, SceneChagne, ShowPopup };

  static constexpr float kCoolTime = 0.2f;

  // Clicks are ignored while any id holds a lock.
  bool IsLock() const { return !lockCallObjectIds.empty(); }
  void Lock(int id);
  void UnLock(int id) { std::erase(lockCallObjectIds, id); }
  void setCoolTime(bool on) { CoolTime = on ? kCoolTime : 0; }
  // Whether a press now would be let through by the locks, the cool time and the game's state.
  bool IsReadyForPress() const;

  // Greys the button while it is off, with the one look of every button that can't be pressed. Hold the button as a
  // JORVEL::Button: the engine's function only switches it.
  void SetInteractable(bool flag);
  // What covers a button while it is off: a pale grey over its face, under its label, which stays legible. Black
  // would read as a hole on the light pages that most buttons sit on.
  static constexpr Color kOffCover{0xD8 / 255.0f, 0xD3 / 255.0f, 0xE3 / 255.0f, 0xD0 / 255.0f};
  // Switches it off, without greying, for that much game time.
  void PauseFunction(float seconds);

  // `name` is that of a game state, or of a popup's key.
  void SetAction(ActionType action, std::string name);
  // Runs the action, and punches.
  void OnClickAction();
  void PlaySe();
  Observable<> OnCompletePunchAction() const { return mOnCompletePunchAction; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerClick(const PointerEventData& event) override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) override;

  static void Describe(ComponentFields<Button>& f);

  // The least time since the last click of any button.
  float CoolTime = kCoolTime;
  bool CanClickAction = true;
  Se clickSe = Se::None;
  bool usePunchAction = true;
  // Gets the popup that the action opened.
  Callback<PopupBase&> OnShowPopupEvent;

 protected:
  void OnEnable() override;
  void Start() override { basicScale = transform().localScale(); }
  void OnDisable() override;
  void OnDestroy() override { mOnCompletePunchAction.OnCompleted(); }
  // A button that its popup has paused keeps its look.
  void InstantClearState() override {}

 private:
  bool WaitsForStateChange() const;
  void LockTheOthers();
  Task<> CoolDown();
  void ShowActionPopup();
  void Punch();
  void MakeGrayFilter(const Image& face);

  std::vector<int> lockCallObjectIds;
  ActionType actionIndex = ActionType::None;
  std::string actionName;
  PopupManager::CloseType closeType = PopupManager::CloseType::Close;
  bool useDisabledColor = false;
  bool isCircle = false;
  // For the popups that start-up or a state change waits for.
  bool worksDuringStateChange = false;
  Vector3 basicScale{0};
  Subject<> mOnCompletePunchAction;
  Ref<Image> mGrayFilter;
  Routine mPause;
  bool mIsPaused = false;
  bool mPressWasIgnored = false;
};

// Beside a button: a springy wobble on each click.
class PunchButton : public Component {
 public:
  static void Describe(ComponentFields<PunchButton>& f);

 private:
  void Start() override;
  void Punch();

  float Power = 0.1f;
  float Duration = 0.8f;
  int Vibrato = 3;
  int Elasticity = 1;
};

}  // namespace JORVEL

// Beside a toggle: bind `PlayTapSE` to its `onValueChanged`, and it sounds when it is switched on.
class NamePrefix : public Component {
 public:
  void PlayTapSE();

  static void Describe(ComponentFields<NamePrefix>& f);
};

}  // namespace jorvel
