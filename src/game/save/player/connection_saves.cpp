/*
 * Marks the scores that wait to be sent, keeps the latest word on each login bonus, and lists the
 * members that are saved with them. The marks and the bonuses change only in memory here;
 * Serialize turns the whole record into bytes.
 */
#include "game/save/player/connection_saves.h"

#include "game/core/time/date_time_util.h"
#include "wire/schedule_records.h"

namespace jorvel::Data::User {

Bytes CoonectionSaves::Serialize(CoonectionSaves& saves) {
  saves.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(saves);
}

void CoonectionSaves::AddNeedScoreSave(int stageId, Define::City::TimeZone timeZone) {
  // Time zone values start at 1, so 1 sets the first flag and 2 the second. A value of 0 wraps to
  // a huge index, which `at` refuses by throwing.
  mNeedScoreSaves[stageId].at(static_cast<size_t>(timeZone) - 1) = true;
}

void HeardLoginBonus::Describe(ArrayFields<HeardLoginBonus>& f) {
  f("GroupID", &HeardLoginBonus::GroupID);
  f("ValidAt", &HeardLoginBonus::ValidAt);
  f("GrantedIdx", &HeardLoginBonus::GrantedIdx);
  f("HeardAt", &HeardLoginBonus::HeardAt);
}

void BackedUpChoices::Describe(ArrayFields<BackedUpChoices>& f) {
  f("purchases", &BackedUpChoices::purchases);
  f("name", &BackedUpChoices::name);
  f("iconId", &BackedUpChoices::iconId);
}

void CoonectionSaves::HearLoginBonuses(const Jorvel_App_API::GetLoginBonusResponse& answer) {
  for (const Jorvel_App_API::LoginBonusTables& table : answer.LoginBonus) {
    // Erasing first leaves one entry for each GroupID. Campaigns that the answer does not name
    // keep what was heard before.
    std::erase_if(mHeardLoginBonuses, [&](const HeardLoginBonus& heard) { return heard.GroupID == table.GroupID; });
    mHeardLoginBonuses.push_back({table.GroupID, table.ValidAt, table.GrantedIdx, answer.ServerTime});
  }
}

void CoonectionSaves::Describe(ArrayFields<CoonectionSaves>& f) {
  f.NeverBlank();
  f("version", &CoonectionSaves::version);
  f("mSaveTimeStamp", &CoonectionSaves::mSaveTimeStamp);
  f("mNeedScoreSaves", &CoonectionSaves::mNeedScoreSaves);
  f("mUploadBackupTimer", &CoonectionSaves::mUploadBackupTimer);
  // Files from before the members below lack them, so each must have a default that makes sense
  // when nothing is read.
  f.OldestFormEnds();
  f("mFriendsSeenProgress", &CoonectionSaves::mFriendsSeenProgress);
  f("mHeardLoginBonuses", &CoonectionSaves::mHeardLoginBonuses);
  f("mBackedUpChoices", &CoonectionSaves::mBackedUpChoices);
  f("mFormerSupportIDs", &CoonectionSaves::mFormerSupportIDs);
  f("mTransferredAlbum", &CoonectionSaves::mTransferredAlbum);
}

}  // namespace jorvel::Data::User
