// The progress of every mission. The mission manager decides what the values mean; asking about a mission gives it an
// empty entry.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {
struct MissionDatas;
}

namespace jorvel::Data::User {

// Every change marks the entry for the server's backup.
class MissionSave {
 public:
  // CLOSE once the reward has been taken.
  enum class MISSIONSTATUS { NOTCLEAR, CLEAR, CLOSE };
  // The other bits are reserved.
  enum class FlagBit : uint8_t {
    NeedServerSaves = 1,
    StatusClear = 2,
    StatusClose = 4,
    WatchedOpenEffect = 8,
    checked_progresslevel1 = 16,
    checked_progresslevel2 = 32,
  };

  static void Describe(ArrayFields<MissionSave>& f);

  void Init(int missionId) { _mMissionId = missionId; }
  // Only the id, the status and the value.
  std::shared_ptr<MissionSave> Clone() const;

  int Value0() const { return _mValue0; }
  void SetValue(int value);
  void AddValue(int count);
  void IncValue() { AddValue(1); }
  // Only for a mission of that event.
  void IncValueEvent(int eventId);
  void ResetProgress();

  MISSIONSTATUS Status() const;
  // CLEAR does not reopen a closed mission.
  void SetStatus(MISSIONSTATUS status);
  bool IsClear() const { return Has(FlagBit::StatusClear) || IsClosed(); }
  bool IsClosed() const { return Has(FlagBit::StatusClose); }
  // Its reward is waiting.
  bool IsNeedClosed() const { return IsClear() && !IsClosed(); }
  bool NeedServerSave() const { return Has(FlagBit::NeedServerSaves); }

  bool watchedOpenEffect() const { return Has(FlagBit::WatchedOpenEffect); }
  void SetWatchedOpenEffect(bool watched) { Set(FlagBit::WatchedOpenEffect, watched); }
  // Passing one third, and two thirds, of the goal has been announced.
  bool CheckedProgressLevel1() const { return Has(FlagBit::checked_progresslevel1); }
  void SetCheckedProgressLevel1(bool checked) { Set(FlagBit::checked_progresslevel1, checked); }
  bool CheckedProgressLevel2() const { return Has(FlagBit::checked_progresslevel2); }
  void SetCheckedProgressLevel2(bool checked) { Set(FlagBit::checked_progresslevel2, checked); }

  int32_t _mValue0 = 0;
  uint8_t _mFlags = 0;
  // Not saved: it is the entry's key.
  int32_t _mMissionId = 0;

 private:
  bool Has(FlagBit bit) const { return _mFlags & static_cast<uint8_t>(bit); }
  void Set(FlagBit bit, bool on);
};

struct EventMissionGroupSave {
  // When the event's login missions next count a day, in Unix seconds.
  int64_t mLoginEventMissionExpireTime = 0;
  // The start of the run that the event's saves belong to, in Unix seconds: the runs of a recurring event share their
  // missions. 0 until a run claims them, and in a save written before runs were told apart.
  int64_t ValidAt = 0;
  // The schedule's id of that run, which names it whatever its start; empty in a save written before runs were named.
  std::string ScheduleID;

  static void Describe(ArrayFields<EventMissionGroupSave>& f);
};

class MissionSaves {
 public:
  using EventMissionGroupSave = User::EventMissionGroupSave;
  using MissionSave = User::MissionSave;
  // By mission id. None is null.
  using MissionSaveDict = OrderedMap<int32_t, std::shared_ptr<MissionSave>>;

  enum class UnlockStatus { LOCK, NEED_OPEN_EFFECT, OPEN, CLEAR };

  static Bytes Serialize(MissionSaves& missions);
  static MissionSaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<MissionSaves>& f);
  // Tells the entries their ids. Every read ends with it.
  void DeserializeInitWork();
  // Forgets all progress.
  void InitWork();

  // Never null.
  std::shared_ptr<MissionSave> GetMissionSave(int missionId);
  void SetMissionSave(int missionId, std::shared_ptr<MissionSave> save);
  void RemoveMissionSave(int missionId) { DictOf(missionId).erase(missionId); }
  // The event's group record stays.
  void RemoveEventMissionSaveAll(int eventId) { mEventMissionSaveDict.erase(eventId); }
  void SetEventMissionGroupSave(int eventId, EventMissionGroupSave save) { mEventMissionGroupSaves[eventId] = save; }

  MissionSave::MISSIONSTATUS GetMissionStatus(int missionId) { return GetMissionSave(missionId)->Status(); }
  bool IsMissionClear(int missionId) { return GetMissionSave(missionId)->IsClear(); }
  bool IsMissionClosed(int missionId) { return GetMissionSave(missionId)->IsClosed(); }
  int GetMissionClearCount(const MissionDatas& group);
  int GetMissionCloseCount(const MissionDatas& group);

  // No mission is ever locked.
  UnlockStatus GetMissionUnlockStatus(int /*missionId*/) const { return UnlockStatus::OPEN; }
  bool IsMissionNeedOpenEffect(int /*missionId*/) const { return false; }
  void SetWatchedUnlockMission(int missionId) { GetMissionSave(missionId)->SetWatchedOpenEffect(true); }

  // A city has a badge while a reward waits there.
  void SetNeedCityMissionBadge(int cityId, bool need) { mNeedCityMissionBadgeDict[cityId] = need; }
  bool IsNeedCityMissionBadge(int cityId) const;
  // Whether ANY other city has one.
  bool IsAllCityMissionBadge(int ignoredCityId) const;

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  // When the daily missions next start over.
  DateTime mDailyMissionExpireTime;
  MissionSaveDict mMissionSaveDict;
  OrderedMap<int32_t, bool> mNeedCityMissionBadgeDict;
  int32_t mTotalClosedNum_City = 0;
  // Both by event id.
  OrderedMap<int32_t, MissionSaveDict> mEventMissionSaveDict;
  OrderedMap<int32_t, EventMissionGroupSave> mEventMissionGroupSaves;
  // The ends of the game days that a clock once far ahead began for the to-dos and the events' logins, newest first:
  // none of them begins again (engine/base/far_marks.h).
  std::vector<int64_t> mDaysBegunAhead;

 private:
  MissionSaveDict& DictOf(int missionId);
};

}  // namespace jorvel::Data::User
