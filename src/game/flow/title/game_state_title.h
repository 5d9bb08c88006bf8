// The title: where a player who cannot go straight to the city begins.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class GameStateTitle : public GameState {
 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
