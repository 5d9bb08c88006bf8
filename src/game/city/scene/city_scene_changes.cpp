// The states that change what the scene shows without leaving it: the other time zone, and the journey to the next
// city: the take-off, the flight while the next city loads, and the landing.
#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/define/jorvel.h"
#include "game/core/scene/view_extensions.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using MapMode = CityObject::StateMode;
using Port = Define::Jorvel::Port;
using StateMode = CitySceneController::StateMode;

constexpr auto kTakeOffState = AnimatorStateNameEnum::UrbanMovement_BaseLayer_UrbanMovement;
constexpr auto kWindowState = AnimatorStateNameEnum::TbSilhouette_BaseLayer_TbSilhouette;
constexpr auto kLandingState = AnimatorStateNameEnum::Con_EventCityInOut_TolbyZL_BaseLayer_Mo_EventCityInOut_TolbyZL;

// Anything other than Day gives Day, so the two zones simply alternate.
Zone OtherZone(Zone zone) { return zone == Zone::Day ? Zone::Night : Zone::Day; }

void PlaySe(AddressableKeyEnum key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

int HashOf(AnimatorStateNameEnum state) { return AnimatorStateNameHelper::GetStateHash(state); }
int LayerOf(AnimatorStateNameEnum state) { return AnimatorStateNameHelper::GetStateLayer(state); }

// The cues of the take-off's clip, each taken once. Shared, since the clip's callback may outlive the state.
struct TakeOffCues {
  // The take-off waits on this flag as well as setting it; the others only keep a cue from playing
  // twice.
  bool windowMayClose = false;
  bool partnerHidden = false;
  bool house = false;
  bool tolby = false;
  bool thumbsUp = false;
  bool silhouetteClosed = false;
};

// Once, the first time that `frame` reaches `at`.
bool Reached(bool& done, float frame, int at) {
  // Tests for at least the frame, not for the very frame, since a slow device may skip it. With a
  // cue at 30, frames 28.9, 31.2 and 32 give false, true and false.
  if (done || frame < static_cast<float>(at)) return false;
  done = true;
  return true;
}

}  // namespace

Task<> CitySceneController::OnChangeTimeZone_Enter() {
  const auto [key, token] = GetCancellationToken();
  const Data::User::Player& player = ThePlayer();
  const Zone zone = player.mCurrentTimeZone;
  // The jump applies only from day to night and only with an id of 1 or more. By day with the id
  // 12 the player lands in city 12 at night; with 0, or when going from night to day, the city
  // stays the same.
  const int target =
      zone == Zone::Day && m_JumpToChangeNightModeCityID >= 1 ? m_JumpToChangeNightModeCityID : player.mCurrentCityID;
  co_await JumpToCityStageAsync(target, 0, OtherZone(zone), token);
  if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::City, true);
  CancelAsync(key);
  PassTo(StateMode::City);
}

