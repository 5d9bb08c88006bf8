// The states that are shells around a scene. Each waits for the controller of its scene, and holds still until the fade
// has ended.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class CitySceneController;
class PuzzleGame;

class GameStateCity : public ScreenGameState<> {
 public:
  // The city begins its own work only once this is false.
  bool IsBusy() const { return state.GetStatus() != State::Play; }
  void Unload() override;

  // The scene's controller, found once the scene has opened.
  Ref<CitySceneController> SceneCtrl;

 private:
  Task<> LoadGameState() override;
};

enum class PuzzleScreenStatus { WaitForLoading, FadeInWait, StartPuzzle, PlayPuzzle, Finish, Error };

class GameStatePuzzle : public ScreenGameState<PuzzleScreenStatus, PuzzleScreenStatus::PlayPuzzle> {
 public:
  void Unload() override;

 private:
  Task<> LoadGameState() override;

  Ref<PuzzleGame> mPG;
};

class GameStateCollection : public ScreenGameState<> {
 private:
  Task<> LoadGameState() override;
};

// The player's belongings; its scene's screen does the rest.
class GameStateItem : public ScreenGameState<> {
 private:
  Task<> LoadGameState() override;
};

enum class DebugScreenStatus { WaitForLoading, FadeInWait, Play, Finish, Error };

// The bare form: it shows its scene, and no more.
class GameStateDebug : public ScreenGameState<DebugScreenStatus> {
 private:
  Task<> LoadGameState() override;
};

}  // namespace jorvel
