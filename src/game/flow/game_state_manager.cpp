#include "game/flow/game_state_manager.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateManager);

}  // namespace jorvel
