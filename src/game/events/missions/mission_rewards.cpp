// The rewards that wait: their counts and badges, clears that are granted, and what an ended event leaves.
#include "game/events/missions/mission_manager.h"
#include "game/save/player/option.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Define::Jorvel::BadgeType;
using Define::Mission::MODE;
using Status = Data::User::MissionSave::MISSIONSTATUS;

constexpr int kNoCity = -1;

Data::User::MissionSaves& Saves() { return *Data::UserData::Instance().mMissions; }

void SetBadge(BadgeType badge, int value) { Data::UserData::Instance().mOption->SetBadgeValue(badge, value); }

}  // namespace

int MissionManager::CountNeedClosed(const SetPtr& set) {
  if (!set) return 0;
  const auto needsClosing = [](const auto& entry) { return entry.second->SaveData()->IsNeedClosed(); };
  return static_cast<int>(std::ranges::count_if(set->datas, needsClosing));
}

int MissionManager::GetCountNeedClosedCity(int cityId) const { return CountNeedClosed(CitySet(cityId)); }

int MissionManager::GetCountNeedClosedDaily() const { return CountNeedClosed(dailyMissions); }

int MissionManager::GetCountNeedClosedEvent() const {
  int count = CountNeedClosed(startdashMissions);
  for (const auto& [address, set] : eventMissionsDict) count += CountNeedClosed(set);
  return count;
}

void MissionManager::GetCountNeedClosedCity(int cityId, Callback<int> counted) {
  GetCountClosedAndNotClosedCity(cityId, [counted](int waiting, int) { counted(waiting); });
}

// With 20 missions of which 3 wait, this gives 3 and 17; the 17 hold both unfinished missions and
// those whose reward is taken. A pair of zeros can also mean that some city's set was still
// loading, since the load then fails at once.
void MissionManager::GetCountClosedAndNotClosedCity(int cityId, Callback<int, int> counted) {
  const auto count = [counted](const SetPtr& set) {
    const int waiting = CountNeedClosed(set);
    counted(waiting, static_cast<int>(set->datas.size()) - waiting);
  };
  LoadCityMission(cityId, count, [counted] { counted(0, 0); });
}

void MissionManager::GetCountNeedClosedDaily(Callback<int> counted) {
  LoadDailyMission([counted](const SetPtr& set) { counted(CountNeedClosed(set)); }, [counted] { counted(0); });
}

void MissionManager::GetCountNeedClosedEvent(Callback<int> counted) {
  LoadStartDashMission([counted](const SetPtr& set) { counted(CountNeedClosed(set)); }, [counted] { counted(0); });
}

// A count that is not chosen keeps its last value and still enters the total for the common badge,
// so a partial recount does not put that badge out while another kind has rewards waiting.
void MissionManager::UpdateNeedCloseCounts(bool city, bool daily, bool /*endress*/, bool event) {
  if (event) {
    mNeedCloseCount_Event = GetCountNeedClosedEvent();
    SetBadge(BadgeType::Mission_Event, mNeedCloseCount_Event);
  }
  if (daily) {
    mNeedCloseCount_Daily = GetCountNeedClosedDaily();
    SetBadge(BadgeType::Mission_Daily, mNeedCloseCount_Daily);
  }
  if (city) {
    mNeedCloseCount_ActiveCity = GetCountNeedClosedCity(activeCityID);
    // The count above covers the active city alone, and is 0 if its set is not loaded. The saves
    // answer for the cities as a whole, without their sets.
    mAllCityCheckNeedCloseResult = Saves().IsAllCityMissionBadge(kNoCity);
    // This badge and the common one get 1 or 0, while the event and daily badges get the number
    // waiting.
    SetBadge(BadgeType::Mission_AllCity, mAllCityCheckNeedCloseResult || mNeedCloseCount_ActiveCity > 0);
  }
  const int waiting = mNeedCloseCount_Event + mNeedCloseCount_Daily + mNeedCloseCount_ActiveCity;
  SetBadge(BadgeType::Mission, mAllCityCheckNeedCloseResult || waiting > 0);
}

