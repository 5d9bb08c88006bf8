#include "app/main_loop.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "engine/render/window.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

constexpr float kMinimisedPollSeconds = 0.5f;

// Unlike the steady clock, this one runs on while the system sleeps.
double SecondsSinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int StepPacer::StepsDue(double now) {
  // On a 60 Hz display, a frame that comes a hair early would otherwise get no step and the next one two.
  constexpr double kEarlyAllowance = Engine::kFixedStep / 4;
  int steps = 0;
  for (; mNextStep <= now + kEarlyAllowance && steps < kMaxStepsAtOnce; ++steps) mNextStep += Engine::kFixedStep;
  if (mNextStep <= now) mNextStep = now + Engine::kFixedStep;
  return steps;
}

double SystemWallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void RunMainLoop(Engine& engine, Window& window) {
  const auto now = [start = SecondsSinceBoot() - Time::realTime()] { return SecondsSinceBoot() - start; };
  StepPacer pacer;
  bool shownFirst = false;
  while (!window.closeRequested() && !engine.quitRequested()) {
    window.PumpEvents();
    engine.SetPaused(window.isMinimised(), now());
    if (engine.paused()) {
      window.WaitForEvents(kMinimisedPollSeconds);
      continue;
    }
    const int steps = pacer.StepsDue(now());
    if (steps == 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.SecondsToNextStep(now())));
      continue;
    }
    Time::SetWallClock(SystemWallClock() - (now() - Time::realTime()));
    for (int i = 0; i < steps; ++i) engine.Step(Engine::kFixedStep, now());
    window.Present();
    // Behind the first picture, not in front of it.
    if (!std::exchange(shownFirst, true)) window.WarmUp();
  }
}

}  // namespace jorvel
