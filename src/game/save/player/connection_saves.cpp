#include "game/save/player/connection_saves.h"

#include "game/core/time/date_time_util.h"

namespace jorvel::Data::User {

Bytes CoonectionSaves::Serialize(CoonectionSaves& saves) {
  saves.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(saves);
}

void CoonectionSaves::AddNeedScoreSave(int stageId, Define::City::TimeZone timeZone) {
  mNeedScoreSaves[stageId].at(static_cast<size_t>(timeZone) - 1) = true;
}

void CoonectionSaves::Describe(ArrayFields<CoonectionSaves>& f) {
  f.NeverBlank();
  f("version", &CoonectionSaves::version);
  f("mSaveTimeStamp", &CoonectionSaves::mSaveTimeStamp);
  f("mNeedScoreSaves", &CoonectionSaves::mNeedScoreSaves);
  f("mUploadBackupTimer", &CoonectionSaves::mUploadBackupTimer);
  f.OldestFormEnds();
  f("mFriendsSeenProgress", &CoonectionSaves::mFriendsSeenProgress);
}

}  // namespace jorvel::Data::User
