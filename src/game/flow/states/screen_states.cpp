/*
 * Each state decides when its scene may be uncovered, by calling LoadGameStateFinished once its
 * controller or atlas is ready, or at once where it waits for nothing. City and puzzle also report
 * to the action log, with false after loading and true on Unload.
 */
#include "game/flow/states/screen_states.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {
REGISTER_COMPONENT(GameStateCity);
REGISTER_COMPONENT(GameStatePuzzle);
REGISTER_COMPONENT(GameStateCollection);
REGISTER_COMPONENT(GameStateItem);
REGISTER_COMPONENT(GameStateDebug);

Task<> GameStateCity::LoadGameState() {
  SceneCtrl = SceneObject::FindOfType<CitySceneController>();
  // The scene says when its map, overlay and bars are there; the screen stays covered until then.
  co_await WaitUntil([this] { return !SceneCtrl || SceneCtrl->IsInit(); });
  // A missing controller ends the wait as well, so the state still finishes loading and the screen
  // does not stay covered.
  if (!SceneCtrl) Log::Error("The city scene has no controller");
  LoadGameStateFinished();
  ActionLogManager::Instance().SetPlaySessionsTimeMap(false);
}

void GameStateCity::Unload() {
  GameState::Unload();
  ActionLogManager::Instance().SetPlaySessionsTimeMap(true);
}

Task<> GameStatePuzzle::LoadGameState() {
  if (const Ref<SceneObject> object = SceneObject::Find("PuzzleGame")) mPG = object->GetComponent<PuzzleGame>();
  if (mPG) mPG->mLoadingOk = true;
  // Without a PuzzleGame this wait ends at once, and Unload checks for null again.
  co_await WaitWhile([this] { return mPG && mPG->IsLoading(); });
  LoadGameStateFinished();
  ActionLogManager::Instance().SetPlaySessionsTimePuzzle(false);
}

void GameStatePuzzle::Unload() {
  GameState::Unload();
  if (mPG) mPG->Unload();
  // The time scale is global, and would otherwise carry over into the next state.
  Time::SetTimeScale(1);
  // Set however the puzzle ended. The title reads it to skip the opening story and to choose the
  // city over the puzzle.
  Data::UserData::Instance().mPlayer->OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);
  ActionLogManager::Instance().SetPlaySessionsTimePuzzle(true);
}

Task<> GameStateCollection::LoadGameState() {
  co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::MyRoomAtlas);
  LoadGameStateFinished();
}

Task<> GameStateItem::LoadGameState() {
  LoadGameStateFinished();
  co_return;
}

Task<> GameStateDebug::LoadGameState() {
  LoadGameStateFinished();
  co_return;
}

}  // namespace jorvel
