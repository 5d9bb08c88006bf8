#include "game/flow/states/screen_states.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/core/define/flags.h"
#include "game/core/not_built_yet.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

Task<> GoStraightToTheNextStage() {
  NotBuiltYet("the city, in which the player chooses a stage");
  GameStateManager& states = GameStateManager::Instance();
  states.FadeSkip = true;
  co_await WaitWhile([&states] { return states.IsBusy(); });
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const Completion<std::shared_ptr<StageDatas>> loaded;
  StageDatas::Load(player.mCurrentCityID, loaded, [loaded] { loaded(nullptr); });
  const std::shared_ptr<StageDatas> table = co_await loaded;
  const int next = player.GetLatestNextChallengeStageID(Define::City::TimeZone::Day);
  if (table && table->GetStage(next)) {
    player.SetCurrentStageID(next);
  } else if (player.SetNextStage()) {
    player.SetCurrentStageOrderID(1);
  }
  GameMain::Statics().mPuzzleStage = nullptr;
  states.FadeSkip = true;
  states.SetNextGameState(GameStateManager::GameStateType::Puzzle);
}

}  // namespace

REGISTER_COMPONENT(GameStateCity);
REGISTER_COMPONENT(GameStatePuzzle);
REGISTER_COMPONENT(GameStateCollection);
REGISTER_COMPONENT(GameStateDebug);

Task<> GameStateCity::LoadGameState() {
  NotBuiltYet("CitySceneController, to keep as SceneCtrl and to wait for until it IsInit");
  LoadGameStateFinished();
  ActionLogManager::Instance().SetPlaySessionsTimeMap(false);
  StartRoutine(GoStraightToTheNextStage());
  co_return;
}

void GameStateCity::Unload() {
  GameState::Unload();
  ReleaseSceneCaches();
  ActionLogManager::Instance().SetPlaySessionsTimeMap(true);
}

Task<> GameStatePuzzle::LoadGameState() {
  if (const Ref<SceneObject> object = SceneObject::Find("PuzzleGame")) mPG = object->GetComponent<PuzzleGame>();
  if (mPG) mPG->mLoadingOk = true;
  co_await WaitWhile([this] { return mPG && mPG->IsLoading(); });
  LoadGameStateFinished();
  ActionLogManager::Instance().SetPlaySessionsTimePuzzle(false);
}

void GameStatePuzzle::Unload() {
  GameState::Unload();
  if (mPG) mPG->Unload();
  Time::SetTimeScale(1);
  ReleaseSceneCaches();
  Data::UserData::Instance().mPlayer->OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);
  ActionLogManager::Instance().SetPlaySessionsTimePuzzle(true);
}

Task<> GameStateCollection::LoadGameState() {
  co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::MyRoomAtlas);
  LoadGameStateFinished();
}

void GameStateCollection::Unload() {
  GameState::Unload();
  ReleaseSceneCaches();
}

Task<> GameStateDebug::LoadGameState() {
  LoadGameStateFinished();
  co_return;
}

void GameStateDebug::Unload() {
  GameState::Unload();
  ReleaseSceneCaches();
}

}  // namespace jorvel
