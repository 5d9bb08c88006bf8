// Says that the coins are not enough, and offers the way to more. The caller acts on the answer.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class CoinShortagePopup : public PopupBase {
 public:
  enum class Mode { NORMAL, IN_SHOP };
  enum class SelectedItem { OK, CANCEL };

  // `answered` runs once the popup has gone, however it went; CANCEL when it was not answered.
  static void Show(Mode mode, Callback<SelectedItem> answered);
  void InitPopup(Mode mode, Callback<SelectedItem> answered);

  static void Describe(ComponentFields<CoinShortagePopup>& f);

 private:
  void OnClick_OK() { Answer(SelectedItem::OK); }
  void OnClick_Cancel() { Answer(SelectedItem::CANCEL); }
  void Answer(SelectedItem item);

  Ref<Text> mMessage;
  Ref<Text> mOKText;
  Callback<SelectedItem> mCloseCallBack;
};

}  // namespace jorvel
