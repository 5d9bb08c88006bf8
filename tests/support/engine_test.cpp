/*
 * Moves the engine by hand, telling it with each step both how long the frame is and what the real
 * time has become. Ordinary frames advance the two together; skipping and resting let the real
 * time run ahead of the frames.
 */
#include "support/engine_test.h"

#include <cmath>

#include "app/main_loop.h"
#include "engine/scene/agenda.h"
#include "engine/scene/time.h"

namespace jorvel {

EngineTest::EngineTest(EngineOptions options) : mEngine(std::in_place, std::move(options)) {}

void EngineTest::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) mEngine->Step(Engine::kFixedStep, Time::realTime() + Engine::kFixedStep);
}

void EngineTest::StepSeconds(double seconds) {
  StepFrames(static_cast<int>(std::lround(seconds / Engine::kFixedStep)));
}

void EngineTest::SkipSeconds(double seconds) {
  mEngine->Step(Engine::kFixedStep, Time::realTime() + Engine::kFixedStep + seconds);
}

int EngineTest::RestSeconds(double seconds, const std::function<void()>& shown) {
  constexpr double kStep = Engine::kFixedStep;
  const int64_t end = Time::frameCount() + std::lround(seconds / kStep);
  int shows = 0;
  while (Time::frameCount() < end) {
    StepFrames();
    ++shows;
    if (shown) shown();
    const double due = Agenda::Get().SecondsToWork();
    if (due < 2 * kStep) continue;
    // Taking off 1e-6 keeps rounding errors from adding a frame: 6.0000001 steps sleep 6 frames,
    // not 7. The sleep also stops at `end`.
    const auto asleep = std::min(static_cast<int64_t>(std::ceil(std::min(due, kLongestRestSeconds) / kStep - 1e-6)),
                                 end - Time::frameCount());
    const double woke = Time::realTime() + static_cast<double>(asleep) * kStep;
    // The frames slept through all get the time of waking, and are not counted as shown.
    for (int64_t i = 0; i < asleep; ++i) mEngine->Step(kStep, woke);
  }
  return shows;
}

bool EngineTest::StepUntil(const std::function<bool()>& condition, double seconds) {
  for (const double end = Time::realTime() + seconds; !condition(); StepFrames()) {
    if (Time::realTime() >= end) return false;
  }
  return true;
}

void EngineTest::RestartEngine(const std::function<void()>& whileClosed, double clockBack) {
  EngineOptions options = mEngine->options();
  // Has to be read while the old engine still runs; the copied options hold the time at which that
  // one started.
  options.wallClock = Time::wallClock() - clockBack;
  mEngine.reset();
  if (whileClosed) whileClosed();
  mEngine.emplace(std::move(options));
}

}  // namespace jorvel
