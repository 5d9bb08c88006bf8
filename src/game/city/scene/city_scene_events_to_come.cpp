// The states of events that the game does not have yet. Nothing in the hub leads to them; a button or a link that
// does finds the city as it was.
#include "game/city/scene/city_scene_controller.h"

namespace jorvel {

Task<> CitySceneController::OnBecomeHollinFriend_Enter() { return PassBackToCity("the new cast friends"); }

}  // namespace jorvel
