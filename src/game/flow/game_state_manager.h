// Which game state is running, and how far start-up or a change of state has come.
#pragma once

#include "game/core/lifetime/singleton_component.h"
#include "game/core/time/status_manager.h"

namespace jorvel {

class GameStateManager : public SingletonComponent<GameStateManager> {
 public:
  enum class GameStateType {
    Logo,
    Title,
    City,
    Puzzle,
    Collection,
    Item,
    Friend,
    Reboot,
    Transition,
    Download,
    ARMenu,
    ARSnapShot,
    Debug,
  };
  enum class StateStep { init, Wait, Load, FadeIn, Main, PrepareNext, FadeOut, UnLoadSceneData, UnLoadScene };

  // True during start-up and while the state changes.
  bool IsBusy() const { return state.GetStatus() != StateStep::Main; }

  // Country, language and wording are settled. Other managers wait for this before their own start-up.
  bool IsInitilized = false;
  // The downloaded master tables are loaded.
  bool IsRemoteDataLoaded = false;
  // The next fade is left out.
  bool FadeSkip = false;

  GameStateType CurrentState = GameStateType::Logo;
  GameStateType NextGameState = GameStateType::Logo;
  GameStateType PrevState = GameStateType::Logo;
  StatusManager<StateStep> state{StateStep::init};
};

}  // namespace jorvel
