// The to-do goals: one set for each city, a daily set, the beginner's ("start-dash") set and one for each event.
// The manager loads them, binds those that are active to what makes them progress, and announces those that clear.
// A mission's progress is in the save, which the manager changes and whoever caused the change writes, except for the
// day's login to an event, which the manager writes itself. See docs/events.md.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "game/city/time_zone.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/events/missions/mission_kinds.h"
#include "game/master/mission_datas.h"
#include "game/shop/item_data.h"

namespace jorvel {

class MissionNoticeView;
struct MissionHooks;

class MissionManager : public SingletonComponent<MissionManager> {
 public:
  using KIND = Define::Mission::KIND;
  using TimeZone = Define::City::TimeZone;
  using MissionData = MissionDatas::MissionData;
  using MissionPtr = std::shared_ptr<MissionData>;
  using SetPtr = std::shared_ptr<MissionDatas>;
  using SetCallback = Callback<const SetPtr&>;
  // One run of an event: the schedule that names it, and when it counts, in Unix seconds.
  struct EventRun {
    std::string scheduleId;
    int64_t start = 0;
    int64_t end = 0;
  };

  static constexpr std::string_view CITYMISSION_ADDRESS_FORMAT = "MissionData{0:D3}";

  static void Describe(ComponentFields<MissionManager>& f);

  // Loading. Exactly one callback runs: inside the call for a set that has been loaded before. The first three fail
  // at once while a load of their kind is running.

  void LoadCityMission(int cityId, SetCallback finished = {}, Callback<> failed = {});
  void LoadStartDashMission(SetCallback finished = {}, Callback<> failed = {});
  void LoadDailyMission(SetCallback finished = {}, Callback<> failed = {});
  // The set counts for the run's time.
  void LoadEventMission(const std::string& address, SetCallback finished, Callback<> failed, EventRun run);
  // Event sets do not count.
  bool IsLoading() const { return loading_citymission || loading_startdashmission || loading_dailymission; }
  // Null until it has loaded.
  const SetPtr& StartdashMissionData() const { return startdashMissions; }
  // By address.
  const OrderedMap<std::string, SetPtr>& EventMissionDict() const { return eventMissionsDict; }

  // Choosing the active missions. Each choice drops every handler, those in the puzzle too, and registers anew.
  // It is refused, with false, before start-up and while `IsLoading`.

  // Only these two load the city's set first.
  void ChangeCity(int cityId);
  void RefreshCityMission();
  bool ChangeActiveCityMission(int cityId);
  bool ChangeActiveCityMission(int cityId, int displayId, TimeZone zone);
  // For the active city, at the player's stage and time zone. A new stage calls it, once its "PuzzleGame" exists.
  bool UpdateActiveMission();
  bool UpdateActiveMission(int cityId, int displayId, TimeZone zone);
  static bool CheckMissionActive(const MissionData& mission, DateTime now, int cityId, int displayId, TimeZone zone);
  // `puzzle` is null outside a stage.
  void SetMissionCallBack(const MissionData& mission, MissionHooks* puzzle);

  // What the rest of the game reports.

  void UsePreBooster(int count) { mProgress.OnUsePreBooster.Emit(count); }
  void UsePuzzleBooster(int count) { mProgress.OnUsePuzzleBooster.Emit(count); }
  void OpenStarTrunk() { mProgress.OnOpenStarTrunk.Emit(); }
  void OpenSouvenirBox() { mProgress.OnOpenSouvenirBox.Emit(); }
  void NightCityEnter() { mProgress.OnNightCityEnter.Emit(); }
  void StageClearDirect_MailBox() { mProgress.OnStageClearMailBox.Emit(); }
  void TakePhoto(bool happening, int partnerId, int hiddenCount);
  void MyPagePhotoChange() { mProgress.OnMyPagePhotoChange.Emit(); }
  void MyPageNameChange() { mProgress.OnMyPageNameChange.Emit(); }
  void FriendRequest() { mProgress.OnFriendRequest.Emit(); }
  void MakeFriend(int count) { mProgress.OnMakeFriend.Emit(count); }
  void SendHeart() { mProgress.OnFriendSendHeart.Emit(); }
  void GetPartnerFromMission() { mProgress.OnGetPartnerFromMission.Emit(); }
  void AddDailyStar(int count) { mProgress.OnAddDailyStar.Emit(count); }
  void LoginWhileEventValid(int eventId) { mProgress.OnLoginWhileEventValid.Emit(eventId); }
  void ClearChanceStage_ForceClear() { mProgress.OnStageClearChance_Force.Emit(); }
  // The save reports these two by itself.
  void ChangePartner(int /*partnerId*/) { mProgress.OnChangePartner.Emit(); }
  void GetPartner(int partnerId);

