/*
 * Turns names into game states, for buttons at run time and for the first scene at launch.
 * `LoadState` asks the state manager for the change, while `OpenFirstScene` runs its two hooks
 * around the opening of the scene.
 */
#include "game/flow/state_navigator.h"

#include "engine/base/enum_names.h"
#include "engine/scene/scene.h"
#include "game/assets/scenes.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_state_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

using GameStateType = GameStateManager::GameStateType;

void StateNavigator::LoadState(std::string_view stateName) {
  const std::optional<GameStateType> state = EnumFromName<GameStateType>(stateName);
  if (!state) return;
  GameStateManager& states = GameStateManager::Instance();
  if (state != GameStateType::Transition) {
    states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                        GameStateManager::FadeType::LOADING);
  }
  states.SetNextGameState(*state);
}

void RuntimeInitializer::OpenFirstScene(std::string_view sceneName) {
  InitializeBeforeSceneLoad(sceneName);
  LoadSceneFile(sceneName)->Open();
  InitializeAfterSceneLoad(sceneName);
}

void RuntimeInitializer::InitializeBeforeSceneLoad(std::string_view sceneName) {
  // For the main scene, start-up loads the wording itself, in `SettleCountryAndLanguage`.
  if (sceneName != kMainScene) LocalizeManager::LoadWording();
}

void RuntimeInitializer::InitializeAfterSceneLoad(std::string_view sceneName) {
  // "CityScene" gives "City". Without "Scene" in the name `rfind` returns `npos`, and the whole
  // name is tried.
  const auto state = EnumFromName<GameStateType>(sceneName.substr(0, sceneName.rfind("Scene")));
  if (!state) return;
  LoadSceneFile(kMainScene)->Open()->MakeActive();
  GameStateManager::Statics().developSingleScene = true;
  GameStateManager::Statics().developState = *state;
}

}  // namespace jorvel
