/*
 * Times an engine step together with the twenty records logged just before it, after two hundred
 * others have been sent.
 */
#include "game/actionlog/action_log_manager.h"
#include "game/save/user_data.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

constexpr int kCertainRecords = 200;
constexpr int kRecordsInAFrame = 20;

void MeasureFrames(BenchReport& report) {
  Engine engine;
  Data::UserData::Instance().Load(true);
  for (int step = 0; step < kCertainRecords; ++step) ActionLogManager::Send_step_new({.step = step}, false);
  // With 100 rounds, 1 + 100 / 10 = 11 warm-up rounds run first, so the job runs 111 times.
  report.Add("action_log_ms", MedianMilliseconds(100, [&] {
               for (int i = 0; i < kRecordsInAFrame; ++i) ActionLogManager::Send_clear_todo({.todo_id = i}, false);
               engine.Step(Engine::kFixedStep, Time::time());
             }));
}

void MeasureActionLog(BenchReport& report) {
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder("actionlog");
  // The engine is a local of this call, so it is destroyed before the folder is deleted below.
  MeasureFrames(report);
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kActionLog("actionlog", "a frame that logs 20 records and saves a queue of 260", MeasureActionLog);

}  // namespace
}  // namespace jorvel
