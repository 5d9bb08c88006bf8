// On the new device: takes the support id and the pass code, and makes that player's backup this device's save.
// `OnOK` fires once the transfer is complete.
#pragma once

#include "game/ui/popups/popup_base.h"
#include "wire/backup_records.h"

namespace jorvel {

class InputField;

class MigrateInputPopup : public PopupBase {
 public:
  enum class State { None, Init, Idle, Back, Communicate };

  void InitPopup();
  bool IsBusy() const { return m_CurrentState != State::Idle; }

  static void Describe(ComponentFields<MigrateInputPopup>& f);

 private:
  void OnClickOK();
  void OnClickCancel();
  // Whether the transfer is complete. The player has been told either way.
  Task<bool> Restore(std::string supportId, std::string passCode);

  Ref<InputField> m_InputSupportId;
  Ref<InputField> m_InputPassword;
  State m_CurrentState = State::None;
};

}  // namespace jorvel
