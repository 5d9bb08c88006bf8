// The base of the game's states. `GameStateManager` finds a state's class by its name, "GameState" and then the
// state's, so a new one needs only `REGISTER_COMPONENT`. Its scene is opened first, and must hold a "DefaultCanvas" and
// a camera.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/updates.h"
#include "game/core/time/status_manager.h"

namespace jorvel {

class GameState : public Component {
 public:
  bool IsReady() const { return loadFinished; }
  bool IsFinish() const { return unloadFinished; }
  bool IsLoadGameStateFinished() const { return loadFinished; }
  bool IsUnloadFinished() const { return unloadFinished; }
  std::string SceneName() const { return GameStateKey + "Scene"; }

  // Drops what was cached for this state's screen. An override calls this first. It is called twice when a reboot has
  // begun the unload early.
  virtual void Unload();
  // With `waitForConnections` the unload begins once no request to the server is open.
  void Unload(bool waitForConnections);

  std::string GameStateKey;
  // Empty until a change is asked for.
  std::string mNextGameStateKey;

 protected:
  void Start() override;
  // Runs a frame after the scene has opened. The screen stays covered until it calls `LoadGameStateFinished`.
  virtual Task<> LoadGameState() { co_return; }
  virtual Task<> UnloadGameState() { co_return; }
  void LoadGameStateFinished();
  static bool IsScreenRevealed();

 private:
  static void ReleaseSceneCaches();
  Task<> Load();
  Task<> RunUnload();

  bool loadFinished = false;
  bool unloadFinished = false;
  bool connectWait = false;
  Routine mLoading;
  Routine mUnloading;
};

// The statuses that most screens' states pass through, in this order.
enum class ScreenStatus { WaitForLoading, FadeInWait, Start, Play, Finish, Error };

// A state that is a shell around a scene: once loaded, its statuses follow one another up to `Last`, holding at
// FadeInWait until the fade has ended. At `Last` it has nothing more to do, and rests.
template <class StateEnum = ScreenStatus, StateEnum Last = StateEnum::Play>
class ScreenGameState : public GameState {
 public:
  using State = StateEnum;

 protected:
  void Update() override {
    if (!IsLoadGameStateFinished()) return;
    const State now = state.GetStatus();
    if (now < Last && (now != State::FadeInWait || IsScreenRevealed())) {
      state.Change(static_cast<State>(static_cast<int>(now) + 1));
    }
    state.Update();
    if (state.GetStatus() == Last && state.GetNextStatus() == Last && !state.IsChanged()) RestUpdates(*this);
  }

  StatusManager<State> state{State::WaitForLoading};
};

}  // namespace jorvel
