/*
 * Turns a list of tagged blocks into the live save, finding the main block by its exact tag and
 * the stage and album blocks by a word within theirs. Stage blocks are first parsed on trial, then
 * the main records go in, then the stages and, last, the album. `IsInstallable` runs the same
 * checks without installing anything.
 */
#include "game/save/backup/backup_install.h"

#include "game/photo/photograph_manager.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/progress/stage_saves.h"

namespace jorvel {
namespace {

using Data::User::StageSaves;
using Jorvel_App_API::GameData;

std::vector<GameData> WithTag(const std::vector<GameData>& blocks, std::string_view word) {
  std::vector<GameData> found;
  std::ranges::copy_if(blocks, std::back_inserter(found),
                       [word](const GameData& block) { return block.DataTag.find(word) != std::string::npos; });
  return found;
}

bool CanRead(const GameData& stageBlock) {
  StageSaves::StageSaveDict scratch;
  return StageSaves::LoadServerStageSaveBlock(stageBlock.DataBody, scratch);
}

}  // namespace

bool IsInstallable(const std::vector<GameData>& blocks) {
  const auto main = std::ranges::find(blocks, "MAIN", &GameData::DataTag);
  // A backup without stage blocks passes, since a check over an empty list holds.
  return main != blocks.end() && Data::User::TransferSave::IsUsable(main->DataBody) &&
         std::ranges::all_of(WithTag(blocks, "STAGES"), CanRead);
}

bool InstallBackupRecords(const std::vector<GameData>& blocks) {
  const auto main = std::ranges::find(blocks, "MAIN", &GameData::DataTag);
  const std::vector<GameData> stages = WithTag(blocks, "STAGES");
  // Stage blocks are tried before the main block goes in, because that replaces live records at
  // once: a stage block failing later would leave two saves mixed.
  if (main == blocks.end() || !std::ranges::all_of(stages, CanRead)) return false;
  if (!Data::User::TransferSave::DeserializeToNowSaves(main->DataBody)) return false;
  StageSaves::LoadServerStageSaveBlocksToNowSaves(stages);
  Data::UserData::Instance().BeforeV1010_StarBugFix();
  return true;
}

std::map<std::filesystem::path, Bytes> BackupAlbumFiles(const std::vector<GameData>& blocks) {
  return PhotographManager::AlbumFilesOf(WithTag(blocks, "PHOTOS"));
}

BackupInstall InstallBackup(const std::vector<GameData>& blocks) {
  if (!InstallBackupRecords(blocks)) return BackupInstall::Unusable;
  // The records are already in place here, so a failure of the album can no longer make the backup
  // unusable.
  const bool hasAlbum =
      PhotographManager::Instance().LoadServerPhotogramTransformDataBlocksToMemory(WithTag(blocks, "PHOTOS"), true);
  return hasAlbum ? BackupInstall::Whole : BackupInstall::WithoutAlbum;
}

}  // namespace jorvel
