// The way from the city into a stage: the stage's records, the start popup, and the hand-over to the puzzle.
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

Task<> CitySceneController::OnGotoPuzzle_Enter() { return PassBackToCity("the entry into a stage"); }

Task<> CitySceneController::OnForceGotoPuzzle_Enter() { return PassBackToCity("the forced entry into a stage"); }

Task<std::pair<std::shared_ptr<Stage>, std::shared_ptr<PuzzleStage>>> CitySceneController::LoadStageAsync(
    CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::LoadStageAsync");
  co_return std::pair<std::shared_ptr<Stage>, std::shared_ptr<PuzzleStage>>{};
}

void CitySceneController::SetEffectiveRewardItemID(int /*stage_order_id*/, int /*item_id*/) {
  NotBuiltYet("CitySceneController::SetEffectiveRewardItemID");
}

}  // namespace jorvel
