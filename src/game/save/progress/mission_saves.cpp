/*
 * Keeps each mission's value and status, and finds the entry for a mission id. Ordinary missions
 * share one dictionary, while event missions have one for each event; `DictOf` picks between them,
 * so lookups, stores and removals by mission id all go through it. Entries do not store their id,
 * so it is given back after every read and on every lookup. Changes to a mission's value or flags
 * end in `MissionSave::Set`, which leaves the mark for the server's backup.
 */
#include "game/save/progress/mission_saves.h"

#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_kinds.h"
#include "game/master/mission_datas.h"
#include "game/save/record_helpers.h"

namespace jorvel::Data::User {
namespace {

bool IsEventMission(int missionId) {
  return MissionIDHelper::GetMissionType(missionId) == Define::Mission::TYPE::EVENTMISSION;
}

// The nulls must go first, since the loop uses every entry.
void RestoreIds(MissionSaves::MissionSaveDict& saves) {
  DropNulls(saves);
  for (const auto& [missionId, save] : saves) save->Init(missionId);
}

}  // namespace

void MissionSave::Describe(ArrayFields<MissionSave>& f) {
  f("_mValue0", &MissionSave::_mValue0);
  f("_mFlags", &MissionSave::_mFlags);
}

// The setters run on a new entry, so the copy is marked for the server if its status or value
// differs from a new one's, whatever the mark on the source.
std::shared_ptr<MissionSave> MissionSave::Clone() const {
  const auto copy = std::make_shared<MissionSave>();
  copy->Init(_mMissionId);
  copy->SetStatus(Status());
  copy->SetValue(_mValue0);
  return copy;
}

// Flips the bit only when it differs, so a repeated call leaves no mark. Closing an entry with
// flags 2 gives 2 ^ 4 = 6, then 7 with the server mark. Because the mark is added last, this
// method can set `NeedServerSaves` but never remove it.
void MissionSave::Set(FlagBit bit, bool on) {
  if (Has(bit) == on) return;
  _mFlags ^= static_cast<uint8_t>(bit);
  _mFlags |= static_cast<uint8_t>(FlagBit::NeedServerSaves);
}

void MissionSave::SetValue(int value) {
  if (std::exchange(_mValue0, value) != value) Set(FlagBit::NeedServerSaves, true);
}

void MissionSave::AddValue(int count) { SetValue(SaturatedSum(_mValue0, count)); }

// Reads the event from the entry's own id, so `Init` must have run before.
void MissionSave::IncValueEvent(int eventId) {
  if (eventId == MissionIDHelper::GetEventID(_mMissionId)) IncValue();
}

// The bits for the watched effect and the announced progress levels stay as they are.
void MissionSave::ResetProgress() {
  SetStatus(MISSIONSTATUS::NOTCLEAR);
  SetValue(0);
}

// Closed is tested first because `IsClear` is also true for a closed mission.
MissionSave::MISSIONSTATUS MissionSave::Status() const {
  if (IsClosed()) return MISSIONSTATUS::CLOSE;
  return IsClear() ? MISSIONSTATUS::CLEAR : MISSIONSTATUS::NOTCLEAR;
}

// CLOSE sets both bits and NOTCLEAR removes both. CLEAR leaves the close bit alone, so a closed
// mission given CLEAR still reports CLOSE.
void MissionSave::SetStatus(MISSIONSTATUS status) {
  Set(FlagBit::StatusClear, status != MISSIONSTATUS::NOTCLEAR);
  if (status != MISSIONSTATUS::CLEAR) Set(FlagBit::StatusClose, status == MISSIONSTATUS::CLOSE);
}

void EventMissionGroupSave::Describe(ArrayFields<EventMissionGroupSave>& f) {
  f("mLoginEventMissionExpireTime", &EventMissionGroupSave::mLoginEventMissionExpireTime);
  f.OldestFormEnds();
  f("ValidAt", &EventMissionGroupSave::ValidAt);
  f("ScheduleID", &EventMissionGroupSave::ScheduleID);
}

Bytes MissionSaves::Serialize(MissionSaves& missions) {
  missions.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(missions);
}

MissionSaves MissionSaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<MissionSaves>(bytes); }

void MissionSaves::Describe(ArrayFields<MissionSaves>& f) {
  f.NeverBlank();
  f("version", &MissionSaves::version);
  f("mSaveTimeStamp", &MissionSaves::mSaveTimeStamp);
  f("mDailyMissionExpireTime", &MissionSaves::mDailyMissionExpireTime);
  f("mMissionSaveDict", &MissionSaves::mMissionSaveDict);
  f("mNeedCityMissionBadgeDict", &MissionSaves::mNeedCityMissionBadgeDict);
  f("mTotalClosedNum_City", &MissionSaves::mTotalClosedNum_City);
  f("mEventMissionSaveDict", &MissionSaves::mEventMissionSaveDict);
  f("mEventMissionGroupSaves", &MissionSaves::mEventMissionGroupSaves);
  f.OldestFormEnds();
  f("mDaysBegunAhead", &MissionSaves::mDaysBegunAhead);
  f.AfterRead(&MissionSaves::DeserializeInitWork);
}

void MissionSaves::DeserializeInitWork() {
  RestoreIds(mMissionSaveDict);
  for (auto& [eventId, saves] : mEventMissionSaveDict) RestoreIds(saves);
}

// The events' group records, the city badges and the closed total are kept.
void MissionSaves::InitWork() {
  mMissionSaveDict.clear();
  mEventMissionSaveDict.clear();
}

// For an event mission this also makes the event's dictionary and group record if they are
// missing, even when the caller only removes something. An existing group record is not changed.
MissionSaves::MissionSaveDict& MissionSaves::DictOf(int missionId) {
  if (!IsEventMission(missionId)) return mMissionSaveDict;
  const int eventId = MissionIDHelper::GetEventID(missionId);
  mEventMissionGroupSaves.try_emplace(eventId);
  return mEventMissionSaveDict[eventId];
}

std::shared_ptr<MissionSave> MissionSaves::GetMissionSave(int missionId) {
  const auto save = GetOrMake(DictOf(missionId), missionId);
  // A newly made entry has no id yet, and one stored through `SetMissionSave` may carry another.
  save->Init(missionId);
  return save;
}

void MissionSaves::SetMissionSave(int missionId, std::shared_ptr<MissionSave> save) {
  DictOf(missionId)[missionId] = std::move(save);
}

// Closed missions count as clear too, so this count less `GetMissionCloseCount` is the number of
// rewards waiting: 6 clear and 4 closed leave 2. Both counts make entries for missions that had
// none.
int MissionSaves::GetMissionClearCount(const MissionDatas& group) {
  return static_cast<int>(
      std::ranges::count_if(group.datas, [this](const auto& row) { return IsMissionClear(row.first); }));
}

int MissionSaves::GetMissionCloseCount(const MissionDatas& group) {
  return static_cast<int>(
      std::ranges::count_if(group.datas, [this](const auto& row) { return IsMissionClosed(row.first); }));
}

bool MissionSaves::IsNeedCityMissionBadge(int cityId) const {
  return ValueOrDefault(mNeedCityMissionBadgeDict, cityId);
}

bool MissionSaves::IsAllCityMissionBadge(int ignoredCityId) const {
  return std::ranges::any_of(mNeedCityMissionBadgeDict, [ignoredCityId](const auto& badge) {
    // A badge that was turned off stays in the dictionary as false, so finding the city there is
    // not enough.
    return badge.first != ignoredCityId && badge.second;
  });
}

}  // namespace jorvel::Data::User
