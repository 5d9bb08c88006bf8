// The check for clears, in each frame in which the player's progress may have moved, and the notices that follow them.
#include "engine/async/timeless_wait.h"
#include "engine/base/far_marks.h"
#include "engine/scene/agenda.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/clock_second.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/missions/mission_notice_view.h"
#include "game/save/player/option.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using MissionData = MissionDatas::MissionData;
using Define::Jorvel::BadgeType;

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
// The shares of the way to a clear that are noted in the action log, once each.
constexpr float kFirstNotedShare = 1.0f / 3;
constexpr float kSecondNotedShare = 2.0f / 3;
// From the top of the screen.
constexpr Vector3 kNoticePlace{0, -55, 0};

Data::User::MissionSaves& Saves() { return *Data::UserData::Instance().mMissions; }

int CountCleared(const MissionManager::SetPtr& set) { return set ? Saves().GetMissionClearCount(*set) : 0; }

// The end of the day's to-dos, taken back to today's when a clock once far ahead left it there: the to-dos of that far
// day are today's, claimed or not, and the next day brings new ones. The far day is not begun again.
DateTime DailyMissionExpireTime() {
  DateTime& expires = Saves().mDailyMissionExpireTime;
  const DateTime far = expires;
  const DateTime now = DateTimeUtil::Now();
  if (TakeBackFarMark(expires, now, DateTimeUtil::GetNextDayChangeTime(now), "The end of the day's to-dos")) {
    RememberDayBegunAhead(Saves().mDaysBegunAhead, ToTimeStamp(far));
    Data::UserData::Instance().SaveMissionData();
  }
  return expires;
}

int64_t StartOfGameDay() { return ToTimeStamp(DailyMissionExpireTime()) - kSecondsPerDay; }

// Only an event has a start.
int64_t SecondsSinceStart(const MissionData& mission) {
  const DateTime start = mission.validtime_start();
  return DateTimeUtil::IsDateTimeDefault(start) ? 0 : DateTimeUtil::NowSeconds() - ToTimeStamp(start);
}

}  // namespace

void MissionManager::PauseCheckMissions() {
  isChecking = false;
  mCheckRoutine.Stop();
  mNoticeRoutine.Stop();
}

void MissionManager::ResumeCheckMissions() {
  if (std::exchange(isChecking, true)) return;
  mCheckRoutine = StartRoutine(MissionCheckCoroutine());
  mNoticeRoutine = StartRoutine(MissionNoticeCoroutine());
}

// A mission moves on with the player's progress, which only the game's own work makes, and a new day comes with the
// clock at a moment known ahead.
Task<> MissionManager::MissionCheckCoroutine() {
  while (isChecking) {
    CheckClearActiveMissions();
    co_await NextFrame();
    while (isChecking && !HasWorkToCheck()) {
      co_await WaitUntilTimeless([this] { return !isChecking || HasWorkToCheck(); }, SecondsToNewDay());
    }
  }
}

// Whether CheckClearActiveMissions would change anything.
bool MissionManager::HasWorkToCheck() const {
  const auto moves = [](const Missions& active) {
    return std::ranges::any_of(
        active, [](const MissionPtr& mission) { return NextMove(*mission, *mission->SaveData()) != Move::None; });
  };
  if (moves(activeStartdashMissions) || moves(activeDailyMissions) || moves(activeCityMissions)) return true;
  if (std::ranges::any_of(activeEventMissions, [&](const auto& entry) { return moves(entry.second); })) return true;
  if (dailyMissions && DailyMissionExpireTime() < DateTimeUtil::Now()) return true;
  const bool waiting = mNeedCloseCount_Event + mNeedCloseCount_Daily + mNeedCloseCount_ActiveCity > 0;
  return Data::UserData::Instance().mOption->GetBadgeValue(BadgeType::Mission) !=
         (mAllCityCheckNeedCloseResult || waiting);
}

double MissionManager::SecondsToNewDay() const {
  if (!dailyMissions) return Agenda::kNothing;
  const double expires = DateTimeUtil::DateTimeToUnixTimeStamp(DailyMissionExpireTime());
  return DateTimeUtil::SecondsUntilSecond(static_cast<int64_t>(std::floor(expires)) + 1);
}

