// The action log's records that are not posted yet, and the counters that it reports with them.
#pragma once

#include "engine/codec/record.h"
#include "game/actionlog/records/kinds.h"

namespace jorvel::Jorvel_App_API {
struct PostActionLogRequest;
}

namespace jorvel::Data::User {

class ActiionLogSaves {
 public:
  static constexpr size_t MAX_STACK_COUNT = 60;

  enum class ResourceDLType : int32_t { None, Compact, Full, Other };

  struct ActiionLogSave {
    Define::ActionLog::KIND kind{};
    // The record's members by name, as `ToValue` gives them. Older files hold an empty list here.
    Value log;
    // 32 hexadecimal digits, unique to the record, which the post carries: the server keeps a record that is posted
    // again once. Empty in an entry of an older file.
    std::string id;

    static void Describe(ArrayFields<ActiionLogSave>& f);
  };
  // Oldest first. No entry is null.
  using Queue = std::vector<std::shared_ptr<ActiionLogSave>>;

  // Starts a request, or refuses with false. It calls `accepted`, on a later frame, only if the server took the batch.
  using Post = std::function<bool(const Jorvel_App_API::PostActionLogRequest&, std::function<void()> accepted)>;

  ActiionLogSaves() { InitWork(); }
  void InitWork();

  // The queue and its post are in actionlog/action_log_queue.cpp.
  // A full ordinary queue loses its oldest entry.
  void Stack(Define::ActionLog::KIND kind, Value record, bool certain);
  // Posts all that is queued, if the device is registered and online. Entries stay until the server has accepted them.
  void Send();
  void Send(const Post& post);

  // For a record that takes the place of `replaced`, as a restored backup or a damaged save's fresh one does: drops the
  // entries that this device has seen posted since they were queued, and adds those of `replaced` that it lacks, so
  // that no record goes out twice from here and none that was never posted is lost.
  void TakeUnpostedFrom(const ActiionLogSaves& replaced);

  // Adds the time that the game ran since the last count, and any change of the game day since then. The second also
  // saves.
  void CountPlayTime();
  void UpdatePlayTime();
  // The time until now was not play time.
  void InitLastSessionTime();

  static Bytes Serialize(ActiionLogSaves& saves);
  static ActiionLogSaves Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<ActiionLogSaves>& f);

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  // At most MAX_STACK_COUNT.
  Queue mActionLogList;
  // The records that must be delivered, however many.
  Queue mActionLogCertaintySendList;

  // When the play time was last brought up to date.
  DateTime mLastSettionTime;
  int32_t mTotalPlayDays = 0;
  int32_t mContinuousDays = 1;
  int32_t mIntervalDays = 0;
  // In seconds.
  int64_t mTotalPlayTime = 0;

  int32_t mNightModeEntryNum = 0;
  int32_t mJorvelModeEntryNum = 0;
  int32_t mMissionEntryNum = 0;
  int32_t mShopEntryNum = 0;
  int32_t mTakePhotoNum = 0;
  int32_t mOpenStarTrunkInJorvelModeNum = 0;
  int32_t mOpenStarTrunkInNomalModeNum = 0;
  // Special-mode trunks opened since that mode ran out of player icons to give.
  int32_t mCountAltJorvelIcon = 0;
  int32_t mTutorialPassedCount = 0;
  int32_t mAgeDialogPopCount = 0;

  // The numbers of the current download, map load and puzzle load.
  int32_t mResourceLoadID = 0;
  int32_t mMapLoadID = 0;
  int32_t mPuzzleLoadID = 0;

  // As the store reported it.
  std::string m_Store_CurrencyCode_Google;
  // Stored, but not used.
  std::string m_Store_CurrencyCode_iOS;
  std::string m_Store_CurrencyCode_Amazon;
  std::string m_Store_CountryCode_Google;
  std::string m_Store_CountryCode_iOS;
  std::string m_Store_CountryCode_Amazon;
  DateTime mLastTimeSuspendResumeLogSent;

  // Nothing from here on is saved. Times are in Unix seconds.
  // Where the game's own clock of steps stood at the last count, and the part of a second that it did not add.
  double mAwakeAtLastCount = 0;
  double mPlayedFraction = 0;
  ResourceDLType mResourceDLType = ResourceDLType::None;
  int64_t mResourceDLSize = 0;
  int32_t mResourceDLErrorCount = 0;
  int64_t mResourceDLStartTime = 0;
  int64_t mResourceDLFinishTime = 0;
  int64_t mMapLoadStartTime = 0;
  int64_t mMapLoadFinishTime = 0;
  int64_t mPuzzleLoadStartTime = 0;
  int64_t mPuzzleFinishTime = 0;
  std::string mBuckupFlagsJson;
  // The batch being built, and the entries whose post has not succeeded yet.
  Queue mCacheList;
  Queue mReqList;

 private:
  void PostBatch(const Post& post);
  void RemovePosted(const Queue& batch);
  void DropNullEntries();
};

}  // namespace jorvel::Data::User
