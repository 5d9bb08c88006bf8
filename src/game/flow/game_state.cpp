/*
 * Carries one state from opening its scene to leaving it, by two routines and two flags. Start
 * launches the load, and `loadFinished` is set when a derived class calls `LoadGameStateFinished`;
 * `GameStateManager` polls it before it uncovers the screen. Unload stops the load and runs the
 * second routine, whose last act sets `unloadFinished`, and the manager waits for that before it
 * removes the scene.
 */
#include "game/flow/game_state.h"

#include "engine/prefab/scene_file.h"
#include "engine/scene/scene.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/net/api_request.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

void GameState::Start() { mLoading = StartRoutine(Load()); }

Task<> GameState::Load() {
  if (!Scene::Find(SceneName())) {
    if (const auto file = AddressablePseudo::Instance().Find<SceneFile>(SceneName())) {
      file->Open();
    } else {
      Log::Error("The content has no scene {} for the state {}", SceneName(), GameStateKey);
    }
  }
  // The scene's components start meanwhile.
  co_await NextFrame();
  co_await LoadGameState();
  // The state may already count as ready here; only the popup layer's move waits for the error
  // popup to close.
  co_await WaitWhile([] { return PopupManager::Instance().IsDisplayConnectionErrorPopup(); });
  PopupManager::Instance().ChangeCanvas(kStateCanvas);
}

void GameState::LoadGameStateFinished() {
  loadFinished = true;
  unloadFinished = false;
}

// A second call starts no second routine, whether the first is still running or done, but it drops
// the caches again.
void GameState::Unload() {
  if (!unloadFinished && !mUnloading.IsRunning()) {
    // A load that went on would take the popup layer back into a scene that is about to go.
    mLoading.Stop();
    mUnloading = StartRoutine(RunUnload());
  }
  ReleaseSceneCaches();
}

void GameState::Unload(bool waitForConnections) {
  connectWait = waitForConnections;
  Unload();
}

Task<> GameState::RunUnload() {
  ScheduleManager::Instance().ClearActions();
  if (connectWait) co_await WaitUntil([] { return ApiRequest::ConnectionCount() == 0; });
  PopupManager::Instance().ChangeCanvas(kFrontCanvas);
  // An override must come to an end, or the manager stays in UnLoadSceneData.
  co_await UnloadGameState();
  unloadFinished = true;
}

void GameState::ReleaseSceneCaches() {
  PartnerBase::ClearAnimationClipEventSetHS();
  LocalizeManager::ClearSpriteCache();
  ItemHelper::ClearSpriteCache();
  ResManager::Instance().RemoveAddressableCachesLessThan(CachePriority::Scene);
}

bool GameState::IsScreenRevealed() { return GameStateManager::Instance().IsScreenRevealed(); }

}  // namespace jorvel