  // Recounts the missions of these kinds, whose values are totals kept elsewhere, and checks for clears.
  void UpdateMissionValuesDirect(const std::vector<KIND>& kinds);
  void UpdateMissionDirectUnitProess(const MissionData& mission);
  // Calls back with the id of each event that has not counted a login on this game day, then writes the missions: a
  // visit that only logs in saves nothing else, and would lose the day.
  void UpdateEventMission_Login(const Callback<int>& countLogin);

  // Clearing.

  // Runs every frame while checking is on, and also starts the daily set over on a new game day. True when any cleared.
  bool CheckClearActiveMissions();
  bool IsCheckingMission() const { return isChecking; }
  void PauseCheckMissions();
  void ResumeCheckMissions();
  void ResetDailyMission();

  static int GetProgressValue(const MissionData& mission);
  static int GetClearValue(const MissionData& mission);
  // From 0 to 1.
  static float GetProgressPer(const MissionData& mission);
  static float ProgressShare(int progress, int goal);
  static bool CheckClear(const MissionData& mission) { return GetProgressValue(mission) >= GetClearValue(mission); }
  static std::string GetDescription(const MissionData& mission);

  // Rewards. A mission "needs closing" while its reward waits.

  // Recounts the chosen sets, and sets the badges. `endress` has no effect.
  void UpdateNeedCloseCounts(bool city, bool daily, bool endress, bool event);
  // As last counted.
  int NeedCloseCountDaily() const { return mNeedCloseCount_Daily; }
  int NeedCloseCountActiveCity() const { return mNeedCloseCount_ActiveCity; }
  int NeedCloseCountEvent() const { return mNeedCloseCount_Event; }
  // A set that is not loaded counts nothing. The third counts the beginner's set and every event's.
  int GetCountNeedClosedCity(int cityId) const;
  int GetCountNeedClosedDaily() const;
  int GetCountNeedClosedEvent() const;
  // These load the set first, and give 0 when that fails.
  void GetCountNeedClosedCity(int cityId, Callback<int> counted);
  // The missions that need closing, and all the others.
  void GetCountClosedAndNotClosedCity(int cityId, Callback<int, int> counted);
  void GetCountNeedClosedDaily(Callback<int> counted);
  // Of the beginner's set alone.
  void GetCountNeedClosedEvent(Callback<int> counted);

  // These clear missions without a notice, except those that count other missions.
  void GrantAllClear_City(int cityId, bool day, bool night);
  void GrantAllClear_Daily();
  void GrantAllClear_Beginner();
  // The rewards that an ended event has left waiting; its progress is forgotten. The caller grants them and saves.
  std::vector<ItemData> GetClosedEventMissionRewards(const std::string& address);
  // Whether every reward has been taken. False before the set has loaded.
  bool IsAllClearBeginnerMissions() const;

  bool IsInitilized = false;

 private:
  using Missions = std::vector<MissionPtr>;

  // As the action log numbers them. The beginner's set counts as an event.
  enum class ToDoType { City = 1, Daily, Event };

  struct NoticeInfo {
    MissionPtr mMissionData;
  };

  // What decides whether a mission is active, and where its handlers go.
  struct Situation {
    DateTime now;
    int cityId;
    int displayId;
    TimeZone zone;
    MissionHooks* puzzle;
  };

