// Play sessions, and what the log does when the game is paused and resumed.
#include "engine/base/far_marks.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {
namespace {

using Data::UserData;
using OtherFlag = Define::OtherFlag::Id;

// How often a device that has never logged in is reported.
constexpr int kHoursBetweenDeviceRecords = 24;

bool HasFlag(OtherFlag flag) { return UserData::Instance().mPlayer->OtherFlag.IsOn(flag); }

// Adds up one kind of stay over several visits. Started at 100 and finished at 160, it adds 60;
// started again at 200 and finished at 230, it brings the total to 90. A second start during a
// visit keeps the first one's time.
void TimeStay(bool isFinish, int64_t& start, int64_t& total) {
  const int64_t now = DateTimeUtil::NowSeconds();
  if (isFinish) {
    // A finish without a start is normal, as the end of a session ends both stays. Without this
    // test it would add the whole Unix time to the total.
    if (start > 0) total += now - start;
    start = 0;
  } else if (start == 0) {
    start = now;
  }
}

// A device that has logged in is reported on every call, any other only when the last report is 24
// hours old: after 5 hours, the first is reported and the second is not.
void ReportDevice() {
  const auto saves = UserData::Instance().mActionLogSaves;
  const DateTime now = DateTimeUtil::Now();
  TakeBackFarMark(saves->mLastTimeSuspendResumeLogSent, now, "The last record of the device");
  const bool due = DateTimeUtil::BetweenHours(saves->mLastTimeSuspendResumeLogSent, now) >= kHoursBetweenDeviceRecords;
  if (!due && !HasFlag(OtherFlag::FirstLogined)) return;
  ActionLogManager::Send_device({.os = QTXNative::getOSName() + " " + QTXNative::getOSVersion()}, true);
  AppsFlyerManager::SendEvent_device();
  // Outside a trial play, Send_device has marked the save as changed, so the SaveChanges that ends
  // OnApplicationPause writes this time too.
  saves->mLastTimeSuspendResumeLogSent = now;
}

// Muted, without the connecting panel, and whatever the answer.
void PutAdvertisingID(const std::string& id) { ApiRequest::PutMeIdfa({id}, {}, {}, true, false); }

}  // namespace

void ActionLogManager::SetPlaySessionsTime(bool isFinish) {
  if (isFinish) {
    mSession.PlayEndTime = DateTimeUtil::NowSeconds();
    SetPlaySessionsTimeMap(true);
    SetPlaySessionsTimePuzzle(true);
  } else {
    // A repeated start keeps the first time. Clearing the end below reopens a session that was
    // finished but not yet logged, and PlaySessionLog then drops it unless it is finished again.
    if (mSession.PlayStartTime == 0) mSession.PlayStartTime = DateTimeUtil::NowSeconds();
    mSession.PlayEndTime = 0;
  }
}

void ActionLogManager::SetPlaySessionsTimeMap(bool isFinish) {
  TimeStay(isFinish, mSession.MapStartTime, mSession.MapStayTime);
}

void ActionLogManager::SetPlaySessionsTimePuzzle(bool isFinish) {
  TimeStay(isFinish, mSession.PuzzleStartTime, mSession.PuzzleStayTime);
}

void ActionLogManager::PlaySessionLog() {
  const Session session = std::exchange(mSession, {});
  if (session.PlayStartTime == 0 || session.PlayEndTime == 0) return;
  // What neither stay accounts for: a session from 1000 to 1600 with 200 on the map and 300 in
  // puzzles leaves 100. Stays that overlap could make it negative, and it is then logged as 0.
  const int64_t elsewhere = session.PlayEndTime - session.PlayStartTime - session.MapStayTime - session.PuzzleStayTime;
  Send_play_sessions({.start_time = session.PlayStartTime,
                      .end_time = session.PlayEndTime,
                      .load_time = std::max<int64_t>(elsewhere, 0),
                      .map_time = session.MapStayTime,
                      .puzzle_time = session.PuzzleStayTime},
                     false);
  // The record is queued without a request, so that it is in the file before the post starts.
  SaveChanges();
  SendStack();
}

void ActionLogManager::OnApplicationPause(bool paused) {
  if (!IsInitilized) return;
  if (paused) {
    if (tempIDFA.empty()) tempIDFA = GameMain::Statics().AdInfo.Id;
  } else {
    UserData::Instance().mActionLogSaves->InitLastSessionTime();
  }
  UpdatePlayTime();
  if (!paused) RefreshAdvertisingID();
  ReportDevice();
  // There may be no further frame.
  SaveChanges();
}

// The player may have changed it while away.
void ActionLogManager::RefreshAdvertisingID() {
  if (!UserDataManager::Instance().IsInitilized || !HasFlag(OtherFlag::GDPR_Advertisement)) return;
  GameMain::Instance().StartGetAdInfoWait(Bind(this, [this](bool succeeded) { OnAdvertisingID(succeeded); }));
}

void ActionLogManager::OnAdvertisingID(bool succeeded) {
  const std::string& id = GameMain::Statics().AdInfo.Id;
  // The comparison is with the id of the first pause, which is not moved on here, so a changed id
  // is put again at later resumes.
  if (!succeeded || id.empty() || id == tempIDFA) return;
  // The answer comes later than the question, and the consent may have been withdrawn in between,
  // so the flag is read again.
  PutAdvertisingID(HasFlag(OtherFlag::GDPR_Advertisement) ? id : "");
}

}  // namespace jorvel
