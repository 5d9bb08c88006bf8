// The two states of the AR screens: the AR menu, and the snapshot with its camera and edit screens. Both keep the AR
// atlases cached by hand, so that they stay while the player goes between the two, and the menu lets them go when the
// player leaves for the city or the title.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class GameStateARMenu : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

  void Unload() override;

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

class GameStateARSnapShot : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

}  // namespace jorvel
