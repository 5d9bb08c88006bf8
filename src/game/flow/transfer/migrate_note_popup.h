// Moving a game to another device. On the old one this screen uploads the save and issues a pass code; on the new one
// it leads, by way of a confirmation, to `MigrateInputPopup`.
//
// The keys are crossed: the prefab MigratePopup holds `MigrateNotePopup`, and MigrateNotePopup the confirmation.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class ScrollRect;
class Text;

class MigrateNotePopup : public PopupBase {
 public:
  // Whether a pass code has been issued.
  enum class Mode { NewGenerate, Already };
  enum class State { None, Init, Idle, Back, Connect, Nest };

  // Does nothing while the screen is open. Without `canSucceedAutoClose` it stays open after a transfer.
  void InitPopup(bool canSucceedAutoClose);
  bool IsBusy() const { return m_CurrentState != State::Idle; }

  Observable<Ref<PopupBase>> OnClosing() const { return m_OnClosing; }
  // A transfer to this device has succeeded.
  Observable<> OnMigrate() const { return m_OnMigrate; }

  // Uploads the save, and stores a new pass code in it. False, with the old code kept, when either fails.
  static Task<bool> GeneratePassCodeCommunicateAsync();

  static void Describe(ComponentFields<MigrateNotePopup>& f);

 private:
  void OnDestroy() override { m_OnMigrate.OnCompleted(); }

  void OnClickBack();
  void OnClickMigrate() { RunOnline(State::Nest, &MigrateNotePopup::MigrateHere); }
  void OnClickGeneratePassword() { RunOnline(State::Connect, &MigrateNotePopup::IssuePassCode); }
  // The screen is busy until `errand` has ended; offline it shows the warning instead.
  void RunOnline(State state, Task<> (MigrateNotePopup::*errand)());
  Task<> MigrateHere();
  Task<> IssuePassCode();
  void ActivePageLayout();
  void execClose();

  std::map<Mode, Ref<SceneObject>> mPages;
  std::map<Mode, Ref<ScrollRect>> m_ScrollRect;
  State m_CurrentState = State::None;
  bool m_CanSucceedAutoClose = true;
  Subject<Ref<PopupBase>> m_OnClosing;
  Subject<> m_OnMigrate;
};

// OK asks for the notes on transfers, and a plain close skips them.
class MigrateConfirmPopup : public PopupBase {
 public:
  Observable<> OnSkip() const { return mOnSkip; }

  static void Describe(ComponentFields<MigrateConfirmPopup>& f);

 private:
  void OnClickSkip();

  Subject<> mOnSkip;
};

// The support id and the pass code, each with a button that copies it.
class MigrateInfo : public Component {
 public:
  static void Describe(ComponentFields<MigrateInfo>& f);

 private:
  void Update() override;
  Task<> CopySupportId();
  Task<> CopyPassword();

  Ref<Text> m_SupportIdText;
  Ref<Text> m_PasswordText;
};

}  // namespace jorvel
