/*
 * Passes the return to the title on to GameStateTransition, and offers a variant that clears away
 * the running state first.
 */
#include "game/net/return_to_title.h"

#include "game/flow/game_state_manager.h"
#include "game/flow/states/game_state_transition.h"
#include "game/net/api_request.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

void ReturnToTitle() { GameStateTransition::ReturnToTitle(); }

void AbandonStateForTitle() {
  // The calls are forgotten first, so that none is left open for the state that is unloaded next.
  ApiRequest::RemoveAllConnection();
  if (const Ref<GameState> state = GameStateManager::Instance().GameState) state->Unload(false);
  // The check avoids asking for a popup manager that does not exist.
  if (PopupManager::HasInstance()) PopupManager::Instance().ChangeCanvas("UI Root/NormalCanvas");
  ReturnToTitle();
}

}  // namespace jorvel
