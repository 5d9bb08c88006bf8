// A notice about the stars that a board can earn. No screen opens it, so it has neither a key nor a prefab.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class TutorialBoardGetStarPopup : public PopupBase {
 public:
  void Set(Callback<> accepted) { mOKCallback = std::move(accepted); }
  void OnClickOK();

  static void Describe(ComponentFields<TutorialBoardGetStarPopup>& f);

 private:
  Callback<> mOKCallback;
};

}  // namespace jorvel
