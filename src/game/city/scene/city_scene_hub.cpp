// The City state: the hub to which nearly every state returns, and which picks the next one that is due.
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

Task<> CitySceneController::OnCity_Enter() {
  NotBuiltYet("the city's hub");
  m_CanChangeMode = true;
  SetStability();
  co_return;
}

void CitySceneController::OnCity_Exit(StateMode /*next*/) {
  SetChildrenControl(false, false, false, false, std::nullopt);
  m_CanEnterState = true;
}

}  // namespace jorvel
