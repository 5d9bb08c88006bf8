// The fixture of tests of the game: an engine, a new player's loaded save, `GameMain` and `GameStateManager` as
// start-up leaves them in the city, and small master tables.
//
// The tables hold cities 1 to 4 of 60 stages each, by day and by night; the player may enter the first three. The other
// tables are left for the test that needs one to put into `Masters()`. `ResManager` loads the real baked content.
#pragma once

#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/master_tables.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "support/engine_test.h"

namespace jorvel {

class GameTest : public EngineTest {
 protected:
  static constexpr int kCities = 4;
  static constexpr int kStagesPerCity = 60;

  GameTest();

  static Data::UserData& save() { return Data::UserData::Instance(); }
  static Data::User::Player& player() { return *save().mPlayer; }
  static GameMain& game() { return GameMain::Instance(); }

  // Closes the game and starts it again on the same data folder, so that only what was saved remains.
  // `whileClosed` may tamper with the files; `clockBack` sets the computer's clock back by so many seconds meanwhile.
  void RestartGame(const std::function<void()>& whileClosed = {}, double clockBack = 0);

 private:
  static EngineOptions GameOptions();
  void StartGame();
};

}  // namespace jorvel
