#include "game/flow/transfer/pending_transfer.h"

#include "engine/async/completion.h"
#include "engine/async/wait.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/record.h"
#include "game/actionlog/action_log_manager.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/photo/photograph_data.h"
#include "game/photo/photograph_manager.h"
#include "game/save/backup/backup_install.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/files/save_writer.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Jorvel_App_API::ApiRequest;

// Beside the save's files, so that the batch that installs the transfer replaces it with them. It holds the pass code,
// and is encrypted as they are.
constexpr std::string_view kPendingFile = "Save/transfer.pending";
constexpr size_t kMaxPendingSize = size_t{64} << 20;
constexpr float kRetrySeconds = 5;

std::filesystem::path PendingPath() { return InDataFolder(kPendingFile); }

Bytes Encrypted(const PendingTransfer& transfer) { return CryptUtils::EncryptRJ128(ToMessagePack(transfer)); }

// Null when there is none, or it cannot be read.
std::optional<PendingTransfer> ReadPendingTransfer() {
  std::error_code error;
  const std::optional<Bytes> cipher = ReadFile(PendingPath(), kMaxPendingSize, &error);
  if (!cipher) {
    if (error != std::errc::no_such_file_or_directory)
      Log::Warning("The transfer under way cannot be read: {}", error.message());
    return std::nullopt;
  }
  try {
    if (const std::optional<Bytes> plain = CryptUtils::TryDecryptRJ128(*cipher)) {
      PendingTransfer transfer = FromMessagePack<PendingTransfer>(*plain);
      // Every backup has its MAIN block: one without blocks would empty the album and install nothing.
      if (!transfer.blocks.empty()) return transfer;
    }
  } catch (const ValueError&) {
  }
  // Kept until the login has said whether the server handed the account over.
  Log::Warning("The transfer under way is damaged");
  return std::nullopt;
}

void DropPendingTransfer() {
  std::error_code error;
  std::filesystem::remove(PendingPath(), error);
  if (error) Log::Warning("The transfer that has ended cannot be removed: {}", error.message());
}

// As the server reads one that the player typed.
std::string AsIssued(std::string_view typed) {
  std::string text;
  for (const unsigned char c : typed) {
    if (!std::isspace(c) && c != '-') text += static_cast<char>(std::toupper(c));
  }
  return text;
}

// A server that is busy, or failing, or cannot be reached may yet finish it; any other refusal is of the transfer.
bool MayYetFinish(const Jorvel_App_API::ErrorResponse& error) {
  constexpr int32_t kFirstRefusalOfARequest = 20;
  return error.Code <= 0 ||
         (error.Code != Jorvel_App_API::ErrorCode::kMalformed && error.Code < kFirstRefusalOfARequest);
}

// An earlier request may have handed the account over, and the server then forgotten the restore: the login says
// whose account this device has. Null when the server did not answer.
Task<std::optional<bool>> WasHandedOver(const PendingTransfer& transfer) {
  const auto login = co_await ApiRequest::PostLogin({}, {}, /*mute=*/true);
  if (!login) co_return std::nullopt;
  co_return AsIssued(login->SupportID) == AsIssued(transfer.finish.SupportID);
}

// The backup's records become the live save, and the save, the album and the transfer marked installed go to the disk
// in one batch. False when the disk refused it; the files are then as they were.
bool Install(PendingTransfer& transfer) {
  GameMain::Statics().mLastLoginBonusConnectionTime = DateTime();
  FriendManager::Instance().Reset();
  Data::User::Player& player = ThePlayer();
  player.MigratePassCode.clear();
  transfer.fromAnotherSystem = std::exchange(player.MigrateOperation, {}) != QTXNative::getOSName();
  ActionLogManager::Instance().NeedLoginRequest = true;
  ActionLogManager::Send_restores({._from_support_id = player.SupportID,
                                   .from_app_name = player.AppName,
                                   ._to_support_id = transfer.ownSupportId,
                                   .to_app_name = ActionLogManager::AppName(),
                                   .restore_code = transfer.finish.BackupCode},
                                  true);
  transfer.installed = true;
  // Needed no longer, and not to be left on the disk.
  transfer.finish.BackupCode.clear();
  PhotographManager::AlbumFiles files = BackupAlbumFiles(transfer.blocks);
  std::vector<std::string>& album = TheSave().mConnectionSaves->mTransferredAlbum;
  album.clear();
  for (const auto& [path, bytes] : files) album.push_back(path.filename().string());
  files.emplace(PendingPath(), Encrypted(transfer));
  return Data::UserData::Instance().SaveAllTogetherWith(std::move(files));
}

// The photographs of the album that the installed transfer replaced go, then what the save and the kept file say of
// the transfer: a cut before the end leaves the same to do again.
Task<> KeepOnlyTheTransferredAlbum(const PhotographManager::AlbumFiles& album) {
  PhotographManager::Instance().KeepOnly(album);
  Data::UserData& save = Data::UserData::Instance();
  if (!save.mConnectionSaves->mTransferredAlbum.empty()) {
    save.mConnectionSaves->mTransferredAlbum.clear();
    save.SaveConnection();
    const Completion<bool> written;
    SaveWriter::Get().WhenWritten(written);
    co_await written;
  }
  DropPendingTransfer();
}