void MissionManager::GrantAllClear_City(int cityId, bool day, bool night) {
  if (const SetPtr set = CitySet(cityId)) {
    for (const auto& [id, mission] : set->datas) {
      const auto mode = static_cast<MODE>(mission->mode);
      // Missions for every time of day, and those of JORVEL_ONLY, are never chosen, even with both
      // flags set.
      const bool isChosen = (day && mode == MODE::DAY_ONLY) || (night && mode == MODE::NIGHT_ONLY);
      const auto save = mission->SaveData();
      if (!isChosen || static_cast<KIND>(mission->kind) == KIND::CITY_MISSION_CLEAR || save->IsClear()) continue;
      save->SetValue(GetClearValue(*mission));
      save->SetStatus(Status::CLEAR);
      // Marked before the recount below, which asks the same saves about all cities.
      Saves().SetNeedCityMissionBadge(cityId, true);
    }
  }
  UpdateNeedCloseCounts(true, true, false, true);
}

void MissionManager::GrantAllClear_Daily() { GrantAllBut(KIND::DAILY_CLEAR_ALLDAILYMISSIONS, dailyMissions); }

void MissionManager::GrantAllClear_Beginner() {
  GrantAllBut(KIND::BEGINNER_CLEAR_ALLBEGINNERMISSIONS, startdashMissions);
}

// Cleared missions are passed over, so a second grant changes none of them and a taken reward does
// not wait again. Without a set nothing is granted, but the badges are still recounted.
void MissionManager::GrantAllBut(KIND skipped, const SetPtr& set) {
  if (set) {
    for (const auto& [id, mission] : set->datas) {
      const auto save = mission->SaveData();
      if (static_cast<KIND>(mission->kind) == skipped || save->IsClear()) continue;
      // Adds the whole goal, not the missing part: at 4 of 10 it adds 10. The city's grant sets
      // the value to the goal instead.
      save->AddValue(GetClearValue(*mission));
      save->SetStatus(Status::CLEAR);
    }
  }
  UpdateNeedCloseCounts(true, true, false, true);
}

// An empty result means either that nothing is owed or that the set was never loaded, in which
// case the saves are left as they are. The rewards come out once: the progress that proves them is
// removed here, so the caller must not drop the list.
std::vector<ItemData> MissionManager::GetClosedEventMissionRewards(const std::string& address) {
  if (!eventMissionsDict.contains(address)) return {};
  const MissionDatas& set = *eventMissionsDict.at(address);
  std::vector<ItemData> rewards;
  for (const auto& [id, mission] : set.datas) {
    // A goal reached in the event's last moments may not have been checked, or its clear not written, before the end.
    const auto save = mission->SaveData();
    // With a goal of 5, a mission at 5 that is not yet marked clear is owed, and one at 4 is not.
    const bool isOwed = save->IsNeedClosed() || (!save->IsClear() && CheckClear(*mission));
    if (isOwed) rewards.push_back({mission->rewardid, mission->rewardvalue});
  }
  // Removed after the loop, which reads these saves to find what is owed. The group save, which
  // names the run, goes with them, while the set stays loaded for a later run.
  Saves().RemoveEventMissionSaveAll(set.cityid);
  Saves().mEventMissionGroupSaves.erase(set.cityid);
  // Or the next check would make its saves again.
  activeEventMissions.erase(set.cityid);
  return rewards;
}

// Each reward must have been taken; a cleared mission whose reward still waits gives false. The
// null test comes first, as the set is dereferenced after it.
bool MissionManager::IsAllClearBeginnerMissions() const {
  const auto isClosed = [](const auto& entry) { return entry.second->SaveData()->IsClosed(); };
  return startdashMissions && std::ranges::all_of(startdashMissions->datas, isClosed);
}

}  // namespace jorvel
