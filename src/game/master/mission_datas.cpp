/*
 * Links missions to their group and answers questions about their progress and valid time. After
 * decoding, Initialize must run, since it gives each mission the pointer to its group; the time
 * methods of a mission then pass through that pointer. Progress is not kept here but looked up by
 * mission id in the user data.
 */
#include "game/master/mission_datas.h"

#include "game/master/master_text.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"

namespace jorvel {

std::shared_ptr<Data::User::MissionSave> MissionDatas::MissionData::SaveData() const {
  return Data::UserData::Instance().mMissions->GetMissionSave(id);
}

DateTime MissionDatas::MissionData::validtime_start() const {
  const auto group = groupData.lock();
  return group ? group->validtime_start : DateTime();
}

DateTime MissionDatas::MissionData::validtime_end() const {
  const auto group = groupData.lock();
  // Without a group this is the earliest time, not the latest, so ask IsMissionValidTime instead
  // of comparing with it.
  return group ? group->validtime_end : DateTime();
}

bool MissionDatas::MissionData::IsMissionValidTime(DateTime utcNow) const {
  const auto group = groupData.lock();
  return !group || group->IsMissionValidTime(utcNow);
}

void MissionDatas::Initialize() {
  for (const auto& [id, mission] : datas) {
    if (mission) {
      // The pointer is weak because the group owns its missions, and a shared one would form a
      // cycle. The group must already be held by a shared_ptr, or shared_from_this throws.
      mission->groupData = shared_from_this();
    } else {
      datas.erase(id);
    }
  }
}

std::string MissionDatas::LocalizedName() const { return MasterText::Wording(KeyName); }

bool MissionDatas::IsMissionValidTime(DateTime utcNow) const {
  // The default bounds pass here, so a group without a schedule is valid.
  if (validtime_start == DateTime() || validtime_end == DateTime::Max()) return true;
  return validtime_start <= utcNow && utcNow <= validtime_end;
}

// The valid times are not listed, so decoding leaves them at their defaults.
void MissionDatas::Describe(MapFields<MissionDatas>& f) {
  f("cityid", &MissionDatas::cityid);
  f("version", &MissionDatas::version);
  f("KeyName", &MissionDatas::KeyName);
  f("groupPriorityId", &MissionDatas::groupPriorityId);
  f("datas", &MissionDatas::datas);
}

void MissionDatas::MissionData::Describe(MapFields<MissionData>& f) {
  f("id", &MissionData::id);
  f("orderid", &MissionData::orderid);
  f("unlockid", &MissionData::unlockid);
  f("priorityid", &MissionData::priorityid);
  f("uitype", &MissionData::uitype);
  f("mode", &MissionData::mode);
  f("validstage_min", &MissionData::validstage_min);
  f("validstage_max", &MissionData::validstage_max);
  f("rewardid", &MissionData::rewardid);
  f("rewardvalue", &MissionData::rewardvalue);
  f("insteadrewardid", &MissionData::insteadrewardid);
  f("insteadrewardvalue", &MissionData::insteadrewardvalue);
  f("kind", &MissionData::kind);
  f("values", &MissionData::values);
}

}  // namespace jorvel
