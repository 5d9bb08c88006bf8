// What saving costs the frame, and what it leaves to the worker, for a player who has won every stage of three cities.
#include <unistd.h>

#include "game/core/values/stage_id_helper.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

using Data::User::ActiionLogSaves;

void PlayForLong(Data::UserData& save) {
  for (int city = 1; city <= 3; ++city) {
    for (int order = 1; order <= 60; ++order) {
      for (const auto timeZone : {Define::City::TimeZone::Day, Define::City::TimeZone::Night}) {
        save.mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(city, order), timeZone, 1000 * order, 3);
      }
    }
  }
  for (size_t i = 0; i < ActiionLogSaves::MAX_STACK_COUNT; ++i) {
    const auto entry =
        save.mActionLogSaves->mActionLogList.emplace_back(std::make_shared<ActiionLogSaves::ActiionLogSave>());
    entry->log = Value::Map();
    for (size_t member = 0; member < 30; ++member) entry->log.Set(fmt::format("member_{}", member), i * member);
  }
}

void MeasureSaving(BenchReport& report) {
  constexpr int kRounds = 50;
  const ScopedSettings settings;
  settings->dataDir = std::filesystem::temp_directory_path() / fmt::format("jorvel-bench-{}", getpid());
  {
    const Engine engine;
    Data::UserData& save = Data::UserData::Instance();
    save.Load(true);
    PlayForLong(save);
    save.SaveAll();
    report.Add("save_log_in_frame_ms", MedianMilliseconds(kRounds, [&] { save.SaveActionLogs(); }));
    report.Add("save_all_in_frame_ms", MedianMilliseconds(kRounds, [&] { save.SaveAll(); }));
    report.Add("save_all_to_disk_ms", MedianMilliseconds(kRounds, [&] { save.SaveAll(true); }));
  }
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kSaving("save", "writing the save", MeasureSaving);

}  // namespace
}  // namespace jorvel
