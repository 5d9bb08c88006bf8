/*
 * Holds the live saves in `mSaves`, keyed by schedule id whatever their kind, and splits them into
 * one map for each kind for the file. `SortByKind` fills those maps for a write and
 * `DeserializeInitWork` merges them back after a read, so other code works with `mSaves` alone. A
 * save comes into being through `MakeEventSave`, either when a schedule response arrives or when
 * `GetSave` first asks for it. Both paths turn down an id that `MarkSettled` has recorded.
 */
#include "game/save/events/event_saves.h"

#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/save/record_helpers.h"
#include "wire/schedule_records.h"

namespace jorvel::Data::User {
namespace {

using Define::Schedule::CATEGORY;
using Define::Schedule::EVENTTYPE;
using Jorvel_App_API::Schedule;

std::shared_ptr<Schedule> FindSchedule(const std::string& scheduleId) {
  return ScheduleManager::HasInstance() ? ScheduleManager::Instance().GetSchedule(scheduleId) : nullptr;
}

// Kinds other than the two tested get a `BoostRushSave`, so the result is never null and
// `MakeEventSave` uses it unchecked.
std::shared_ptr<IEventSave> MakeSaveOfKind(EVENTTYPE kind) {
  if (kind == EVENTTYPE::PRESENTCARNIVAL) return std::make_shared<PresentCarnivalSave>();
  if (kind == EVENTTYPE::EVENTMISSION) return std::make_shared<EventToDoSave>();
  return std::make_shared<BoostRushSave>();
}

template <class Save>
EventSaves::ById<Save> OfKind(const EventSaves::ById<IEventSave>& saves) {
  EventSaves::ById<Save> chosen;
  for (const auto& [id, save] : saves) {
    // The cast gives null for a save of another kind, which is then left out. The new map shares
    // the save objects and does not copy them.
    if (auto typed = std::dynamic_pointer_cast<Save>(save)) chosen[id] = std::move(typed);
  }
  return chosen;
}

template <class Save>
void MoveInto(EventSaves::ById<IEventSave>& saves, EventSaves::ById<Save>& typed) {
  // The exchange leaves the typed map empty, so after a read `mSaves` does not share its saves
  // with it.
  for (const auto& [id, save] : std::exchange(typed, {})) {
    if (save) saves[id] = save;
  }
}

}  // namespace

Bytes EventSaves::Serialize(EventSaves& events) {
  events.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(events);
}

EventSaves EventSaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<EventSaves>(bytes); }

void EventSaves::Describe(ArrayFields<EventSaves>& f) {
  f.NeverBlank();
  f("version", &EventSaves::version);
  f("mSaveTimeStamp", &EventSaves::mSaveTimeStamp);
  f("_mBoostRushSaveSaves", &EventSaves::_mBoostRushSaveSaves);
  f("_mPresentCarnivalSaves", &EventSaves::_mPresentCarnivalSaves);
  f("_mEventToDoSaves", &EventSaves::_mEventToDoSaves);
  f.OldestFormEnds();
  f("mSettled", &EventSaves::mSettled);
  f.BeforeWrite(&EventSaves::SortByKind);
  f.AfterRead(&EventSaves::DeserializeInitWork);
}

void EventSaves::SortByKind() {
  _mBoostRushSaveSaves = OfKind<BoostRushSave>(mSaves);
  _mPresentCarnivalSaves = OfKind<PresentCarnivalSave>(mSaves);
  _mEventToDoSaves = OfKind<EventToDoSave>(mSaves);
}

void EventSaves::DeserializeInitWork() {
  mSaves.clear();
  MoveInto(mSaves, _mBoostRushSaveSaves);
  MoveInto(mSaves, _mPresentCarnivalSaves);
  MoveInto(mSaves, _mEventToDoSaves);
}

void EventSaves::SyncSchedules(const Jorvel_App_API::ScheduleResponse& response) {
  const int64_t now = DateTimeUtil::NowSeconds();
  for (const Schedule& schedule : response.Schedules) {
    if (ScheduleHelper::GetTypeFromScheduleCategory(schedule.ScheduleCategory) != CATEGORY::EVENT) continue;
    // The end is exclusive: an event valid from 100 to 200 is running at 100 and at 199, but not
    // at 200.
    if (now < schedule.ValidAt || now >= schedule.InvalidAt || IsSettled(schedule.ScheduleID)) continue;
    // Only an empty entry is filled, so a repeated response leaves the progress in an existing
    // save alone.
    if (auto& save = mSaves[schedule.ScheduleID]; !save) save = MakeEventSave(schedule);
  }
}

void EventSaves::MarkSettled(const std::string& scheduleId) {
  // Erased before the check below, so that a save goes even when its id was already settled.
  mSaves.erase(scheduleId);
  if (IsSettled(scheduleId)) return;
  mSettled.insert(mSettled.begin(), scheduleId);
  // Ids are added at the front, so the cut drops the oldest: with 200 kept, a new one pushes out
  // the one settled longest ago.
  if (mSettled.size() > kSettledKept) mSettled.resize(kSettledKept);
}

bool EventSaves::IsSettled(const std::string& scheduleId) const {
  return std::ranges::find(mSettled, scheduleId) != mSettled.end();
}

std::shared_ptr<IEventSave> EventSaves::GetSave(const std::string& scheduleId) {
  if (auto save = ValueOrDefault(mSaves, scheduleId)) return save;
  if (IsSettled(scheduleId)) return nullptr;
  const auto schedule = FindSchedule(scheduleId);
  return schedule ? mSaves.insert_or_assign(scheduleId, MakeEventSave(*schedule)) : nullptr;
}

std::shared_ptr<IEventSave> EventSaves::MakeEventSave(const Schedule& schedule) {
  const auto save = MakeSaveOfKind(ScheduleHelper::GetEventTypeFromScheduleType(schedule.ScheduleType));
  save->SyncSchedule(schedule);
  return save;
}

}  // namespace jorvel::Data::User
