// The two states of the AR screens: the AR menu, and the snapshot with its camera and edit screens. Both keep the AR
// atlases cached by hand, so that they stay while the player goes between the two, and the menu lets them go when the
// player leaves for the city or the title.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class GameStateARMenu : public ScreenGameState<> {
 public:
  void Unload() override;

 private:
  Task<> LoadGameState() override;
};

class GameStateARSnapShot : public ScreenGameState<> {
 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
