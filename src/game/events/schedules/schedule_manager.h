// The server's schedules: timed records that switch notices, events, sales, campaigns and settings on and off.
// A screen that needs them awaits `Refresh()`. See docs/events.md.
#pragma once

#include <map>
#include <set>

#include "game/core/lifetime/singleton_component.h"
#include "game/events/notice_manifest.h"
#include "game/events/schedule_kinds.h"
#include "wire/schedule_records.h"

namespace jorvel {

struct PresentCarnivalData;

namespace Data::User {
class BoostRushSave;
class IEventSave;
class PresentCarnivalSave;
}  // namespace Data::User

class ScheduleManager : public SingletonComponent<ScheduleManager> {
 public:
  using Schedule = Jorvel_App_API::Schedule;
  // Keeps the response that it is part of alive.
  using SchedulePtr = std::shared_ptr<Schedule>;
  using NoticePtr = std::shared_ptr<NoticeScheduleManifest>;
  // The data is null except for a present carnival.
  using FinishedEventCallback =
      Callback<const Schedule&, std::shared_ptr<Data::User::IEventSave>, std::shared_ptr<PresentCarnivalData>>;

  static void Describe(ComponentFields<ScheduleManager>&) {}

  static bool IsValid(const Schedule& schedule, int64_t now) {
    return schedule.ValidAt <= now && now < schedule.InvalidAt;
  }

  bool NeedUpdate() const { return !mScheduleResponse; }
  // False while offline or before the manager's first frame. Neither callback runs then, nor while a response is held.
  // A call during an open fetch joins that fetch.
  bool StartGetScheduleConnection(bool mute, Callback<> succeeded, Callback<> failed);
  // What a successful fetch does with its answer. Nothing is dispatched.
  void HoldResponse(Jorvel_App_API::ScheduleResponse response);
  // Makes the next fetch a real one. The schedules that are known and current stay so until then.
  void ClearResponce() { mScheduleResponse = nullptr; }

  // Hands every schedule that is due to its consumer, and skips those that cannot be read. An event's data may still
  // be loading when this returns.
  void UpdateActiveSchedules();
  // When they need it: fetches them, empties the notice board and dispatches. False when no fetch was made.
  Task<bool> Refresh();
  // Hands over the save of each event that has ended, and then removes it. The caller grants the rewards and saves.
  // `finished` hears whether there was any; it runs inside this call unless something has to load.
  void StartCheckFinishedEvents(FinishedEventCallback process, Callback<bool> finished = {});

  // Null when there is no such schedule.
  SchedulePtr GetSchedule(const std::string& id) const;
  // Every schedule of the last successful fetch, by id, whether due or not.
  const std::map<std::string, SchedulePtr>& KnownSchedules() const { return mSchedulesDict; }
  SchedulePtr GetScheduleEventToDo(const std::string& id) const;
  // Null while no such event is current.
  std::shared_ptr<Data::User::BoostRushSave> mCurrentSave_BoostRush() const;
  std::shared_ptr<Data::User::PresentCarnivalSave> mCurrentSave_PresentCarnival() const;

  // Makes the next frame report every valid schedule as a change.
  void SetDirtyChangeActions() { mCheckSchedules.clear(); }
  // Drops the listeners, except those of sales, campaigns and settings.
  void ClearActions();

  // A schedule has begun or ended.
  Event<> OnChangeValidSchedules;
  // Each text is a schedule's id, and each number its start.
  Event<Define::Schedule::EVENTTYPE, const std::string&> OnLoadFinishedEvent;
  Event<Define::Schedule::NOTICETYPE, NoticePtr, const std::string&> OnLoadFinishedNotice;
  Event<Define::Schedule::SALETYPE, const std::string&, int64_t> OnLoadFinishedSale;
  Event<Define::Schedule::CAMPAIGNTYPE, const std::string&, int64_t> OnLoadFinishedCampaign;
  // The cities that have newly opened, by day and by night.
  Event<const std::vector<int>&, const std::vector<int>&> OnLoadFinishedControl;
  Event<> OnFinishedUpdateSchedules;

  // As of the last dispatch. Each pointer may be null.
  SchedulePtr mCurrentSchedule_BoostRush;
  SchedulePtr mCurrentSchedule_PresentCarnival;
  SchedulePtr mCurrentSchedule_Setting;
  // By schedule id. Entries stay after their event has ended.
  OrderedMap<std::string, SchedulePtr> mCurrentSchedule_EventToDo;
  std::vector<NoticePtr> mCurrentSchedule_ImportantNotice;
  std::vector<NoticePtr> mCurrentSchedule_OtherNotice;

  bool IsInitilized = false;
  // Validity has been looked at since the last `ClearActions`.
  bool HasFirstMonitorSchedules = false;
  // The events whose data is still loading.
  int mLoadingCount = 0;

 private:
  struct DispatchPass {
    int64_t now = 0;
    std::string formerCarnivalId;
    bool sawCarnival = false;
  };

  void Start() override;
  void EndFetch(bool succeeded);
  Task<> CheckActiveSchedules();
  void MonitorSchedules();
  // The soonest second after this one in which a schedule begins or ends.
  std::optional<int64_t> NextTurn() const;

  void Dispatch(const SchedulePtr& schedule, DispatchPass& pass);
  void DispatchNotice(const Schedule& schedule);
  void DispatchCampaign(const Schedule& schedule);
  void DispatchSale(const Schedule& schedule);
  void DispatchSetting(const SchedulePtr& schedule, int64_t now);
  void DispatchEvent(const SchedulePtr& schedule, DispatchPass& pass);
  void DispatchBoostRush(const SchedulePtr& schedule);
  void DispatchPresentCarnival(const SchedulePtr& schedule, DispatchPass& pass);
  void DispatchEventMission(const SchedulePtr& schedule);

  Task<> ProcessFinishedEvents(FinishedEventCallback process, Callback<bool> finished);

  std::shared_ptr<Jorvel_App_API::ScheduleResponse> mScheduleResponse;
  std::map<std::string, SchedulePtr> mSchedulesDict;
  // The ids that were valid in the last frame.
  std::set<std::string> mCheckSchedules;
  bool mConnecting = false;
  // Those who wait for the open fetch.
  Event<bool> mFetchEnded;
};

}  // namespace jorvel
