// Asks whether to download what a feature still lacks, and says how much that is.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class NeedDLPopup : public PopupBase {
 public:
  enum class SelectedItem { OK, CANCEL };

  // `chosen` is called once the popup has gone, however it went; CANCEL when it never opened.
  static void Show(int64_t bytes, Callback<SelectedItem> chosen);
  void InitPopup(int64_t bytes, Callback<SelectedItem> chosen);

  static void Describe(ComponentFields<NeedDLPopup>& f);

 private:
  void OnClick_OK() { Choose(SelectedItem::OK); }
  void OnClick_Cancel() { Choose(SelectedItem::CANCEL); }
  void BackKey() { OnClick_Cancel(); }
  void Choose(SelectedItem item);

  Callback<SelectedItem> mCloseCallBack;
  Ref<Text> mSize;
};

}  // namespace jorvel
