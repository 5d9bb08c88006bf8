// The city's invitation to tell others about the game.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class ShareOfferPopup : public PopupBase {
 public:
  // `closed` is called once, whether the player shares or not.
  void InitPopup(Callback<> closed) { mCloseCallBack = std::move(closed); }

  void OnClick_Share();
  void OnClick_Close();

  static void Describe(ComponentFields<ShareOfferPopup>& f);

 private:
  Callback<> mCloseCallBack;
};

}  // namespace jorvel
