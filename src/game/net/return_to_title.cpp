#include "game/net/return_to_title.h"

#include "game/core/not_built_yet.h"
#include "game/net/api_request.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

void ReturnToTitle() {
  NotBuiltYet(
      "ReturnTitleFromAnywhere: SetFadeParam(black, 0.5, NONE, NORMAL, PuzzleOther), SetNextGameState(Transition)");
}

void AbandonStateForTitle() {
  ApiRequest::RemoveAllConnection();
  NotBuiltYet("unloading the running game state");
  if (PopupManager::HasInstance()) PopupManager::Instance().ChangeCanvas("UI Root/NormalCanvas");
  ReturnToTitle();
}

}  // namespace jorvel
