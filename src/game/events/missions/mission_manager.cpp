// Start-up, and the loading of the sets.
#include "game/events/missions/mission_manager.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/core/containers/collection_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_notice_view.h"
#include "game/flow/game_state_manager.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {

REGISTER_COMPONENT(MissionManager);

void MissionManager::Describe(ComponentFields<MissionManager>& f) {
  f("mNoticeParent", &MissionManager::mNoticeParent);
}

void MissionManager::Start() { StartRoutine(StartUp()); }

// Each step waits for what the start-up's own work sets; a new player may stay at the title for long before the
// server's data comes.
Task<> MissionManager::StartUp() {
  co_await WaitUntilTimeless([] { return AddressablePseudo::Instance().IsInitialised(); });
  co_await WaitUntilTimeless([] { return GameStateManager::Instance().IsInitilized; });
  co_await MakeNoticeViews();
  co_await WaitUntilTimeless([] { return GameStateManager::Instance().IsRemoteDataLoaded; });
  co_await WaitUntilTimeless([] { return UserDataManager::Instance().IsInitilized; });
  ListenToSave();
  Data::UserData::Instance().OnLoadFinished().Subscribe(this, [this] { ListenToSave(); });
  IsInitilized = true;

  const auto loaded = [this] { return WaitWhile([this] { return IsLoading(); }); };
  LoadStartDashMission();
  LoadDailyMission();
  LoadCityMission(Define::City::CITY_ID_FIRST);
  co_await loaded();
  RefreshCityMission();
  co_await loaded();
  ResumeCheckMissions();
}

Task<> MissionManager::MakeNoticeViews() {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::View_MissionNotice);
  if (!prefab) co_return;
  for (Ref<MissionNoticeView>& view : mNoticeGOPool) {
    view = ResManager::InstantiateGameObject(prefab, mNoticeParent)->GetComponent<MissionNoticeView>();
    view->sceneObject().SetActive(false);
  }
}

void MissionManager::ListenToSave() {
  const Data::UserData& save = Data::UserData::Instance();
  mPartnerChanges.Dispose();
  mPartnerGains.Dispose();
  mPartnerChanges = save.mPlayer->OnChangedPartner.Add(this, [this](int partnerId) { ChangePartner(partnerId); });
  mPartnerGains = save.mItem->OnGetPartner.Add(this, [this](int partnerId) { GetPartner(partnerId); });
}

void MissionManager::LoadCityMission(int cityId, SetCallback finished, Callback<> failed) {
  LoadSet(Format(CITYMISSION_ADDRESS_FORMAT, cityId), loading_citymission, loadedCityMissions[cityId], finished,
          failed);
}

void MissionManager::LoadStartDashMission(SetCallback finished, Callback<> failed) {
  const AssetAddress address = AddressableKeyEnum::SDMissionData;
  LoadSet(address.text, loading_startdashmission, startdashMissions, finished, failed);
}

void MissionManager::LoadDailyMission(SetCallback finished, Callback<> failed) {
  const AssetAddress address = AddressableKeyEnum::DailyMissionData;
  LoadSet(address.text, loading_dailymission, dailyMissions, finished, failed);
}

// `busy` and `cache` are members or nodes of a map, and so stay where they are.
void MissionManager::LoadSet(const std::string& address, bool& busy, SetPtr& cache, SetCallback finished,
                             Callback<> failed) {
  if (busy) return failed();
  if (cache) return finished(cache);
  busy = true;
  const auto loaded = [&busy, &cache, finished, failed](const SetPtr& set) {
    busy = false;
    if (!set) return failed();
    set->Initialize();
    cache = set;
    finished(set);
  };
  LoadMasterTable<MissionDatas>(address, Bind(this, loaded));
}

void MissionManager::LoadEventMission(const std::string& address, SetCallback finished, Callback<> failed,
                                      EventRun run) {
  StartRoutine(LoadEventSet(address, finished, failed, std::move(run)));
}

Task<> MissionManager::LoadEventSet(std::string address, SetCallback finished, Callback<> failed, EventRun run) {
  bool isNew = false;
  if (loadingEventMissionList.contains(address)) {
    co_await WaitWhile([&] { return loadingEventMissionList.contains(address); });
  } else if (!eventMissionsDict.contains(address)) {
    loadingEventMissionList.insert(address);
    const Completion<SetPtr> loading;
    LoadMasterTable<MissionDatas>(address, loading);
    if (const SetPtr set = co_await loading) {
      set->Initialize();
      eventMissionsDict[address] = set;
      isNew = true;
    }
    loadingEventMissionList.erase(address);
  }

  const SetPtr set = ValueOrDefault(eventMissionsDict, address);
  if (!set) co_return failed();
  // The period comes first, or an event that has ended would gain progress.
  set->validtime_start = ToDateTime(run.start);
  set->validtime_end = ToDateTime(run.end);
  const bool forgotten = TakeEventSavesForRun(*set, run);
  if (isNew) {
    UpdateActiveEventMission(address, DateTimeUtil::Now());
  } else if (forgotten) {
    // The active missions and their handlers still hold the former run's saves.
    UpdateActiveMission();
  }
  finished(set);
}

// Every run of a recurring event brings the same set, so its mission saves would carry one run's progress and claims
// into the next. The schedule names each run, and the group save keeps the name of the run that its saves belong to: a
// run of another name that starts later forgets them, since the run before is past its grace period, or the
// finished-event pass would have settled them, so nothing of it is owed any more. The start only orders two runs: one
// published again with another start keeps its name, and with it the player's progress.
bool MissionManager::TakeEventSavesForRun(const MissionDatas& set, const EventRun& run) {
  const int64_t now = DateTimeUtil::NowSeconds();
  if (now < run.start || now >= run.end) return false;
  Data::User::MissionSaves& saves = *Data::UserData::Instance().mMissions;
  Data::User::EventMissionGroupSave& group = saves.mEventMissionGroupSaves[set.cityid];
  // A run that the server leaves unnamed may be the named one moved or the next: the to-dos are not forgotten on so
  // little, and the save keeps its name for the next load that names the run.
  if (run.scheduleId.empty() && !group.ScheduleID.empty()) return false;
  // A save written before runs were named knows its run by the start alone; one of 0 was written before runs were told
  // apart at all, and its progress may well be this run's.
  const bool ours =
      group.ScheduleID.empty() ? group.ValidAt == run.start || group.ValidAt == 0 : group.ScheduleID == run.scheduleId;
  if (ours) {
    if (group.ScheduleID == run.scheduleId && group.ValidAt == run.start) return false;
    group.ScheduleID = run.scheduleId;
    group.ValidAt = run.start;
    Data::UserData::Instance().SaveMissionData();
    return false;
  }
  // A later run's, which an earlier one that runs again, as when the clock is set back, leaves alone.
  if (group.ValidAt >= run.start) return false;
  Log::Info("Event {} starts its run {}: the to-dos of the run that began at {} are forgotten", set.cityid,
            run.scheduleId, group.ValidAt);
  saves.RemoveEventMissionSaveAll(set.cityid);
  group = {.ValidAt = run.start, .ScheduleID = run.scheduleId};
  Data::UserData::Instance().SaveMissionData();
  return true;
}

MissionManager::SetPtr MissionManager::CitySet(int cityId) const { return ValueOrDefault(loadedCityMissions, cityId); }

MissionManager::SetPtr MissionManager::EventSet(int eventId) const {
  for (const auto& [address, set] : eventMissionsDict) {
    if (set->cityid == eventId) return set;
  }
  return nullptr;
}

}  // namespace jorvel
