/*
 * Passes the player from the title into the game, or tears the running game down and opens the
 * main scene afresh. `ReturnToTitle` leaves a mode in `AddresWrite()` and requests this state;
 * `LoadGameState` takes the mode out and starts `Run`, which acts on it. A restart goes in a fixed
 * order: managers first, then any downloads to be deleted, then the save objects, and last the
 * scenes.
 */
#include "game/flow/states/game_state_transition.h"

#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/scenes.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/menus/menu_clear_cache_popup.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using GameStateType = GameStateManager::GameStateType;

constexpr float kSecondsAfterDeletion = 1;

Task<> GoFromTitle(GameStateType destination) {
  if (!ResManager::Instance().IsReady()) co_await ResManager::Instance().Initialize();
  // By then the manager has used up the skip of this state's fade-in.
  co_await WaitWhile([] { return GameStateManager::Instance().IsBusy(); });
  GameStateManager::Instance().FadeSkip = true;
  GameStateManager::Instance().SetNextGameState(destination);
}

void ReleaseManagers() {
  // The time scale outlives the scenes, so a paused or slowed game would otherwise carry it into
  // the restart.
  Time::SetTimeScale(1);
  ApiRequest::RemoveAllConnection();
  MissionManager::DeleteInstance();
  SoundManager::DeleteInstance();
  // The popups are removed through their manager, so this has to come before the manager is
  // deleted.
  PopupManager::Instance().DeleteAll();
  PopupManager::DeleteInstance();
  ResManager::Instance().UnloadAndReleseAll();
  ResManager::DeleteInstance();
}

// What resists deletion stays.
void DeleteDownloads() {
  LocalizeManager::ClearWordingDict();
  LocalizeManager::SetDownlodedFlag(false);
  AddressablePseudo& assets = AddressablePseudo::Instance();
  // The loaded assets are let go before their files are deleted below.
  assets.ReleaseAll();
  assets.ClearDownloadSize();
  MenuClearCachePopup::DeleteDLFile(std::filesystem::path(QTXNative::getDataPath()) / "aa");
  // Follows the deletion, so that it sees the folder as the deletion left it.
  assets.SetupLocalHashifNeeds();
  Data::UserData::Instance().SaveOptions();
}

Task<> ReloadMainScene() {
  Scene::UnloadAll();
  // Gives the unloading a frame to take effect before the leftover instances are deleted and the
  // new scene opens.
  co_await NextFrame(Phase::Completions);
  // Whatever asked for one of these between the two scenes got a bare one, which would oust the scene's own.
  GameMain::DeleteInstance();
  GameStateManager::DeleteInstance();
  PopupManager::DeleteInstance();
  LoadSceneFile(kMainScene)->Open();
}

void Restart() {
  Data::UserData::DeleteInstance();
  UserDataManager::DeleteInstance();
  // Detached from this state, whose own scene may be among those that the reload unloads.
  Detach(ReloadMainScene());
}

}  // namespace

REGISTER_COMPONENT(GameStateTransition);

void GameStateTransition::ReturnToTitle(State mode) {
  // The mode must be in place before the state change, since `LoadGameState` picks it up from
  // there.
  AddresWrite() = mode;
  GameStateManager::Instance().SetFadeParam(Color::Black());
  GameStateManager::Instance().SetNextGameState(GameStateType::Transition);
}

Task<> GameStateTransition::LoadGameState() {
  GameStateManager::Instance().FadeSkip = true;
  LoadGameStateFinished();
  // Takes the mode and puts the default back, so a mode serves once: a later entry that sets none
  // returns to the title without deleting downloads.
  StartRoutine(Run(std::exchange(AddresWrite(), State::ReturnTitleFromAnywhere)));
  co_return;
}

Task<> GameStateTransition::Run(State mode) {
  co_await NextFrame();
  switch (mode) {
    case State::GoCityFromTitle: co_return co_await GoFromTitle(GameStateType::City);
    case State::GoPuzzleFromTitle: co_return co_await GoFromTitle(GameStateType::Puzzle);
    case State::ReturnTitleFromAnywhere:
      ReleaseManagers();
      co_await NextFrame();
      co_return Restart();
    case State::ReturnTitleFromAnywhereDeleteDLFiles:
      ReleaseManagers();
      // Comes after `ReleaseManagers`, so the resource manager has already unloaded its assets
      // when the files go.
      DeleteDownloads();
      co_await WaitSeconds(kSecondsAfterDeletion);
      co_return Restart();
    // Nothing is done here; the state simply stays until something else changes the scene.
    case State::WaitForSceneChange: co_return;
  }
}

}  // namespace jorvel
