/*
 * Times an engine step while 2,000 objects move to and fro without end, each towards a height of
 * its own from 0 to 1999, and reports the median as "tweens_ms".
 */
#include "engine/scene/scene_object.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

constexpr int kTweens = 2000;

void MeasureTweens(BenchReport& report) {
  Engine engine;
  for (int i = 0; i < kTweens; ++i) {
    SceneObject::Create("Mover")->transform().TweenLocalMove({100, i, 0}, 1).Loops(Tween::kForever, LoopType::Yoyo);
  }
  report.Add("tweens_ms", MedianMilliseconds(600, [&] { engine.Step(Engine::kFixedStep, Time::time()); }));
}

const Benchmark kTweensBenchmark("tweens", "a frame of 2,000 looping position tweens, with nothing drawn",
                                 MeasureTweens);

}  // namespace
}  // namespace jorvel