Task<> CitySceneController::OnZephlinOut_Enter() {
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  // The city and its zone are kept from before the journey, and the choice of the next state and
  // the save at the end both use them.
  const int city = player.mCurrentCityID;
  const Zone zone = player.mCurrentTimeZone;

  // From the last city of a zone there is nowhere to fly: the special mode opens, or the night is pointed out.
  StateMode next = StateMode::LoadNextCity;
  const auto openSpecialMode = [] {
    Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
    special.IsOpen = true;
    special.OpenTime = 0;
  };
  // With a last day city of 12, city 11 flies on. City 12 opens the special mode if it may, and
  // otherwise leads to the dialog about the night.
  if (zone == Zone::Day && city >= player.mMaxCityID) {
    if (cities.CanGotoJorvelMode()) {
      openSpecialMode();
      next = StateMode::City;
    } else {
      next = StateMode::ShowDialogGuidanceNightMode;
    }
  } else if (zone == Zone::Night && city >= player.mMaxCityIDNight) {
    // At the end of the night there is no dialog to fall back on: the next state is the city,
    // whether the special mode opens or not.
    if (cities.CanGotoJorvelMode()) openSpecialMode();
    next = StateMode::City;
  }

  const auto& stages = GameMain::Statics().mCurrentCityStageDatas;
  // Stage orders count from 1, so the number of stages is also the order of the last one: 15
  // stages give 15. Without stage data it falls back to 1.
  const int lastStage = stages && !stages->stages.empty() ? static_cast<int>(stages->stages.size()) : 1;
  player.LastSelectStageOrderID = lastStage;
  player.SetCurrentStageOrderID(lastStage);
  // Written before the show begins, so the selected stage is kept even if the game is closed
  // during the take-off.
  TheSave().SavePlayerData();

  auto [key, token] = GetCancellationToken();
  PutAwayStageButton();

  // Made here and shared with PlayTakeOff, so that the clip and the effect can still be stopped
  // and removed when the show breaks off halfway.
  const auto show = std::make_shared<TakeOffShow>();
  if (next == StateMode::LoadNextCity) {
    bool failed = false;
    try {
      co_await PlayTakeOff(show, token);
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning("The take-off could not play: {}", error.what());
      // Only noted here, because C++ does not allow co_await inside a catch handler. The recovery,
      // which has to wait for a fade, follows after the try.
      failed = true;
    }
    if (failed) {
      // Without its show the journey still goes on, behind a plain cover, and the landing skips its own.
      const auto [recoveryKey, recovery] = GetCancellationToken();
      // The cover must be down before the map is taken out of its take-off mode, so that the jump
      // is not seen.
      co_await CityJourney::FadeOutAndWait(recovery);
      if (m_CityCtrl) m_CityCtrl->SuspendTakeOffMode();
      // OnZephlinIn_Enter reads this to choose the quiet landing, and sets it back to true when it
      // is done, so it lasts for one journey.
      m_CanPlayLandingEffect = false;
      CancelAsync(recoveryKey);
    }
    if (m_CityLayout) m_CityLayout->Hide();
  }

  // A journey is marked flown only as it lands in the next city (see the landing), so that a close or a kill before
  // then leaves the take-off due, and the next launch flies it again. From the last city the take-off is all there is.
  if (next != StateMode::LoadNextCity) {
    const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(city);
    save->IsWatchTakeOffEffect = true;
    cities.SetCitySave(city, save);
    TheSave().SaveCityData();
  }
  // The clip can still be running here, as PlayTakeOff waits for the silhouette to close and not
  // for the clip to end.
  show->clip.Stop();
  if (show->effect) show->effect->Destroy();
  EndState(key, next);
}

