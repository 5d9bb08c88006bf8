// The frame loop. One `Engine` exists at a time; `Step` runs one frame, phase by phase. Input, clocks, random numbers
// and network completions enter only through it, so the same seed and input give the same run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/math.h"

namespace jorvel {

// The parts of a frame, in order. In each, the systems run first and then the tasks that wait for it.
enum class Phase {
  Completions,  // requests and worker jobs report back
  Input,
  Events,     // pointer events reach the UI
  PreUpdate,  // new components start
  Update,
  Tweens,
  Animation,
  Physics,
  LateUpdate,
  PostLateUpdate,
  Layout,
  Render,
  EndOfFrame,  // after it, destroyed objects are freed
};
inline constexpr int kPhaseCount = static_cast<int>(Phase::EndOfFrame) + 1;

// A service or a piece of state that lives as long as the engine. `Engine::Get` makes it on first use.
class System {
 public:
  System() = default;
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  virtual void Run(Phase) {}
};

struct EngineOptions {
  uint32_t seed = 1;
  // A frame waits for the requests and worker jobs that are open, and completes them in the order they began.
  bool deterministic = false;
  // The screen as the game sees it, whatever the size of the window.
  Vector2Int screenSize{691, 1383};
  // Unix seconds at real time 0.
  double wallClock = 0;
  // Empty keeps the preferences in memory only.
  std::filesystem::path preferencesFile;
};

class Engine {
 public:
  static constexpr float kFixedStep = 1.0f / 60;

  explicit Engine(EngineOptions options = {});
  // Destroys every object, with its destruction step, and then the systems, the newest first.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static bool Exists() { return sCurrent != nullptr; }
  // Throws when there is none.
  static Engine& Current();

  template <std::derived_from<System> T>
  static T& Get() {
    // Not make_unique: its machinery, instantiated for each T in each file, cost some 45 ms of compiling per T.
    if (!sSystem<T>) Current().AddSystem(std::unique_ptr<System>(new T()), sSystem<T>);
    return static_cast<T&>(*sSystem<T>);
  }

  // Null when nothing has asked for the system yet, or it is gone. For use in destructors.
  template <std::derived_from<System> T>
  static T* Find() {
    return static_cast<T*>(sSystem<T>);
  }

  // `realTime` is in seconds since the start, from a clock that runs on through pauses and system sleep.
  void Step(float deltaTime, double realTime);

  // Tells every active component that the application was minimised or restored.
  // `realTime` lets them see how long it was away.
  void SetPaused(bool paused, std::optional<double> realTime = {});
  bool paused() const { return mPaused; }

  // Asks whoever runs the loop to stop; that one then calls NotifyQuit.
  void RequestQuit() { mQuitRequested = true; }
  bool quitRequested() const { return mQuitRequested; }
  // Tells every active component that the application ends, and flushes the preferences.
  void NotifyQuit();

  const EngineOptions& options() const { return mOptions; }
  bool deterministic() const { return mOptions.deterministic; }
  // True from the start of the destructor.
  bool shuttingDown() const { return mShuttingDown; }

 private:
  struct SystemEntry {
    std::unique_ptr<System> system;
    System** slot;
  };

  void AddSystem(std::unique_ptr<System> system, System*& slot);
  void RunPhase(Phase phase);

  static inline Engine* sCurrent = nullptr;
  template <class T>
  static inline System* sSystem = nullptr;

  EngineOptions mOptions;
  std::vector<SystemEntry> mSystems;
  bool mPaused = false;
  bool mQuitRequested = false;
  bool mShuttingDown = false;
};

// The screen in the game's own units; (0, 0) is its lower left corner.
namespace Screen {
inline Vector2Int size() { return Engine::Current().options().screenSize; }
inline int width() { return size().x; }
inline int height() { return size().y; }
inline Rect rect() { return Rect::FromCorners({0, 0}, size()); }
}  // namespace Screen

}  // namespace jorvel
