// Which state a chosen stage leads to, and which cities have come within reach.
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

CitySceneController::StateMode CitySceneController::GetDecideStageTransition(int /*stage_order_id*/) {
  NotBuiltYet("CitySceneController::GetDecideStageTransition");
  return StateMode::GotoPuzzle;
}

bool CitySceneController::CheckNoClearCity() {
  NotBuiltYet("CitySceneController::CheckNoClearCity");
  return false;
}

}  // namespace jorvel
