// The popups that say why the game cannot go online: it is out of date, the server is closed, the device is offline, or
// the account is suspended.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class AppUpdatePopup : public PopupBase {
 public:
  // Says that the update is optional while this version is still supported.
  void InitPopup(bool isSupportVersion, Callback<> cancel);

  void OnClick_Cancel();
  void PushGotoStoreButton();

  static void Describe(ComponentFields<AppUpdatePopup>& f);

 private:
  Ref<Text> mDesc1;
  Ref<Text> mDesc2;
  Ref<SceneObject> mUpdateBtn;

  Callback<> mCancelCallback;
};

// Of MaintenancePopup, whose button reboots, and of GotoTitleMaintenancePopup, which leaves that to whoever showed it.
class MaintenancePopup : public PopupBase {
 public:
  // Shows `GameMain::MaintenanceMessage`. The callback is kept, but neither button calls it.
  void InitPopup(Callback<> close);

  void OnClick_OfficialSite();
  void OnClick_Reboot();

  static void Describe(ComponentFields<MaintenancePopup>& f);

 private:
  Ref<Text> mMessageText;

  Callback<> mCloseCb;
};

class OfflineWarningPopup : public PopupBase {
 public:
  // RESOURCE_DL cannot be closed: it leads only to the title.
  // TITLE_SERVER_DATA: at the title, since the built-in server's data cannot be used. TITLE_SERVER_FAULT: at the title,
  // since the server answered that it could not read its own data.
  enum class MODE : int32_t { NORMAL, TITLE, RESOURCE_DL, TITLE_SERVER_DATA, TITLE_SERVER_FAULT };

  // For a button that needs the server. False, with nothing shown, while the game is online.
  static bool ShowIfOffline(MODE mode = MODE::NORMAL);

  void InitPopup(Callback<> cancel, MODE mode = MODE::NORMAL);

  void OnClick_Cancel();
  void OnClick_Reboot();

  static void Describe(ComponentFields<OfflineWarningPopup>& f);

 private:
  void BackKey();

  Ref<SceneObject> mCloseBtn;
  Ref<SceneObject> mUpdateBtn;
  Ref<Text> mTitleText;
  Ref<Text> mDescText;

  Callback<> mCancelCallback;
};

// Its one button reboots; nothing closes it otherwise.
class AccountSuspendedPopup : public PopupBase {
 public:
  // Shows the player's support ID, for a question to support.
  void InitPopup();

  void OnClick_Reboot();

  static void Describe(ComponentFields<AccountSuspendedPopup>& f);

 private:
  Ref<Text> mSupportIdText;
};

}  // namespace jorvel
