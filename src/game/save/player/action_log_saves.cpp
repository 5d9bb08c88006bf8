/*
 * Keeps the counters of days and time played, and converts them and the queues of unposted records
 * to and from bytes. Two clocks are followed side by side: the date decides the days, and the
 * scene's unscaled time decides the seconds played. Each count measures from the marks that the
 * last one left, then moves both marks on.
 */
#include "game/save/player/action_log_saves.h"

#include "engine/scene/time.h"
#include "game/core/time/date_time_util.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {

// The constructor calls this after the members have their default values. A later call leaves the
// totals of days and play time as they are.
void ActiionLogSaves::InitWork() {
  mActionLogList.clear();
  mActionLogCertaintySendList.clear();
  InitLastSessionTime();
  m_Store_CountryCode_Google = m_Store_CountryCode_iOS = m_Store_CountryCode_Amazon = "";
  m_Store_CurrencyCode_Google = m_Store_CurrencyCode_iOS = m_Store_CurrencyCode_Amazon = "";
  mResourceLoadID = 0;
  mBuckupFlagsJson.clear();
}

void ActiionLogSaves::CountPlayTime() {
  using namespace DateTimeUtil;
  const DateTime now = Now();
  // Compares the next day change after each time, not the calendar dates. If the day changed at
  // 4:00, then 3:00 and 5:00 of one date would belong to different game days.
  const int64_t days = BetweenDays0(GetNextDayChangeTime(mLastSettionTime), GetNextDayChangeTime(now));
  // With a run of 4 days, a gap of 1 makes it 5, while a gap of 3 starts again at 1. Either way
  // the total grows by one, since it counts days played, not days passed. A clock turned back
  // changes none of these.
  if (days > 0) {
    ++mTotalPlayDays;
    mContinuousDays = days == 1 ? mContinuousDays + 1 : 1;
    mIntervalDays = static_cast<int32_t>(days);
  }
  // Play time is the time that the game ran: a clock moved, or a computer asleep, while the game is open adds none.
  const double awake = Time::unscaledTime();
  // The fraction is carried over, as frequent counts would otherwise lose it each time. From 10.0
  // to 12.75 with 0.5 carried makes 3.25: 3 seconds are added and 0.25 is kept.
  const double played = std::max(0.0, awake - mAwakeAtLastCount) + mPlayedFraction;
  const auto wholeSeconds = static_cast<int64_t>(played);
  mTotalPlayTime += wholeSeconds;
  mPlayedFraction = played - static_cast<double>(wholeSeconds);
  mAwakeAtLastCount = awake;
  mLastSettionTime = now;
}

// Counts first, so that the save holds the new totals.
void ActiionLogSaves::UpdatePlayTime() {
  CountPlayTime();
  UserData::Instance().SaveActionLogs();
}

// Moves both marks together, so that neither clock counts the time before now. The carried
// fraction of a second stays.
void ActiionLogSaves::InitLastSessionTime() {
  mLastSettionTime = DateTimeUtil::Now();
  mAwakeAtLastCount = Time::unscaledTime();
}

// The stamp is set before packing so that the bytes contain it, which also changes the caller's
// object.
Bytes ActiionLogSaves::Serialize(ActiionLogSaves& saves) {
  saves.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(saves);
}

ActiionLogSaves ActiionLogSaves::Deserialize(ByteSpan bytes) {
  ActiionLogSaves saves = FromLz4MessagePack<ActiionLogSaves>(bytes);
  // The time for which the game was closed is not play time.
  saves.InitLastSessionTime();
  return saves;
}

// Runs after a read, as Describe registers it, and so keeps the rule that no queue entry is null
// whatever the file held.
void ActiionLogSaves::DropNullEntries() {
  std::erase(mActionLogList, nullptr);
  std::erase(mActionLogCertaintySendList, nullptr);
}

void ActiionLogSaves::ActiionLogSave::Describe(ArrayFields<ActiionLogSave>& f) {
  f("kind", &ActiionLogSave::kind);
  f("log", &ActiionLogSave::log);
  f.OldestFormEnds();
  f("id", &ActiionLogSave::id);
}

// The order here is the stored order, so moving a line would read existing files into the wrong
// members. It differs from the order in the class: mShopEntryNum comes last here.
void ActiionLogSaves::Describe(ArrayFields<ActiionLogSaves>& f) {
  f.NeverBlank();
  f("version", &ActiionLogSaves::version);
  f("mSaveTimeStamp", &ActiionLogSaves::mSaveTimeStamp);
  f("mActionLogList", &ActiionLogSaves::mActionLogList);
  f("mActionLogCertaintySendList", &ActiionLogSaves::mActionLogCertaintySendList);
  f("mLastSettionTime", &ActiionLogSaves::mLastSettionTime);
  f("mTotalPlayDays", &ActiionLogSaves::mTotalPlayDays);
  f("mContinuousDays", &ActiionLogSaves::mContinuousDays);
  f("mIntervalDays", &ActiionLogSaves::mIntervalDays);
  f("mTotalPlayTime", &ActiionLogSaves::mTotalPlayTime);
  f("mNightModeEntryNum", &ActiionLogSaves::mNightModeEntryNum);
  f("mJorvelModeEntryNum", &ActiionLogSaves::mJorvelModeEntryNum);
  f("mMissionEntryNum", &ActiionLogSaves::mMissionEntryNum);
  f("mTakePhotoNum", &ActiionLogSaves::mTakePhotoNum);
  f("mOpenStarTrunkInJorvelModeNum", &ActiionLogSaves::mOpenStarTrunkInJorvelModeNum);
  f("mOpenStarTrunkInNomalModeNum", &ActiionLogSaves::mOpenStarTrunkInNomalModeNum);
  f("mCountAltJorvelIcon", &ActiionLogSaves::mCountAltJorvelIcon);
  f("mLastTimeSuspendResumeLogSent", &ActiionLogSaves::mLastTimeSuspendResumeLogSent);
  f("mTutorialPassedCount", &ActiionLogSaves::mTutorialPassedCount);
  f("mAgeDialogPopCount", &ActiionLogSaves::mAgeDialogPopCount);
  f("m_Store_CountryCode_Google", &ActiionLogSaves::m_Store_CountryCode_Google);
  f("m_Store_CountryCode_iOS", &ActiionLogSaves::m_Store_CountryCode_iOS);
  f("m_Store_CountryCode_Amazon", &ActiionLogSaves::m_Store_CountryCode_Amazon);
  f("m_Store_CurrencyCode_Google", &ActiionLogSaves::m_Store_CurrencyCode_Google);
  f("m_Store_CurrencyCode_iOS", &ActiionLogSaves::m_Store_CurrencyCode_iOS);
  f("m_Store_CurrencyCode_Amazon", &ActiionLogSaves::m_Store_CurrencyCode_Amazon);
  f("mResourceLoadID", &ActiionLogSaves::mResourceLoadID);
  f("mMapLoadID", &ActiionLogSaves::mMapLoadID);
  f("mPuzzleLoadID", &ActiionLogSaves::mPuzzleLoadID);
  f("mShopEntryNum", &ActiionLogSaves::mShopEntryNum);
  f.AfterRead(&ActiionLogSaves::DropNullEntries);
}

}  // namespace jorvel::Data::User
