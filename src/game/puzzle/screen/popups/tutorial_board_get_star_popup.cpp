/*
 * Lets the OK button, wired by its handler name, run the callback given to Set before the base
 * popup's own OK.
 */
#include "game/puzzle/screen/popups/tutorial_board_get_star_popup.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(TutorialBoardGetStarPopup);

void TutorialBoardGetStarPopup::Describe(ComponentFields<TutorialBoardGetStarPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClickOK", &TutorialBoardGetStarPopup::OnClickOK);
}

void TutorialBoardGetStarPopup::OnClickOK() {
  mOKCallback();
  OK();
}

}  // namespace jorvel
