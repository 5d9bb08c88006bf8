// Explains why the game would like a permission, with a closing line in red.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class PermissionPopup : public PopupBase {
 public:
  void InitPopup(const std::string& title, const std::string& description, const std::string& warning,
                 Callback<> closed);

  static void Describe(ComponentFields<PermissionPopup>& f);

 private:
  void OnClick_Close();

  Ref<Text> mTitle;
  Ref<Text> mDesc;
  Ref<Text> mDesc_Red;
  Callback<> mCloseCallBack;
};

}  // namespace jorvel