// The airship's clip sounds its cues as it goes; once its window may close, the silhouette closes over the city.
Task<> CitySceneController::PlayTakeOff(std::shared_ptr<TakeOffShow> show, CancellationToken token) {
  // The airship's clip starts only when the map has finished its own change of mode. If the
  // controller disappears meanwhile, the wait ends instead of hanging.
  if (m_CityCtrl) {
    m_CityCtrl->ChangeMode(MapMode::TakeOff, false);
    co_await WithCancellation(token, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->CanChangeMode(); }));
  }
  const auto prefab =
      co_await WithCancellation(token, ResManager::Instance().Load<Prefab>(AddressableKeyEnum::City_UrbanMovement));
  // Thrown rather than returned, so that the caller goes to its plain cover and does not take the
  // show as played.
  if (!prefab) throw std::runtime_error("the take-off has no effect to play");
  show->effect = ResManager::InstantiateGameObject(prefab, &transform());
  const auto cues = std::make_shared<TakeOffCues>();
  const Ref<CitySceneController> self = this;
  // Started beside this coroutine and not awaited, because the silhouette has to begin while the
  // clip still runs.
  const Routine clip = show->clip = StartTask(
      token,
      EffectAsync(
          show->effect->GetComponentInChildren<Animator>(), HashOf(kTakeOffState), LayerOf(kTakeOffState), 0, -1, 1,
          [self, cues](float frame) {
            if (frame < 0 || !self) return;
            // The result is not needed: the flag itself is what the wait further down looks at.
            Reached(cues->windowMayClose, frame, self->m_InOutEffectWindowEndFrame);
            // The cue is marked first and the controller tested after, so without a controller the
            // cue is spent and not tried again on later frames.
            if (Reached(cues->partnerHidden, frame, self->m_InOutEffectPartnerHideFrame) && self->m_CityCtrl) {
              self->m_CityCtrl->HidePartner();
            }
            if (Reached(cues->house, frame, self->m_InOutEffectPopHouseFrame)) {
              PlaySe(AddressableKeyEnum::JV_SE_049, Port::SE1);
            }
            if (Reached(cues->tolby, frame, self->m_InOutEffectPopTolbyFrame)) {
              PlaySe(AddressableKeyEnum::JV_SE_107, Port::SE2);
            }
            if (Reached(cues->thumbsUp, frame, self->m_InOutEffectThumbsUpFrame)) {
              PlaySe(AddressableKeyEnum::JV_SE_112, Port::SE1);
            }
          },
          token));
  // The second condition matters when the clip stops early; waiting for the cue alone would then
  // never end. The next line tells the two cases apart.
  co_await WithCancellation(token, WaitUntil([cues, clip] { return cues->windowMayClose || !clip.IsRunning(); }));
  if (!cues->windowMayClose) throw std::runtime_error("the take-off's clip ended before its window");
  if (const Ref<CanvasGroup> window = CityJourney::AlphaGroupOf(m_InOutWindowMecanim)) window->SetAlpha(1);
  // This wait sets the length of the whole show: the method returns when the silhouette has played
  // through.
  co_await EffectAsync(
      m_InOutWindowMecanim, HashOf(kWindowState), LayerOf(kWindowState), 0, -1, 1,
      [self, cues](float frame) {
        if (self && Reached(cues->silhouetteClosed, frame, self->m_InOutEffectSilhouetteCloseFrame)) {
          PlaySe(AddressableKeyEnum::JV_SE_004, Port::SE2);
        }
      },
      token);
}

Task<> CitySceneController::OnLoadNextCity_Enter() {
  const auto [key, token] = GetCancellationToken();
  // The flight is set up while the screen is still covered, and only then does the cover lift and
  // the loading text appear.
  co_await CityJourney::BeginFlight(*this, token);
  co_await CityJourney::FadeInAndWait(token);
  CityJourney::ShowLoadingText(true);

  Data::User::Player& player = ThePlayer();
  // With no city after this one, the flight comes back to it.
  const int after = Data::User::CitySaves::NextCityAfter(player.mCurrentCityID);
  // NextCityAfter gives 0 when there is none, and the journey then loads the present city again.
  const int next = after != 0 ? after : player.mCurrentCityID;
  player.LastSelectStageOrderID = 1;
  const CityJourney::FlightProgress progress = CityJourney::FollowFlight(*this, true);
  // A city is always first seen by day.
  const CityJourney::MapLoad loaded =
      co_await CityJourney::LoadCityMapOrGoBack(*this, next, Zone::Day, false, progress.values, true, true, token);
  // The load has already ended in a return, so the rest of the flight is skipped and the city
  // takes over. The flag records that no new city was reached.
  if (loaded == CityJourney::MapLoad::WentBack) {
    m_JourneyWentBack = true;
    CancelAsync(key);
    co_return PassTo(StateMode::City);
  }

  if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::City, false);
  // Both must be true: the map ready to change mode, and the flight shown to its end. A fast load
  // therefore still waits for the flight, and a slow one holds it up. The pointer to the arrival
  // is copied into the test.
  co_await WithCancellation(token, WaitUntil([this, arrived = progress.arrived] {
                              return (!m_CityCtrl || m_CityCtrl->CanChangeMode()) && *arrived;
                            }));
  // The parameters must be set before the fade that uses them.
  GameStateManager::Instance().SetFadeParam(Color::Black(), GameStateManager::kFadeSeconds,
                                            GameStateManager::Mask::NONE, GameStateManager::FadeType::NORMAL,
                                            GameStateManager::TipsDisplay::PuzzleOther);
  co_await CityJourney::FadeOutAndWait(token);
  // Taken down only once the screen is covered. The cover stays for the next state, which lifts it
  // when the landing is ready.
  CityJourney::EndFlight(*this);
  CancelAsync(key);
  PassTo(StateMode::ZephlinIn);
}

