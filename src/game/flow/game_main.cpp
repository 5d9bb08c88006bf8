#include "game/flow/game_main.h"

#include "engine/prefab/fields.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {

REGISTER_COMPONENT(GameMain);

void GameMain::LateAwake() { Statics().InitGameFinished = false; }

bool GameMain::PuzzleJorvelMode() const {
  return UserDataManager::Instance().IsInitilized &&
         Data::UserData::Instance().mPlayer->mCurrentCityID == StageIDHelper::kSpecialCityID;
}

}  // namespace jorvel
