/*
 * Plays the airship clip over the map while a city loads, keeps it in step with the load, and
 * brings back the former city if the load fails. A caller begins the flight, follows it, passes
 * the returned subject to the map load, waits for `arrived` and then ends the flight. Each
 * progress value starts a task that lets the clip run up to that value and pauses it there. The
 * tasks share one token key, through which the end of the flight also stops the last of them.
 * Fades and the loading text go through the single GameStateManager.
 */
#include "game/city/scene/city_scene_journey.h"
#include "game/city/city_constants.h"

#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/city/map/city_controller.h"
#include "game/core/scene/view_extensions.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel::CityJourney {
namespace {

constexpr auto kFlightState = AnimatorStateNameEnum::LoadingZL_BaseLayer_LoadingZL;

void Play(const Ref<Animator>& animator, AnimatorStateNameEnum state, float normalizedTime) {
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), AnimatorStateNameHelper::GetStateLayer(state),
                 normalizedTime);
}

float FlightTime(const Ref<Animator>& flight) {
  // The state is read by layer index, so a negative layer is raised to 0: -1 reads layer 0, while
  // 2 stays 2.
  const int layer = std::max(AnimatorStateNameHelper::GetStateLayer(kFlightState), 0);
  return flight->GetCurrentStateInfo(layer).normalizedTime;
}

// Lets the airship fly on until it has come as far as the load.
Task<> ChaseProgress(Ref<Animator> flight, float progress, std::shared_ptr<bool> arrived, bool waitFirst) {
  // With the clip at 0.3, a progress of 0.5 lets it run to 0.5 or just past it; a progress of 0.2
  // pauses it at once, as the clip is not wound back.
  if (flight) Extensions::Resume(flight, 1);
  if (waitFirst) co_await NextFrame();
  while (flight && FlightTime(flight) < progress) co_await NextFrame();
  // Set even when the animator is gone, so whoever waits for the arrival is not left hanging. A
  // value below 1 does not set it.
  if (progress >= 1) *arrived = true;
  if (flight) Extensions::Pause(flight);
}

}  // namespace

// A null layer gives a null group. A group added by one call is found by the next, so a layer does
// not gather several.
Ref<CanvasGroup> AlphaGroupOf(const Ref<Animator>& layer) {
  if (!layer) return nullptr;
  if (const Ref<CanvasGroup> group = layer->GetComponent<CanvasGroup>()) return group;
  return layer->sceneObject().AddComponent<CanvasGroup>();
}

void ShowLoadingText(bool shown) {
  const Ref<CanvasGroup> text = GameStateManager::Instance().LoadingText();
  if (!text) return;
  // Both the active flag and the alpha are set, so the text appears whichever of the two had
  // hidden it.
  text->sceneObject().SetActive(shown);
  text->SetAlpha(shown ? 1 : 0);
}

Task<> BeginFlight(Ref<CitySceneController> scene, CancellationToken ct) {
  const Ref<Animator> flight = scene->m_InOutLoadingMecanim;
  if (flight) {
    // EndFlight leaves the clip paused, so a later flight has to resume it before starting it from
    // 0.
    Extensions::Resume(flight, 1);
    Play(flight, kFlightState, 0);
    // The animator gets one frame to take up the state before its speed drops to 0, which holds
    // the clip near its start until the first progress value.
    co_await WithCancellation(ct, NextFrame());
    if (flight) flight->SetSpeed(0);
  }
  ShowLoadingText(true);
  co_await WithCancellation(ct, NextFrame());
  // No wait lies between hiding the window and showing the flight, so no frame is drawn with the
  // one gone and the other not yet there.
  if (const Ref<CanvasGroup> window = AlphaGroupOf(scene->m_InOutWindowMecanim)) window->SetAlpha(0);
  Extensions::Show(AlphaGroupOf(scene->m_InOutLoadingMecanim));
}

void EndFlight(CitySceneController& scene) {
  ShowLoadingText(false);
  if (const Ref<CanvasGroup> flight = AlphaGroupOf(scene.m_InOutLoadingMecanim)) Extensions::Hide(flight);
  if (scene.m_InOutLoadingMecanim) Extensions::Pause(scene.m_InOutLoadingMecanim);
  // A chase that is still short of its value would otherwise wait on the clip that was just
  // paused, whose time no longer advances.
  scene.CancelAsync(std::string(PROGRESS_TOKEN_KEY));
}

