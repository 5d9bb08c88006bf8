// The fixture of tests of the game's flow: the whole application with its built-in server, launched as often as a test
// likes on one data folder.
#pragma once

#include <sstream>

#include "app/application.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "tools/drive/driver.h"

namespace jorvel {

class LaunchTest : public testing::Test {
 protected:
  using StateType = GameStateManager::GameStateType;

  // Closes the game if it is running, runs `whileClosed`, and opens it. No frame has run yet.
  void Launch(const std::function<void()>& whileClosed = {});
  // Runs until start-up has made a state, and names it.
  StateType FirstState();
  // Launches into a state that shows nothing and asks for nothing.
  void LaunchIdle();
  // Launches idle, and does what the title does for a new player, all but the download.
  void Register();
  void DownloadEverythingNeeded();

  // Lines of a driver's script. These two throw when they fail.
  void Play(const std::string& script);
  void Until(const std::function<bool()>& condition) { mDriver.Until(condition, "the condition"); }
  template <class Wait>
  auto Finish(Wait wait) {
    Until([&] { return wait.Ready(); });
    return wait.Result();
  }

  static GameStateManager& states() { return GameStateManager::Instance(); }
  static Data::User::Player& player() { return *Data::UserData::Instance().mPlayer; }

 private:
  std::ostringstream mAnswers;
  Driver mDriver{mAnswers};
  std::optional<Application> mApplication;
};

}  // namespace jorvel
