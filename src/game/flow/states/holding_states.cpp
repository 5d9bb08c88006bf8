/*
 * Both states report themselves loaded at once; the logo then leaves by a routine of its own,
 * while the reboot state sets the mode of the next Transition and asks for no state itself.
 */
#include "game/flow/states/holding_states.h"

#include "engine/prefab/fields.h"
#include "game/core/scene/scene_extensions.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/states/game_state_transition.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateLogo);
REGISTER_COMPONENT(GameStateReboot);

Task<> GameStateLogo::LoadGameState() {
  SafeSetActive(SceneObject::Find("Camera"), false);
  LoadGameStateFinished();
  StartRoutine(ShowLogo());
  co_return;
}

Task<> GameStateLogo::ShowLogo() {
  co_await WaitWhile([] { return GameStateManager::Instance().IsBusy(); });
  // Touches are polled only from here, after the manager has stopped being busy, so a tap before
  // that skips nothing and the two seconds count from then.
  co_await WhenAny(WaitSeconds(LogoTime), WaitUntil([] { return GameMain::Instance().mTouchDownTrg; }));
  GameStateManager::Instance().SetFadeParam(Color::Black());
  GameStateManager::Instance().SetNextGameState(GameStateManager::GameStateType::Title);
}

Task<> GameStateReboot::LoadGameState() {
  PopupManager::Instance().ChangeCanvas(kFrontCanvas);
  SafeSetActive(SceneObject::Find(kStateCanvas), false);
  LoadGameStateFinished();
  GameStateTransition::AddresWrite() = GameStateTransition::State::ReturnTitleFromAnywhere;
  co_await NextFrame();
}

}  // namespace jorvel
