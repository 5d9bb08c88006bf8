// What the states that change the city share: the flight shown while a map loads, and a map load that falls back on
// the map that was there when the new one cannot be built.
#pragma once

#include "game/city/scene/city_scene_controller.h"

namespace jorvel {

class CanvasGroup;

namespace CityJourney {

// Under this key the chase of the newest progress replaces the one before.
inline constexpr std::string_view PROGRESS_TOKEN_KEY = "OnLoadNextCity_Enter_ProgressTokenKey";

// The canvas group through which a layer of the journey is shown; one is added to a layer that has none.
Ref<CanvasGroup> AlphaGroupOf(const Ref<Animator>& layer);
// The game's three running dots over the flight. They are hidden by every fade-in, so show them after one.
void ShowLoadingText(bool shown);

// Puts the flight on its first frame, covers the map with it and hides the take-off's window.
Task<> BeginFlight(Ref<CitySceneController> scene, CancellationToken ct);
void EndFlight(CitySceneController& scene);

// The flight follows a map load: each value lets the airship fly on to that share of its way, and `arrived` is set
// once it has come to the end.
struct FlightProgress {
  Subject<float> values;
  std::shared_ptr<bool> arrived = std::make_shared<bool>(false);
};
// `waitFirst` holds each chase back a frame before it looks at the clip.
FlightProgress FollowFlight(CitySceneController& scene, bool waitFirst);

enum class MapLoad {
  Loaded,
  // The map could not be built: the player is back on the map of before, told why, and the screen is uncovered.
  WentBack,
};
// Ends with Cancelled, after it has sent the game to the title, when not even the map of before can be built.
Task<MapLoad> LoadCityMapOrGoBack(Ref<CitySceneController> scene, int city, Define::City::TimeZone zone,
                                  bool should_move_clear_effect, std::optional<Subject<float>> progress,
                                  bool can_play_bgm, bool force_update_shop, CancellationToken ct);

// Until the fade that runs has ended with the screen covered, or uncovered.
Task<> FadeOutAndWait(CancellationToken ct);
Task<> FadeInAndWait(CancellationToken ct);

}  // namespace CityJourney
}  // namespace jorvel
