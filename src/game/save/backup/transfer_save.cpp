#include "game/save/backup/transfer_save.h"

#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/save/all_records.h"
#include "game/save/backup/block_text.h"

namespace jorvel::Data::User {
namespace {

// Calls `visit` with the key of each record, in the block's order, and its member in the block and in the live save.
template <class Visit>
void ForEachRecord(Visit visit) {
  visit("mAd", &TransferSave::mAd, &UserData::mAd);
  visit("mCitySaves", &TransferSave::mCitySaves, &UserData::mCitys);
  visit("mItem", &TransferSave::mItem, &UserData::mItem);
  visit("mMissionSaves", &TransferSave::mMissionSaves, &UserData::mMissions);
  visit("mOption", &TransferSave::mOption, &UserData::mOption);
  visit("mPlayer", &TransferSave::mPlayer, &UserData::mPlayer);
  visit("mPhotographSave", &TransferSave::mPhotographSave, &UserData::mPhotograph);
  visit("mJorvelModeSaves", &TransferSave::mJorvelModeSaves, &UserData::mJorvelModeSaves);
  visit("mShop", &TransferSave::mShop, &UserData::mShop);
  visit("mStoryDemo", &TransferSave::mStoryDemo, &UserData::mStoryDemos);
  visit("mNeedUploadSaves", &TransferSave::mNeedUploadSaves, &UserData::mConnectionSaves);
  visit("mEventSaves", &TransferSave::mEventSaves, &UserData::mEventSaves);
  visit("mActRecord", &TransferSave::mActRecord, &UserData::mActRecord);
  visit("mOrvoEngineSaves", &TransferSave::mOrvoEngineSaves, &UserData::mOrvoEngineSaves);
  visit("mActionLogSaves", &TransferSave::mActionLogSaves, &UserData::mActionLogSaves);
}

bool IsComplete(const TransferSave& block) {
  bool complete = true;
  ForEachRecord([&](std::string_view key, auto inBlock, auto) {
    if (block.*inBlock) return;
    Log::Warning("The backup lacks {}", key);
    complete = false;
  });
  return complete;
}

// Whether the records that `replaced` queued are the restored player's own. A transfer brings another account, whose
// backup must not carry this one's records to the server as its own. A save that starts fresh after damage has no
// account yet: only its own account's backup, from the title, replaces it.
bool IsSameAccount(const Player& replaced, const Player& restored) {
  return replaced.SupportID.empty() || replaced.SupportID == restored.SupportID;
}

}  // namespace

std::string TransferSave::SerializeNowSaves() {
  TransferSave block;
  ForEachRecord([&](std::string_view, auto inBlock, auto live) { block.*inBlock = UserData::Instance().*live; });
  return SerializeString(block);
}

std::string TransferSave::SerializeString(TransferSave& block) {
  block.mSaveTimeStamp = DateTimeUtil::Now();
  return ToBlockText(block);
}

std::shared_ptr<TransferSave> TransferSave::DeserializeFromString(std::string_view text) {
  return FromBlockText<TransferSave>(text);
}

bool TransferSave::IsUsable(std::string_view text) {
  const std::shared_ptr<TransferSave> block = DeserializeFromString(text);
  return block && IsComplete(*block);
}

std::shared_ptr<TransferSave> TransferSave::DeserializeToSaveDatas(std::string_view text) {
  std::shared_ptr<TransferSave> block = DeserializeFromString(text);
  if (!block || !IsComplete(*block)) return nullptr;

  UserData& save = UserData::Instance();
  save.KeepCopy();
  const std::shared_ptr<ActiionLogSaves> replacedLogs = save.mActionLogSaves;
  const std::shared_ptr<Player> replacedPlayer = save.mPlayer;
  ForEachRecord([&](std::string_view, auto inBlock, auto live) { save.*live = (*block).*inBlock; });
  // The backup's player logged in from the device that sent it, and a transfer moves the account to this one: the save
  // keeps this device's id, which start-up takes back should the device lose or mistake it.
  if (replacedPlayer && !replacedPlayer->Uuid.empty()) save.mPlayer->Uuid = replacedPlayer->Uuid;
  // The backup's queue was taken while some of it was on its way to the server.
  if (replacedLogs && replacedPlayer && IsSameAccount(*replacedPlayer, *save.mPlayer)) {
    save.mActionLogSaves->TakeUnpostedFrom(*replacedLogs);
  }
  // Only the option file's own reader sets the mixer, and these switches come from the backup.
  save.mOption->ApplySoundSwitches();
  save.AnnounceRestoredRecords();
  return block;
}

bool TransferSave::DeserializeToNowSaves(std::string_view text) {
  if (!DeserializeToSaveDatas(text)) return false;
  ActionLogManager::SetInitialDatas();
  return true;
}

void TransferSave::Describe(MapFields<TransferSave>& f) {
  f.NeverBlank();
  f("version", &TransferSave::version);
  f("mSaveTimeStamp", &TransferSave::mSaveTimeStamp);
  ForEachRecord([&](std::string_view key, auto inBlock, auto) { f(key, inBlock); });
}

}  // namespace jorvel::Data::User
