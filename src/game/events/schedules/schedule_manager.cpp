/*
 * Fetches the server's schedules, holds the one response with an index by id, and watches which
 * schedules are in force. A routine begun at the start compares the periods with the clock,
 * signals a change, and then sleeps until the manager's state changes or a period begins or ends.
 * Refreshing runs a fetch and then the dispatch pass, which fills the current schedules that the
 * save getters here rely on.
 */
#include "game/events/schedules/schedule_manager.h"

#include <tuple>

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/agenda.h"
#include "game/core/containers/collection_extensions.h"
#include "game/core/time/clock_second.h"
#include "game/core/time/date_time_util.h"
#include "game/events/notices/notice_board.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/save/events/event_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

template <class Save>
std::shared_ptr<Save> SaveOf(const ScheduleManager::SchedulePtr& schedule) {
  // Null when no such event is current; otherwise the save is looked up by the schedule's id.
  return schedule ? Data::UserData::Instance().mEventSaves->GetSave<Save>(schedule->ScheduleID) : nullptr;
}

}  // namespace

REGISTER_COMPONENT(ScheduleManager);

void ScheduleManager::Start() {
  StartRoutine(CheckActiveSchedules());
  IsInitilized = true;
}

// False means that no request is made and neither callback will run. True does not promise a
// callback: when a response is already held, neither is called.
bool ScheduleManager::StartGetScheduleConnection(bool mute, Callback<> succeeded, Callback<> failed) {
  if (GameMain::Instance().OfflineMode || !IsInitilized) return false;
  if (mScheduleResponse) return true;
  mFetchEnded.Add([succeeded, failed](bool success) { success ? succeeded() : failed(); });
  // A call during a running fetch has just added its callbacks and shares that fetch's answer; its
  // own mute value has no effect.
  if (std::exchange(mConnecting, true)) return true;
  const auto answered = [this](const Jorvel_App_API::ScheduleResponse& response) {
    // The response is stored before the fetch ends, so the succeeded callbacks already find it.
    HoldResponse(response);
    EndFetch(true);
  };
  Jorvel_App_API::ApiRequest::GetSchedules(Bind(this, answered), Bind(this, [this](const auto&) { EndFetch(false); }),
                                           mute);
  return true;
}

Task<bool> ScheduleManager::Refresh() {
  co_await WaitUntil([this] { return IsInitilized; });
  const Completion<> ended;
  if (!NeedUpdate() || !StartGetScheduleConnection(false, ended, ended)) co_return false;
  // One completion serves success and failure alike, so a true result means that the fetch ended,
  // not that it succeeded.
  co_await ended;
  NoticeBoard::Clear();
  UpdateActiveSchedules();
  co_return true;
}

void ScheduleManager::EndFetch(bool succeeded) {
  mConnecting = false;
  // The list is emptied before its callbacks run, and mConnecting is already false, so a callback
  // may start a new fetch without its listeners joining the old round.
  std::exchange(mFetchEnded, {}).Emit(succeeded);
}

void ScheduleManager::HoldResponse(Jorvel_App_API::ScheduleResponse response) {
  mScheduleResponse = std::make_shared<Jorvel_App_API::ScheduleResponse>(std::move(response));
  mSchedulesDict.clear();
  for (Schedule& schedule : mScheduleResponse->Schedules) {
    // If two schedules share an id, the later one takes the entry.
    mSchedulesDict[schedule.ScheduleID] = SchedulePtr(mScheduleResponse, &schedule);
  }
}

ScheduleManager::SchedulePtr ScheduleManager::GetSchedule(const std::string& id) const {
  return ValueOrDefault(mSchedulesDict, id);
}

ScheduleManager::SchedulePtr ScheduleManager::GetScheduleEventToDo(const std::string& id) const {
  return ValueOrDefault(mCurrentSchedule_EventToDo, id);
}

std::shared_ptr<Data::User::BoostRushSave> ScheduleManager::mCurrentSave_BoostRush() const {
  return SaveOf<Data::User::BoostRushSave>(mCurrentSchedule_BoostRush);
}

std::shared_ptr<Data::User::PresentCarnivalSave> ScheduleManager::mCurrentSave_PresentCarnival() const {
  return SaveOf<Data::User::PresentCarnivalSave>(mCurrentSchedule_PresentCarnival);
}

void ScheduleManager::ClearActions() {
  OnChangeValidSchedules.Clear();
  OnLoadFinishedEvent.Clear();
  OnLoadFinishedNotice.Clear();
  OnFinishedUpdateSchedules.Clear();
  // Forgetting which ids were in force makes the next check count them as new, so listeners added
  // after this call are told of them.
  mCheckSchedules.clear();
  HasFirstMonitorSchedules = false;
}

// The schedules in force change only with what the manager holds, or in the first and the last second of one.
Task<> ScheduleManager::CheckActiveSchedules() {
  const auto state = [this] {
    return std::tuple(mConnecting && mLoadingCount > 0, IsInitilized, mScheduleResponse.get(),
                      GameMain::Instance().OfflineMode, mCheckSchedules.size(), HasFirstMonitorSchedules);
  };
  for (;;) {
    if (!(mConnecting && mLoadingCount > 0)) {
      MonitorSchedules();
      HasFirstMonitorSchedules = true;
    }
    co_await NextFrame();
    const auto looked = state();
    const std::optional<int64_t> turn = NextTurn();
    const auto changed = [&] { return state() != looked || (turn && DateTimeUtil::NowSeconds() >= *turn); };
    while (!changed()) {
      co_await WaitUntilTimeless(changed, turn ? DateTimeUtil::SecondsUntilSecond(*turn) : Agenda::kNothing);
    }
  }
}

// Looks for the nearest start or end strictly after now. At second 100, periods 50 to 150 and 120
// to 400 give 120. Empty when nothing lies ahead, and the routine then waits for a change of state
// alone.
std::optional<int64_t> ScheduleManager::NextTurn() const {
  const int64_t now = DateTimeUtil::NowSeconds();
  std::optional<int64_t> soonest;
  for (const auto& [id, schedule] : mSchedulesDict) {
    for (const int64_t turn : {schedule->ValidAt, schedule->InvalidAt}) {
      if (turn > now && (!soonest || turn < *soonest)) soonest = turn;
    }
  }
  return soonest;
}

void ScheduleManager::MonitorSchedules() {
  // Clears without a signal; once schedules can be checked again, those in force count as new.
  if (!IsInitilized || !mScheduleResponse || GameMain::Instance().OfflineMode) return mCheckSchedules.clear();
  const int64_t now = DateTimeUtil::NowSeconds();
  bool changed = false;
  // One entry for each id: two that disagreed would count as a change in every frame.
  for (const auto& [id, schedule] : mSchedulesDict) {
    // The |= runs the insert or erase for each id even after a change was found; a
    // short-circuiting || would leave the set out of date.
    changed |= IsValid(*schedule, now) ? mCheckSchedules.insert(id).second : mCheckSchedules.erase(id) > 0;
  }
  if (changed) OnChangeValidSchedules.Emit();
}

}  // namespace jorvel
