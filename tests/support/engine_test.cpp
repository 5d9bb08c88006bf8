#include "support/engine_test.h"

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

bool EngineTest::StepUntil(const std::function<bool()>& condition, double seconds) {
  for (const double end = Time::realTime() + seconds; !condition(); StepFrames()) {
    if (Time::realTime() >= end) return false;
  }
  return true;
}

void EngineTest::RestartEngine() {
  EngineOptions options = mEngine->options();
  options.wallClock = Time::wallClock();
  mEngine.emplace(std::move(options));
}

}  // namespace jorvel
