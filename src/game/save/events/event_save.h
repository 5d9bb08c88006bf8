// What the save of every timed event has, and the two kinds that have little more.
#pragma once

#include "engine/codec/record.h"
#include "game/events/schedule_kinds.h"

namespace jorvel::Jorvel_App_API {
struct Schedule;
}

namespace jorvel::Data::User {

class IEventSave {
 public:
  virtual ~IEventSave() = default;

  static void Describe(ArrayFields<IEventSave>& f);

  int GetVesion() const { return version; }
  DateTime GetSaveTimeStamp() const { return mSaveTimeStamp; }
  const std::string& GetID() const { return mID; }
  Define::Schedule::EVENTTYPE GetType() const { return mType; }
  // Takes its id, its type and its start.
  void SyncSchedule(const Jorvel_App_API::Schedule& schedule);

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  // The schedule's.
  std::string mID;
  Define::Schedule::EVENTTYPE mType{};
  // Each kind names its own bits.
  uint8_t _mFlags = 0;
  // The event's start, in Unix seconds. Only an event mission's survives a restart.
  int64_t ValidAt = 0;

 protected:
  bool HasBit(auto bit) const { return _mFlags & static_cast<uint8_t>(bit); }
  void SetBit(auto bit, bool on) {
    const auto mask = static_cast<uint8_t>(bit);
    _mFlags = on ? _mFlags | mask : _mFlags & ~mask;
  }
};

class BoostRushSave : public IEventSave {
 public:
  enum class FlagBit : uint8_t { WatchedStartPopup = 1 };

  static void Describe(ArrayFields<BoostRushSave>& f);

  bool watchedStartPopup() const { return HasBit(FlagBit::WatchedStartPopup); }
  void SetWatchedStartPopup(bool watched) { SetBit(FlagBit::WatchedStartPopup, watched); }

  // Wins in a row. It is 0 while a stage is played, so that quitting ends the streak.
  int32_t mWinCount = 0;
};

// An event mission's progress is in `MissionSaves`.
class EventToDoSave : public IEventSave {
 public:
  static void Describe(ArrayFields<EventToDoSave>& f);
};

}  // namespace jorvel::Data::User
