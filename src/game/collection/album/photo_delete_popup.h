// Asks before a photograph is deleted. It answers once, as it closes: DELETE only when its delete button was pressed.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class PhotoDeletePopup : public PopupBase {
 public:
  enum class SelectedItem : int32_t { DELETE = 0, CANCEL = 1 };

  static void Show(Callback<SelectedItem> callback);
  void InitPopup(Callback<SelectedItem> callback);

  void OnClick_Delete();
  void OnClick_Cancel();
  void BackKey() { OnClick_Cancel(); }
  void OnClick_Close();

  static void Describe(ComponentFields<PhotoDeletePopup>& f);

 private:
  SelectedItem mItem = SelectedItem::CANCEL;
  Callback<SelectedItem> mCloseCallBack;
};

}  // namespace jorvel
