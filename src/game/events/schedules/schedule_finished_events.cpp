// The pass that settles the saves of events that have ended.
#include <algorithm>

#include "game/core/time/date_time_util.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedule_kinds.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/events/schedules/schedule_manifests.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/save/events/event_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Define::Schedule::EVENTTYPE;

// Empty when the manifest names none, or cannot be read.
std::string DataAddressOf(const Jorvel_App_API::Schedule& schedule) {
  try {
    const auto manifest = ReadManifest<AssetEventManifest>(schedule);
    return manifest ? manifest->address : "";
  } catch (const ValueError& error) {
    Log::Warning("The end of schedule {} is skipped: {}", schedule.ScheduleID, error.what());
    return "";
  }
}

// A kind that this game does not know has nothing to pay at its end, and no data of its own to load.
bool IsKnownKind(const Jorvel_App_API::Schedule& schedule) {
  return std::ranges::find(Define::Schedule::EventTypeTbl, schedule.ScheduleType) !=
         std::ranges::end(Define::Schedule::EventTypeTbl);
}

}  // namespace

void ScheduleManager::StartCheckFinishedEvents(FinishedEventCallback process, Callback<bool> finished) {
  StartRoutine(ProcessFinishedEvents(std::move(process), std::move(finished)));
}

Task<> ScheduleManager::ProcessFinishedEvents(FinishedEventCallback process, Callback<bool> finished) {
  // An event that was settled before its missions had loaded would pay nothing.
  co_await WaitUntil([this] { return mLoadingCount == 0; });

  struct Walk {
    std::vector<std::string> settled;
    int loading = 0;
  };
  const auto walk = std::make_shared<Walk>();
  const int64_t now = DateTimeUtil::NowSeconds();
  const auto saves = Data::UserData::Instance().mEventSaves->mSaves;
  for (const auto& [id, save] : saves) {
    const SchedulePtr schedule = GetSchedule(id);
    if (!schedule || now < schedule->InvalidAt) continue;
    const auto settle = [=](std::shared_ptr<PresentCarnivalData> carnival) {
      // With its listener gone nobody would grant the rewards, so the save stays for the next pass.
      if (!process) return;
      process(*schedule, save, std::move(carnival));
      walk->settled.push_back(schedule->ScheduleID);
    };

    const EVENTTYPE type = ScheduleHelper::GetEventTypeFromScheduleType(schedule->ScheduleType);
    if (type == EVENTTYPE::BOOSTRUSH) {
      if (!IsKnownKind(*schedule)) {
        Log::Warning(
            "Event {} is of a kind unknown here ({}): its end is settled as a boost rush's, with nothing loaded",
            schedule->ScheduleID, schedule->ScheduleType);
      }
      settle(nullptr);
    } else if (const std::string address = DataAddressOf(*schedule); address.empty()) {
      continue;
    } else if (type == EVENTTYPE::EVENTMISSION) {
      settle(nullptr);
    } else {
      ++walk->loading;
      LoadMasterTable<PresentCarnivalData>(address, Bind(this, [=](std::shared_ptr<PresentCarnivalData> carnival) {
                                             --walk->loading;
                                             if (carnival) settle(std::move(carnival));
                                           }));
    }
  }

  co_await WaitUntil([walk] { return walk->loading == 0; });
  for (const std::string& id : walk->settled) Data::UserData::Instance().mEventSaves->MarkSettled(id);
  finished(!walk->settled.empty());
}

}  // namespace jorvel
