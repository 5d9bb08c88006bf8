#include "game/flow/transfer/pending_transfer.h"

#include "engine/async/wait.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/record.h"
#include "game/actionlog/action_log_manager.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/save/backup/backup_install.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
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

// Null when there is none. One that cannot be read is dropped: nothing is left to finish it with.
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
      return FromMessagePack<PendingTransfer>(*plain);
    }
  } catch (const ValueError&) {
  }
  Log::Warning("The transfer under way is damaged, and is given up");
  std::filesystem::remove(PendingPath(), error);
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
  PhotographManager::AlbumFiles files = BackupAlbumFiles(transfer.blocks);
  files.emplace(PendingPath(), Encrypted(transfer));
  return Data::UserData::Instance().SaveAllTogetherWith(std::move(files));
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
      if (finished.error.Code != Jorvel_App_API::ErrorCode::kWrongTransferCode) co_return TransferEnd::Pending;
      const std::optional<bool> handedOver = co_await WasHandedOver(transfer);
      if (!handedOver) co_return TransferEnd::Pending;
      if (!*handedOver) {
        DropPendingTransfer();
        co_return TransferEnd::Undone;
      }
    }
    if (!InstallBackupRecords(transfer.blocks)) {
      // It was read when the transfer began; a later game may read it otherwise.
      Log::Warning("The backup of the transfer under way can no longer be read, and is given up");
      DropPendingTransfer();
      co_return TransferEnd::Undone;
    }
    if (!Install(transfer)) co_return TransferEnd::Pending;
  }
  PhotographManager::Instance().KeepOnly(BackupAlbumFiles(transfer.blocks));
  DropPendingTransfer();
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "MIGRATE_COMPLETE");
  if (transfer.fromAnotherSystem) co_await CommonPopup::Tell(Key::CommonPopupS, "", "MIGRATE_CAUTION");
  co_return TransferEnd::Done;
}

Task<bool> SettlePendingTransfer() {
  const std::optional<PendingTransfer> transfer = ReadPendingTransfer();
  if (!transfer) co_return false;
  for (;;) {
    switch (co_await FinishTransfer(*transfer)) {
      case TransferEnd::Done: co_return true;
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
