/*
 * Fills an event's save from its schedule and lists the fields that are stored for each kind of
 * event, the shared ones first.
 */
#include "game/save/events/event_save.h"

#include "wire/schedule_records.h"

namespace jorvel::Data::User {

void IEventSave::SyncSchedule(const Jorvel_App_API::Schedule& schedule) {
  mID = schedule.ScheduleID;
  mType = ScheduleHelper::GetEventTypeFromScheduleType(schedule.ScheduleType);
  ValidAt = schedule.ValidAt;
}

void IEventSave::Describe(ArrayFields<IEventSave>& f) {
  f("version", &IEventSave::version);
  f("mSaveTimeStamp", &IEventSave::mSaveTimeStamp);
  f("mID", &IEventSave::mID);
  f("mType", &IEventSave::mType);
}

void BoostRushSave::Describe(ArrayFields<BoostRushSave>& f) {
  f.Inherit<IEventSave>();
  f("mWinCount", &BoostRushSave::mWinCount);
  f("_mFlags", &BoostRushSave::_mFlags);
}

void EventToDoSave::Describe(ArrayFields<EventToDoSave>& f) {
  f.Inherit<IEventSave>();
  f("_mFlags", &EventToDoSave::_mFlags);
  // The shared fields leave ValidAt out, though SyncSchedule sets it, so this kind stores it
  // itself; BoostRushSave does not.
  f("ValidAt", &EventToDoSave::ValidAt);
}

}  // namespace jorvel::Data::User