  struct ProgressEvents {
    Event<int> OnUsePreBooster;
    Event<int> OnUsePuzzleBooster;
    Event<> OnOpenStarTrunk;
    Event<> OnOpenSouvenirBox;
    Event<> OnNightCityEnter;
    Event<> OnPhoto;
    Event<> OnPhotoHappening;
    Event<int> OnPhotoHidden;
    // By partner id.
    std::map<int, Event<>> OnPhotoPartner;
    Event<> OnMyPagePhotoChange;
    Event<> OnMyPageNameChange;
    Event<> OnChangePartner;
    Event<> OnFriendRequest;
    Event<int> OnMakeFriend;
    Event<> OnFriendSendHeart;
    Event<> OnGetPartner;
    Event<> OnGetPartnerFromMission;
    Event<int> OnAddDailyStar;
    Event<int> OnLoginWhileEventValid;
    Event<> OnStageClearChance_Force;
    Event<> OnStageClearMailBox;
  };

  void Start() override;
  Task<> StartUp();
  Task<> MakeNoticeViews();
  void ListenToSave();
  void LoadSet(const std::string& address, bool& busy, SetPtr& cache, SetCallback finished, Callback<> failed);
  Task<> LoadEventSet(std::string address, SetCallback finished, Callback<> failed, EventRun run);
  // Whether the saves held an earlier run's progress, which is now forgotten.
  bool TakeEventSavesForRun(const MissionDatas& set, const EventRun& run);
  SetPtr CitySet(int cityId) const;

  bool CanActivate() const { return IsInitilized && !IsLoading(); }
  bool UpdateActiveMissionAtPlayer(int cityId);
  void Activate(const SetPtr& set, const Situation& situation, Missions& active);
  void UpdateActiveEventMission(const std::string& address, DateTime now);
  int _UpdateActiveEventMissionSub(const SetPtr& set, Situation situation);
  void BindToGame(const MissionData& mission, bool inPuzzle);
  SetPtr EventSet(int eventId) const;

  // What a check would do with the mission, its save as it stands. The check asks of every active mission in every
  // frame whether it would move, and so looks each save up once.
  enum class Move { None, Clear, PastOneThird, PastTwoThirds };
  static Move NextMove(const MissionData& mission, const Data::User::MissionSave& save);
  bool CheckMissions(const Missions& active, ToDoType type, const std::function<int()>& countCleared);
  void LogProgress(const MissionData& mission, ToDoType type);
  bool StartNewDayIfDue();
  Task<> MissionCheckCoroutine();
  bool HasWorkToCheck() const;
  double SecondsToNewDay() const;
  Task<> MissionNoticeCoroutine();
  Ref<MissionNoticeView> ViewForNextNotice() const;

  static int CountNeedClosed(const SetPtr& set);
  void GrantAllBut(KIND skipped, const SetPtr& set);

  Ref<Transform> mNoticeParent;

  // Every set stays for as long as the manager. An entry may be null.
  SetPtr startdashMissions;
  SetPtr dailyMissions;
  std::map<int, SetPtr> loadedCityMissions;
  OrderedMap<std::string, SetPtr> eventMissionsDict;
  bool loading_startdashmission = false;
  bool loading_dailymission = false;
  bool loading_citymission = false;
  std::set<std::string> loadingEventMissionList;

  int activeCityID = 0;
  Missions activeStartdashMissions;
  Missions activeDailyMissions;
  Missions activeCityMissions;
  // By event id.
  OrderedMap<int, Missions> activeEventMissions;
  ProgressEvents mProgress;
  Subscription mPartnerChanges;
  Subscription mPartnerGains;

  int mNeedCloseCount_Event = 0;
  int mNeedCloseCount_Daily = 0;
  int mNeedCloseCount_ActiveCity = 0;
  // A reward waits in some city.
  bool mAllCityCheckNeedCloseResult = false;

  bool isChecking = false;
  Routine mCheckRoutine;
  Routine mNoticeRoutine;
  std::deque<NoticeInfo> clearDisplayMissions;
  // Two, so that one can come while the other leaves.
  std::array<Ref<MissionNoticeView>, 2> mNoticeGOPool;
};

}  // namespace jorvel
