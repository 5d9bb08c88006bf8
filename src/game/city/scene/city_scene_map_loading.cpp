// Building the map of one city in one time zone.
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

Task<> CitySceneController::LoadCityMapAsync(int /*cityId*/, Define::City::TimeZone /*timezone*/,
                                             bool /*should_move_clear_effect*/,
                                             std::optional<Subject<float>> /*progress_obs*/, bool /*can_play_bgm*/,
                                             bool /*force_update_shop*/, CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::LoadCityMapAsync");
  co_return;
}

}  // namespace jorvel