bool MissionManager::CheckClearActiveMissions() {
  const auto countEvents = [this] {
    int count = 0;
    for (const auto& [address, set] : eventMissionsDict) count += CountCleared(set);
    return count;
  };
  bool event =
      CheckMissions(activeStartdashMissions, ToDoType::Event, [this] { return CountCleared(startdashMissions); });
  for (const auto& [eventId, active] : activeEventMissions)
    event |= CheckMissions(active, ToDoType::Event, countEvents);

  const bool isNewDay = StartNewDayIfDue();
  const bool daily =
      CheckMissions(activeDailyMissions, ToDoType::Daily, [this] { return CountCleared(dailyMissions); });
  const bool city =
      CheckMissions(activeCityMissions, ToDoType::City, [this] { return CountCleared(CitySet(activeCityID)); });
  if (city) Saves().SetNeedCityMissionBadge(activeCityID, true);

  UpdateNeedCloseCounts(city, daily || isNewDay, false, event);
  return event || daily || city;
}

MissionManager::Move MissionManager::NextMove(const MissionData& mission, const Data::User::MissionSave& save) {
  if (save.IsClear()) return Move::None;
  const int goal = GetClearValue(mission);
  if (save.Value0() >= goal) return Move::Clear;
  const float share = ProgressShare(save.Value0(), goal);
  if (!save.CheckedProgressLevel1() && share > kFirstNotedShare) return Move::PastOneThird;
  if (!save.CheckedProgressLevel2() && share > kSecondNotedShare) return Move::PastTwoThirds;
  return Move::None;
}

bool MissionManager::CheckMissions(const Missions& active, ToDoType type, const std::function<int()>& countCleared) {
  bool anyCleared = false;
  for (const MissionPtr& mission : active) {
    const auto save = mission->SaveData();
    const Move move = NextMove(*mission, *save);
    if (move == Move::Clear) {
      anyCleared = true;
      save->SetStatus(Data::User::MissionSave::MISSIONSTATUS::CLEAR);
      clearDisplayMissions.push_back({mission});
      ActionLogManager::Send_full_todo({.todo_type = static_cast<int>(type),
                                        .todo_id = mission->id,
                                        .created_date = type == ToDoType::Event ? StartOfGameDay() : 0,
                                        .time_elapsed = SecondsSinceStart(*mission),
                                        .full_num = countCleared()},
                                       false);
    } else if (move == Move::PastOneThird) {
      LogProgress(*mission, type);
      save->SetCheckedProgressLevel1(true);
    } else if (move == Move::PastTwoThirds) {
      LogProgress(*mission, type);
      save->SetCheckedProgressLevel2(true);
    }
  }
  return anyCleared;
}

void MissionManager::LogProgress(const MissionData& mission, ToDoType type) {
  ActionLogManager::Send_split_todo({.todo_type = static_cast<int>(type),
                                     .num = GetProgressValue(mission),
                                     .den = GetClearValue(mission),
                                     .todo_id = mission.id,
                                     .created_date = type == ToDoType::Event ? StartOfGameDay() : 0,
                                     .time_elapsed = SecondsSinceStart(mission)},
                                    false);
}

bool MissionManager::StartNewDayIfDue() {
  // Without the set, the day would be used up with nothing reset.
  if (!dailyMissions || DailyMissionExpireTime() >= DateTimeUtil::Now()) return false;
  const DateTime next = DateTimeUtil::GetNextDayChangeTime();
  Saves().mDailyMissionExpireTime = next;
  // Its to-dos were begun, and perhaps claimed, while the clock was far ahead: they go on as they are.
  if (WasDayBegunAhead(Saves().mDaysBegunAhead, ToTimeStamp(next), DateTimeUtil::NowSeconds())) return true;
  ResetDailyMission();
  return true;
}

void MissionManager::ResetDailyMission() {
  if (!dailyMissions) return;
  for (const auto& [id, mission] : dailyMissions->datas) mission->SaveData()->ResetProgress();
}

Task<> MissionManager::MissionNoticeCoroutine() {
  while (isChecking) {
    co_await WaitUntilTimeless([this] { return !clearDisplayMissions.empty() && ViewForNextNotice(); });
    const Ref<MissionNoticeView> view = ViewForNextNotice();
    view->sceneObject().SetActive(true);
    view->transform().SetLocalPosition(kNoticePlace);
    view->UpdateDisplay(*clearDisplayMissions.front().mMissionData);
    view->PlayAnimation();
    clearDisplayMissions.pop_front();
    co_await NextFrame();
  }
}

// None until the last notice has begun to leave.
Ref<MissionNoticeView> MissionManager::ViewForNextNotice() const {
  Ref<MissionNoticeView> idle;
  for (const Ref<MissionNoticeView>& view : mNoticeGOPool) {
    if (!view || view->playing) return nullptr;
    if (!idle && !view->sceneObject().activeSelf()) idle = view;
  }
  return idle;
}

}  // namespace jorvel
