// Two states that only hold a picture on the screen.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

// Shows the logo until it is tapped or its time is up, and goes on to the title.
class GameStateLogo : public GameState {
 public:
  static constexpr float LogoTime = 2;

 private:
  Task<> LoadGameState() override;
  Task<> ShowLogo();
};

// Clears the way for a return to the title, which a button of its scene asks for.
class GameStateReboot : public GameState {
 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