// Tolby waves from the airship that has landed, and the map settles on the new city. `tolby` holds the character
// while it is on the screen.
Task<> CitySceneController::PlayLanding(std::shared_ptr<const Prefab> character,
                                        std::shared_ptr<Ref<SceneObject>> tolby, CancellationToken token) {
  // A missing character takes the same way as any other failure here: the caller catches it and
  // recovers behind a cover.
  if (!character) throw std::runtime_error("the landing has no character to play");
  *tolby = ResManager::InstantiateGameObject(character, &transform());
  // The map changes mode behind the cover, which lifts only when that is done.
  if (m_CityCtrl) {
    m_CityCtrl->ChangeMode(MapMode::LandingMiddle, false);
    co_await WithCancellation(token, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->CanChangeMode(); }));
  }
  co_await CityJourney::FadeInAndWait(token);
  const Ref<CitySceneController> self = this;
  co_await EffectAsync((*tolby)->GetComponentInChildren<Animator>(), HashOf(kLandingState), LayerOf(kLandingState),
                       m_InOutEffectTolbyStartFrame.x, m_InOutEffectTolbyStartFrame.y, 1,
                       [self](float frame) {
                         // This frame value comes before the clip's first update. The loading
                         // window goes at that moment, so the character takes over the screen
                         // without a gap between them.
                         if (frame != EFFECT_ANIM_FRAME_PRE_UPDATE || !self) return;
                         if (self->m_NextCityLoadWindowGO) self->m_NextCityLoadWindowGO->Destroy();
                         self->m_NextCityLoadWindowGO = nullptr;
                         PlaySe(AddressableKeyEnum::JV_SE_107, Port::SE2);
                       },
                       token);
  co_await WithCancellation(token, WaitSeconds(m_InOutEffectTolbyDelayTime));
  // Tested again, since the character may have been destroyed during the delay.
  if (*tolby) (*tolby)->Destroy();
  if (m_CityCtrl) {
    m_CityCtrl->ChangeMode(MapMode::LandingOut, false);
    co_await WithCancellation(token, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->CanChangeMode(); }));
  }
}

