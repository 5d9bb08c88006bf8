// The states that are still to come. Their handlers would note that they are missing and go back to the hub, which
// leaves out the rows that lead to them; every state of the scene has its handler now, so none is left.
#include "game/city/scene/city_scene_controller.h"

namespace jorvel {

bool CitySceneController::IsPendingState(StateMode /*mode*/) { return false; }

}  // namespace jorvel
