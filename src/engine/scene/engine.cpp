#include "engine/scene/engine.h"

#include "engine/async/callback.h"
#include "engine/async/scheduler.h"
#include "engine/scene/agenda.h"
#include "engine/scene/preferences.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace jorvel {

Engine::Engine(EngineOptions options) : mOptions(std::move(options)) {
  if (sCurrent) throw std::logic_error("Only one engine can exist at a time");
  sCurrent = this;
  // Made first so that they go last: any other system may use them while it is destroyed. That holds for the
  // preferences too, which a system ending may still write to (a writer of files marking what it wrote), whichever
  // part of the game asked for them first.
  Get<Time>();
  Get<Preferences>();
  Agenda& agenda = Get<Agenda>();
  Scheduler& scheduler = Get<Scheduler>();
  agenda.Add(
      "waits", [&scheduler] { return scheduler.SecondsToWork(); },
      [&scheduler](std::vector<std::string>& work) { scheduler.ListWork(work); });
  World& world = Get<World>();
  agenda.Add(
      "components", [&world] { return world.SecondsToWork(); },
      [&world](std::vector<std::string>& work) { world.ListWork(work); });
}

Engine::~Engine() {
  mShuttingDown = true;
  Get<World>().DestroyEverything();
  Get<Scheduler>().StopEverything();
  while (!mSystems.empty()) {
    const SystemEntry entry = std::move(mSystems.back());
    mSystems.pop_back();
    *entry.slot = nullptr;
  }
  sCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!sCurrent) throw std::logic_error("No engine is running");
  return *sCurrent;
}

void Engine::AddSystem(std::unique_ptr<System> system, System*& slot) {
  slot = system.get();
  mSystems.push_back({std::move(system), &slot});
}

void Engine::Step(float deltaTime, double realTime) {
  Get<Time>().Advance(deltaTime, realTime);
  for (int phase = 0; phase < kPhaseCount; ++phase) RunPhase(static_cast<Phase>(phase));
  Get<World>().FinishDestruction();
}

void Engine::RunPhase(Phase phase) {
  // By index, because a system may make another.
  for (size_t i = 0; i < mSystems.size(); ++i) {
    Guarded(nullptr, [&] { mSystems[i].system->Run(phase); });
  }
  Get<Scheduler>().ResumeWaiters(phase);
}

void Engine::SetPaused(bool paused, std::optional<double> realTime) {
  if (std::exchange(mPaused, paused) == paused) return;
  if (realTime) Get<Time>().mRealTime = *realTime;
  Get<World>().NotifyPause(paused);
}

void Engine::NotifyQuit() {
  Get<World>().NotifyQuit();
  if (Find<Preferences>()) Preferences::Flush();
}

}  // namespace jorvel