Task<> CitySceneController::OnZephlinIn_Enter() {
  Data::User::Player& player = ThePlayer();
  player.LastSelectStageOrderID = 1;
  player.SetCurrentStageOrderID(1);
  TheSave().SavePlayerData();

  auto [key, token] = GetCancellationToken();
  ResManager& res = ResManager::Instance();
  // The three loads start together and run beside the map's change of mode, so the wait below
  // lasts only as long as the slowest of them.
  const auto cityIn = res.Load<Prefab>(AddressableKeyEnum::EventCityInAnim);
  const auto character = res.Load<Prefab>(AddressableKeyEnum::EventCityInOutAnim_Tolby);
  const auto window = res.Load<Prefab>(AddressableKeyEnum::EventWindowCanvas);
  if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::LandingIn, false);
  // The window's own load need not be finished if an animated window is already there from the
  // flight. Ready does not mean success: a failed character shows itself when it is awaited inside
  // the try.
  co_await WithCancellation(token, WaitUntil([this, cityIn, character, window] {
                              return cityIn.Ready() && (window.Ready() || m_NextCityLoadWindowAnim) &&
                                     character.Ready() && (!m_CityCtrl || m_CityCtrl->CanChangeMode());
                            }));
  if (m_CityLayout) m_CityLayout->Hide();
  PutAwayStageButton();
  if (m_InOutWindowMecanim) {
    m_InOutWindowMecanim->SetSpeed(0);
    m_InOutWindowMecanim->Play(HashOf(kWindowState), LayerOf(kWindowState), 0);
    // The pose set at speed 0 needs a frame to take effect before the animator is paused. The
    // animator is tested again because it may be gone after that frame.
    co_await WithCancellation(token, NextFrame());
    if (m_InOutWindowMecanim) Extensions::Pause(m_InOutWindowMecanim);
  }

  // Shared with PlayLanding, so that a character left on the screen by a failed landing can still
  // be removed below.
  const auto tolby = std::make_shared<Ref<SceneObject>>();
  if (m_CanPlayLandingEffect) {
    bool failed = false;
    try {
      co_await PlayLanding(co_await character, tolby, token);
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning("The landing could not play: {}", error.what());
      failed = true;
    }
    // A destroyed scene has nothing to recover, and its members must no longer be used.
    if (failed && !IsDestroyed()) {
      const auto [recoveryKey, recovery] = GetCancellationToken();
      co_await CityJourney::FadeOutAndWait(recovery);
      // Done under the cover, together with removing the character and the window, so that the
      // player next sees the map already settled.
      if (m_CityCtrl) m_CityCtrl->SuspendLandingMode();
      if (*tolby) (*tolby)->Destroy();
      if (m_NextCityLoadWindowGO) m_NextCityLoadWindowGO->Destroy();
      co_await CityJourney::FadeInAndWait(recovery);
      // A landing that start-up chose is also what tells the game state that the scene is there.
      co_await WaitInitAsync(recovery);
      CancelAsync(recoveryKey);
    }
  } else {
    // The way for a journey whose take-off failed: no character and no sound, just the map put in
    // place and the cover lifted.
    const auto [quietKey, quiet] = GetCancellationToken();
    if (m_CityCtrl) m_CityCtrl->SuspendLandingMode();
    co_await CityJourney::FadeInAndWait(quiet);
    CancelAsync(quietKey);
  }

  const int city = player.mCurrentCityID;
  const Zone zone = player.mCurrentTimeZone;
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(city);
  // Set however the landing went, played, failed or skipped, so that the arrival counts as
  // watched.
  save->IsWatchLandingEffect = true;
  cities.SetCitySave(city, save);
  // The city that the journey left is marked flown in the same write: what says that the journey is done reaches the
  // disk only with the city that it brought the player to.
  if (const int left = Data::User::CitySaves::CityBefore(city); left != 0 && zone == Zone::Day) {
    if (const auto leftSave = cities.GetCitySaveDataIfExists(left); leftSave && leftSave->IsCleared(Zone::Day)) {
      leftSave->IsWatchTakeOffEffect = true;
    }
  }
  // A single write holds both flags. Splitting it could leave the old city marked flown while the
  // new one is not marked landed, if the game closed in between.
  TheSave().SaveCityData();

  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  const Data::User::StoryPosition opening{city, 1, zone, Define::Jorvel::Direction2::Prev};
  // The story is reserved once: a player who has already read it and lands here again gets no
  // second showing.
  if (!stories.IsAlreadyRead(opening)) {
    stories.ReserveStory(opening,
                         {.canStep = false, .canBeforeMove = false, .interrupt = true, .canResumeRetry = true});
  }

  co_await WaitInitAsync(token);
  // The journey's marks go back to their resting values only now, after the last wait, so the next
  // journey starts fresh and plays its landing again.
  m_CanPlayLandingEffect = true;
  m_JourneyWentBack = false;
  m_NextCityLoadWindowAnim = nullptr;
  m_NextCityLoadWindowGO = nullptr;
  m_CanWaitFadeInCityMode = true;
  EndState(key, StateMode::City);
}

}  // namespace jorvel
