// The states that are shells around a scene. Each waits for the controller of its scene, and holds still until the fade
// has ended.
#pragma once

#include "game/flow/game_state.h"

namespace jorvel {

class CitySceneController;
class PuzzleGame;

class GameStateCity : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

  // The city begins its own work only once this is false.
  bool IsBusy() const { return state.GetStatus() != State::Play; }
  void Unload() override;

  // The scene's controller, found once the scene has opened.
  Ref<CitySceneController> SceneCtrl;

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

class GameStatePuzzle : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, StartPuzzle, PlayPuzzle, Finish, Error };

  void Unload() override;

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::PlayPuzzle, state); }

  Ref<PuzzleGame> mPG;
  StatusManager<State> state{State::WaitForLoading};
};

class GameStateCollection : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

// The player's belongings; its scene's screen does the rest.
class GameStateItem : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

// The bare form: it shows its scene, and no more.
class GameStateDebug : public GameState {
 public:
  enum class State { WaitForLoading, FadeInWait, Play, Finish, Error };

 private:
  Task<> LoadGameState() override;
  void Update() override { StepTowards(State::Play, state); }

  StatusManager<State> state{State::WaitForLoading};
};

}  // namespace jorvel
