// The settings, over the title or the city's menu. Only the wish to download everything goes back to the caller.
#pragma once

#include "game/core/define/flags.h"
#include "game/core/define/jorvel_enums.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class MenuOptionPopup : public PopupBase {
 public:
  enum class SelectedItem { NONE = -1, ALL_RESOURCE_DL = 1 };

  // `closed` hears once the popup has gone, however it went; NONE when nothing was chosen.
  static void Show(Callback<SelectedItem> closed);
  void Init(Callback<SelectedItem> closed);

  static void Describe(ComponentFields<MenuOptionPopup>& f);

 private:
  void OnClick_Close() { CloseWith(SelectedItem::NONE); }
  void OnClick_BGMOnOff() { FlipSound(Define::LocalSettingFlag::Id::UseBGM, Define::Jorvel::MixerGroups::BGM); }
  void OnClick_SEOnOff() { FlipSound(Define::LocalSettingFlag::Id::UseSE, Define::Jorvel::MixerGroups::SE); }
  Task<> OnClick_Notification();
  Task<> OnClick_GPGS();
  void OnClick_Kiyaku();
  void OnClick_PrivacyPolicy();
  void OnClick_Tokusyou();
  void OnClick_PrivacyOption();
  void OnClick_CacheClear();
  Task<> OnClick_DataDL();

  void CloseWith(SelectedItem item);
  void FlipSound(Define::LocalSettingFlag::Id setting, Define::Jorvel::MixerGroups group);
  void ShowSwitches();

  // The "on" picture of each switch, which covers its "off" picture.
  Ref<SceneObject> mBGMOn;
  Ref<SceneObject> mSEOn;
  Ref<SceneObject> mNotificationOn;
  Callback<SelectedItem> mCloseCallBack;
  bool snsconnecting = false;
  bool IsBusyWait = false;
};

}  // namespace jorvel
