// The Friend game state: the shell around the friends screen. It waits for the screen's controller to be ready, then
// holds still until the fade has ended. Leaving drops the screen's caches, as the base does for every screen.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class FriendSceneController;

class GameStateFriend : public ScreenGameState<> {
 public:
  bool IsBusy() const { return state.GetStatus() != State::Play; }

  // The scene's controller, found once the scene has opened.
  Ref<FriendSceneController> SceneCtrl;

 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
