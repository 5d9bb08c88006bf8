// The Initialize state: from a freshly loaded scene to a playable map.
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

Task<> CitySceneController::OnInitialize_Enter() {
  NotBuiltYet("the city's start-up");
  const auto [key, token] = GetCancellationToken();
  co_await WaitInitAsync(token);
  CancelAsync(key);
  m_CanChangeMode = true;
  ChangeMode(StateMode::City);
}

}  // namespace jorvel