FlightProgress FollowFlight(CitySceneController& scene, bool waitFirst) {
  FlightProgress progress;
  const Ref<CitySceneController> owner = scene;
  // The subscription lives in the scene's state disposables, and `arrived` is captured as a shared
  // pointer, so a chase can set it after the returned struct has been copied or moved.
  scene.m_StateDisp += progress.values.Subscribe(owner, [owner, arrived = progress.arrived, waitFirst](float value) {
    const CancellationToken token = owner->GetCancellationToken(std::string(PROGRESS_TOKEN_KEY), true);
    owner->StartTask(token, ChaseProgress(owner->m_InOutLoadingMecanim, value, arrived, waitFirst));
  });
  return progress;
}

Task<MapLoad> LoadCityMapOrGoBack(Ref<CitySceneController> scene, int city, Define::City::TimeZone zone,
                                  bool should_move_clear_effect, std::optional<Subject<float>> progress,
                                  bool can_play_bgm, bool force_update_shop, CancellationToken ct) {
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // Taken before the load, because the fallback needs the city and zone as they were.
  const int formerCity = player.mCurrentCityID;
  const Define::City::TimeZone formerZone = player.mCurrentTimeZone;
  const Ref<CitySceneController> owner = scene;
  std::string failure;
  try {
    co_await scene->LoadCityMapAsync(city, zone, should_move_clear_effect, std::move(progress), can_play_bgm,
                                     force_update_shop, ct);
    co_return MapLoad::Loaded;
  } catch (const Cancelled&) {
    // A cancellation is not a failed load, so it goes to the caller without a fallback. This
    // handler stands first so that the general one below cannot take it.
    throw;
  } catch (const std::exception& error) {
    // C++ does not allow co_await inside a catch handler, so the text is carried out and the
    // former map is rebuilt below.
    failure = error.what();
  }
  Log::Warning("The map of city {} ({}) could not be built, so the player goes back to city {}: {}", city,
               static_cast<int>(zone), formerCity, failure);
  player.mCurrentCityID = formerCity;
  player.mCurrentTimeZone = formerZone;
  bool rebuilt = false;
  try {
    // The rebuild reports no progress, so the airship gets no new values from it.
    co_await owner->LoadCityMapAsync(formerCity, formerZone, false, std::nullopt, can_play_bgm, false, ct);
    rebuilt = true;
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("Nor could the map of city {}, so the game goes back to the title: {}", formerCity, error.what());
  }
  if (!rebuilt) {
    owner->TransitionOtherGameState(GameStateManager::GameStateType::Title, GameStateManager::FadeType::TIPS,
                                    GameStateManager::TipsDisplay::PuzzleOther);
    // Thrown after the transition has been requested, so that the caller's remaining steps do not
    // run on a scene without a map.
    throw Cancelled();
  }
  // The flight goes first, then the screen is uncovered, and only then is the player told, so the
  // message appears over the restored map.
  EndFlight(*owner);
  co_await FadeInAndWait(ct);
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopupSS, "CITY_LOAD_ERROR_TITLE", "CITY_LOAD_ERROR_BODY");
  co_return MapLoad::WentBack;
}

Task<> FadeOutAndWait(CancellationToken ct) {
  GameStateManager& states = GameStateManager::Instance();
  states.FadeOut();
  // IsFadeFinished alone could still be true from an earlier fade-in, so the wait also asks that
  // the screen is covered.
  co_await WithCancellation(ct, WaitUntil([&states] { return states.IsFadeFinished && states.IsFadeout; }));
}

Task<> FadeInAndWait(CancellationToken ct) {
  GameStateManager& states = GameStateManager::Instance();
  // If the screen is not covered no new fade starts, and the wait just lets a running one end.
  if (states.IsFadeout) states.FadeIn();
  co_await WithCancellation(ct, WaitUntil([&states] { return states.IsFadeFinished; }));
}

}  // namespace jorvel::CityJourney
