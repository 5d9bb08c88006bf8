// The city's menu. It serves options and help itself, and hands any other choice to whoever opened it.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class MenuPopup : public PopupBase {
 public:
  enum class SelectedItem {
    NONE = -1,
    COLLECTION,
    ITEM,
    FRIEND,
    MYPAGE,
    AR,
    INFORMATION,
    TRANSFER,
    OPTION,
    HELP,
    TITLE,
    ALL_RESOURCE_DL = 11,
  };

  // `closed` hears once the menu has gone, however it went; NONE when nothing was chosen.
  static void Show(Callback<SelectedItem> closed);
  void InitPopup(Callback<SelectedItem> closed);

  static void Describe(ComponentFields<MenuPopup>& f);

 private:
  // The buttons that only name a destination are bound to this.
  void Choose(SelectedItem item);
  void OnClick_Close() { Choose(SelectedItem::NONE); }
  void OnClick_Notice();
  void OnClick_Option();
  void OnClick_Help();
  void OnClick_Other();

  Ref<SceneObject> mOther;
  Callback<SelectedItem> mCloseCallBack;
};

}  // namespace jorvel
