#include "game/flow/title/game_state_title.h"

#include "engine/prefab/fields.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateTitle);

Task<> GameStateTitle::LoadGameState() {
  NotBuiltYet("the title");
  LoadGameStateFinished();
  co_return;
}

}  // namespace jorvel
