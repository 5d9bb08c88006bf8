// The state around the download screen. It keeps the device awake.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class GameStateDownload : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Idle, Finish, Error };

  State CurrentState() const { return state.GetStatus(); }
  void Unload() override;

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Idle, state); }

  StatusManager<State> state{State::WaitForLoading};
};

}  // namespace jorvel
