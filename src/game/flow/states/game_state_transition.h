// The state under a covered screen: it carries the player from the title into the game, or performs the soft reboot,
// which makes every manager anew and runs start-up again.
#pragma once

#include "game/core/lifetime/game_static.h"
#include "game/flow/game_state.h"

namespace jorvel {

class GameStateTransition : public GameState {
 public:
  enum class State {
    GoCityFromTitle,
    GoPuzzleFromTitle,
    ReturnTitleFromAnywhere,
    ReturnTitleFromAnywhereDeleteDLFiles,
    WaitForSceneChange,
  };

  // What the next Transition state does. Set it, and the fade, before asking for the state; each one resets it.
  static State& AddresWrite() { return GameStatic<Mode>().next; }
  // A soft reboot, behind a plain fade.
  static void ReturnToTitle(State mode = State::ReturnTitleFromAnywhere);

 private:
  struct Mode {
    State next = State::ReturnTitleFromAnywhere;
  };

  Task<> LoadGameState() override;
  Task<> Run(State mode);
};

}  // namespace jorvel