// The kept file of a transfer that was installed cannot be read: the save says which photographs came with it.
Task<bool> FinishTheInstalledAlbum() {
  const std::vector<std::string>& names = TheSave().mConnectionSaves->mTransferredAlbum;
  if (names.empty()) co_return false;
  Log::Warning("The kept file of the transfer that was installed is lost, and the save finishes its album");
  PhotographManager::AlbumFiles album;
  for (const std::string& name : names) album.emplace(InDataFolder(PhotographData::kRecordFolder) / name, Bytes());
  co_await KeepOnlyTheTransferredAlbum(album);
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "MIGRATE_COMPLETE");
  co_return true;
}

// When the kept file of a transfer cannot be read, or its backup installed, and the login gave this installation
// another player's account, the server has handed the account over: its backup is installed in place of the save, which
// takes its ids, and the player is told that the game has arrived. False, with the save as it was, when the login gave
// no other account or the server's backup cannot be installed. The file goes only then, so that a cut leaves it to
// the next launch.
Task<bool> FinishFromTheServersBackup() {
  if (Jorvel_App_API::StandingOfTheSave() != Jorvel_App_API::AccountStanding::AnotherPlayers) {
    DropPendingTransfer();
    co_return false;
  }
  Log::Warning("The server has handed the account over, and the transfer is finished from its backup");
  for (;;) {
    const auto backup = co_await ApiRequest::GetGamedataRecover();
    if (backup) {
      if (InstallBackup(backup->Data) == BackupInstall::Unusable) {
        Log::Warning("The server's backup of the account that was handed over cannot be installed either");
        DropPendingTransfer();
        co_return false;
      }
      Jorvel_App_API::TakeTheServersAccount();
      FriendManager::Instance().Reset();
      GameMain::Statics().mLastLoginBonusConnectionTime = DateTime();
      if (Data::UserData::Instance().SaveAll(true)) break;
    }
    co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_UNFINISHED");
    co_await WaitSeconds(kRetrySeconds);
  }
  const Completion<bool> written;
  SaveWriter::Get().WhenWritten(written);
  co_await written;
  DropPendingTransfer();
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "MIGRATE_COMPLETE");
  co_return true;
}

}  // namespace

void PendingTransfer::Describe(MapFields<PendingTransfer>& f) {
  f.NeverBlank();
  f("finish", &PendingTransfer::finish);
  f("ownSupportId", &PendingTransfer::ownSupportId);
  f("blocks", &PendingTransfer::blocks);
  f("installed", &PendingTransfer::installed);
  f("fromAnotherSystem", &PendingTransfer::fromAnotherSystem);
}

bool HasPendingTransfer() {
  std::error_code error;
  return std::filesystem::exists(PendingPath(), error);
}

bool KeepPendingTransfer(const PendingTransfer& transfer) {
  std::error_code error;
  std::filesystem::create_directories(PendingPath().parent_path(), error);
  error = ReplaceFile(PendingPath(), Encrypted(transfer));
  if (error) Log::Warning("The transfer cannot begin: {}", error.message());
  return !error;
}

Task<TransferEnd> FinishTransfer(PendingTransfer transfer) {
  if (!transfer.installed) {
    const auto finished = co_await ApiRequest::PostTerminalRestoreFinish(transfer.finish);
    if (!finished) {
      const std::optional<bool> handedOver = co_await WasHandedOver(transfer);
      if (!handedOver) co_return TransferEnd::Pending;
      if (!*handedOver) {
        if (MayYetFinish(finished.error)) co_return TransferEnd::Pending;
        DropPendingTransfer();
        co_return TransferEnd::Undone;
      }
    }
    if (!InstallBackupRecords(transfer.blocks)) {
      // It was read when the transfer began; a later game may read it otherwise. The account is this device's now.
      Log::Warning("The backup of the transfer under way can no longer be read");
      co_return TransferEnd::KeptFileLost;
    }
    if (!Install(transfer)) co_return TransferEnd::Pending;
    Jorvel_App_API::SessionHandedOverToTheSave();
  }
  co_await KeepOnlyTheTransferredAlbum(BackupAlbumFiles(transfer.blocks));
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "MIGRATE_COMPLETE");
  if (transfer.fromAnotherSystem) co_await CommonPopup::Tell(Key::CommonPopupS, "", "MIGRATE_CAUTION");
  co_return TransferEnd::Done;
}

Task<bool> SettlePendingTransfer() {
  const std::optional<PendingTransfer> transfer = ReadPendingTransfer();
  if (!transfer) {
    if (co_await FinishTheInstalledAlbum()) co_return true;
    co_return co_await FinishFromTheServersBackup();
  }
  for (;;) {
    switch (co_await FinishTransfer(*transfer)) {
      case TransferEnd::Done: co_return true;
      case TransferEnd::KeptFileLost: co_return co_await FinishFromTheServersBackup();
      case TransferEnd::Undone:
        co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_UNDONE");
        co_return false;
      case TransferEnd::Pending:
        co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_UNFINISHED");
        co_await WaitSeconds(kRetrySeconds);
        break;
    }
  }
}

}  // namespace jorvel
