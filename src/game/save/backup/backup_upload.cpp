/*
 * Packs the live save into tagged blocks and sends them through the current `SaveServer`. A small
 * backup goes in one request; a larger one goes in a transaction that is started, filled chunk by
 * chunk and finished with the list of tags. Callbacks are turned into awaited `Completion`
 * objects, so each request waits for the answer to the one before it.
 */
#include "game/save/backup/backup_upload.h"

#include "engine/async/completion.h"
#include "game/core/define/jorvel.h"
#include "game/photo/photograph_manager.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"

namespace jorvel {

using namespace Jorvel_App_API;
using Data::UserData;

ProgressParam CurrentProgress() {
  const UserData& save = UserData::Instance();
  const Data::User::Player& player = *save.mPlayer;
  return {
      .LatestClearStageID = player.mLatestClearStageID,
      .JorvelClearNum = save.mJorvelModeSaves->mClearCount,
      .LatestNightModeStageID = player.mLastPlayNightStageID,
      .StarNum = player.GetTotalGetStar(),
      .PartnerNum = ItemHelper::PartnerCount(),
      .PhotoNum = save.mPhotograph->HappeningHistory,
      .LastCityID = player.mLastPlayCityID,
      .LastPlayMode = static_cast<int32_t>(player.mLastPlayTimeZone),
  };
}

// The figures carry no names, so their order alone tells them apart. The last city and play mode
// are left out.
std::vector<int32_t> FriendsSeenProgress() {
  const ProgressParam progress = CurrentProgress();
  return {progress.LatestClearStageID, progress.JorvelClearNum, progress.LatestNightModeStageID, progress.StarNum,
          progress.PartnerNum,         progress.PhotoNum};
}

namespace {

std::vector<GameData> MakeBlocks() {
  std::vector<GameData> blocks;
  blocks.push_back({std::string(Define::Jorvel::SERVERSAVETAG_MAIN), Data::User::TransferSave::SerializeNowSaves()});
  for (const auto& [tag, body] :
       Data::User::StageSaves::MakeServerStageSaveBlocks(*UserData::Instance().mStages, false)) {
    blocks.push_back({tag, body});
  }
  for (const auto& [tag, body] : PhotographManager::Instance().MakeServerPhotogramTransformDataBlocks()) {
    blocks.push_back({tag, body});
  }
  return blocks;
}

// The comma goes before each tag but the first, so tags A, B and C give A,B,C.
std::string JoinTags(const std::vector<GameData>& blocks) {
  std::string tags;
  for (const GameData& block : blocks) tags += (tags.empty() ? "" : ",") + block.DataTag;
  return tags;
}

// The blocks are taken by value so that the coroutine owns them: the spans below point into them
// while it is suspended.
Task<bool> UploadInTransaction(std::vector<GameData> blocks, SaveServer::Options options) {
  const Completion<std::string> started;
  SaveServer::Current().PostGamedataTransactionStart(options, started);
  const std::string transactionId = co_await started;
  if (transactionId.empty()) co_return false;

  // Each pass takes up to ten blocks from the front, so 23 blocks go as 10, 10 and 3. Every chunk
  // repeats the transaction's id and carries the progress as it stands at that moment.
  for (std::span<const GameData> rest = blocks; !rest.empty();) {
    const auto chunk = rest.first(std::min(rest.size(), SaveServer::GAMEDATA_BACKUP_MAX_TAG));
    rest = rest.subspan(chunk.size());
    const Completion<bool> sent;
    SaveServer::Current().PutGamedataTransactionBackup(
        {.Data = {chunk.begin(), chunk.end()}, .TransactionID = transactionId, .Progress = CurrentProgress()}, options,
        sent);
    if (!co_await sent) co_return false;
  }

  const Completion<bool> finished;
  // The closing request names the tags of the whole backup, not just those of the last chunk.
  SaveServer::Current().PostGamedataTransactionFinish({transactionId, JoinTags(blocks)}, options, finished);
  co_return co_await finished;
}

}  // namespace

// The star total is asked of the stage records here, but of the player record in
// `CurrentProgress`.
GameDataVerifyParam CurrentVerifyParam() {
  const UserData& save = UserData::Instance();
  return {
      .StarNum = save.mStages->GetTotalStarNum(),
      .JorvelClearNum = save.mJorvelModeSaves->mClearCount,
      .PartnerNum = ItemHelper::PartnerCount(),
      .TodoClearNum = save.mMissions->mTotalClosedNum_City,
      .TotalStageClearNum = save.mStages->GetTotalStageClearNum(),
  };
}

Task<bool> UploadBackup(SaveServer::Options options) {
  std::vector<GameData> blocks = MakeBlocks();
  // Ten blocks still fit in one request; the eleventh calls for a transaction. Only the single
  // request carries the verify figures.
  if (blocks.size() > SaveServer::GAMEDATA_BACKUP_MAX_TAG)
    co_return co_await UploadInTransaction(std::move(blocks), options);

  const Completion<bool> stored;
  SaveServer::Current().PutGamedataBackup({std::move(blocks), CurrentProgress(), CurrentVerifyParam()}, options,
                                          stored);
  co_return co_await stored;
}

}  // namespace jorvel
