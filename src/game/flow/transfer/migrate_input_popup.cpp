/*
 * Takes the typed id and pass code through a restore: the server opens it, the backup is fetched
 * and kept on disk, and only then does `FinishTransfer` ask for the account. One state gates both
 * buttons, which act in Idle alone, so `InitPopup` has to run before they do anything. A completed
 * transfer closes the popup with OK, a refused one leaves it open for another try, and an
 * unfinished one sends the game back to the title.
 */
#include "game/flow/transfer/migrate_input_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/unicode.h"
#include "engine/ui/widgets/input_field.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/transfer/pending_transfer.h"
#include "game/net/api_request.h"
#include "game/net/return_to_title.h"
#include "game/save/backup/backup_install.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Codes without a case of their own, such as the 0 that `Restore` passes when a transfer could not
// begin, get the general restore message.
Task<> ShowRefusal(int code) {
  namespace ErrorCode = Jorvel_App_API::ErrorCode;
  switch (code) {
    case ErrorCode::kTransferToSelf:
      return CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_BODY2");
    case ErrorCode::kWrongTransferCode:
      return CommonPopup::Tell(Key::CommonPopupSS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_BODY3");
    case ErrorCode::kCodeAfterServersCopy:
      return CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_SERVER_OLDER");
    default: return CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_RESTORE");
  }
}

}  // namespace

REGISTER_COMPONENT(MigrateInputPopup);

void MigrateInputPopup::Describe(ComponentFields<MigrateInputPopup>& f) {
  f.Base<PopupBase>();
  f("m_InputSupportId", &MigrateInputPopup::m_InputSupportId);
  f("m_InputPassword", &MigrateInputPopup::m_InputPassword);
  f.Handler("OnClickOK", &MigrateInputPopup::OnClickOK);
  f.Handler("OnClickCancel", &MigrateInputPopup::OnClickCancel);
}

void MigrateInputPopup::InitPopup() {
  // A popup that is communicating keeps its state, so that a repeated call does not free the
  // buttons in mid-request.
  if (m_CurrentState == State::None || m_CurrentState == State::Back) m_CurrentState = State::Idle;
}

void MigrateInputPopup::OnClickCancel() {
  if (IsBusy()) return;
  m_CurrentState = State::Back;
  Cancel();
}

void MigrateInputPopup::OnClickOK() {
  if (IsBusy()) return;
  m_CurrentState = State::Communicate;
  StartTask([this]() -> Task<> {
    const bool restored = co_await Restore(m_InputSupportId->text(), m_InputPassword->text());
    // Set before `OK`: Back keeps the buttons dead while the popup closes, and Idle lets the
    // player try again.
    m_CurrentState = restored ? State::Back : State::Idle;
    if (restored) OK();
  });
}

Task<bool> MigrateInputPopup::Restore(std::string supportId, std::string passCode) {
  // Trimming serves the test only: what is sent is the text as typed.
  if (Unicode::Trim(supportId).empty() || Unicode::Trim(passCode).empty()) {
    co_await ShowRefusal(Jorvel_App_API::ErrorCode::kWrongTransferCode);
    co_return false;
  }
  const auto start = co_await ApiRequest::PostTerminalRestoreStart({supportId, passCode});
  if (!start) {
    co_await ShowRefusal(start.error.Code);
    co_return false;
  }

  // After a transfer they stay paused, until the game has started afresh from the title.
  MissionManager::Instance().PauseCheckMissions();
  const auto backup = co_await ApiRequest::GetGamedataBackup(start->DataTags);
  PendingTransfer transfer{.finish = {start->TransactionID, supportId, passCode},
                           .ownSupportId = ThePlayer().SupportID};
  if (backup) transfer.blocks = backup->Data;
  // The order matters: a backup that did not arrive is not examined, and one that cannot be
  // installed is not written.
  const bool begun = backup && IsInstallable(transfer.blocks) && KeepPendingTransfer(transfer);
  // Undone only fills the place when nothing was begun; `begun` is tested first below, which tells
  // the two apart.
  const TransferEnd end = begun ? co_await FinishTransfer(std::move(transfer)) : TransferEnd::Undone;
  if (end == TransferEnd::Done) co_return true;
  MissionManager::Instance().ResumeCheckMissions();
  if (!begun) {
    co_await ShowRefusal(0);
    co_return false;
  }
  if (end == TransferEnd::Undone) {
    co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_UNDONE");
    co_return false;
  }
  // The account may be this device's already: nothing is played until the title has finished the transfer.
  co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_UNFINISHED");
  // Pending and KeptFileLost both end here, with the kept file still on the disk for the title to
  // settle.
  ReturnToTitle();
  co_return false;
}

}  // namespace jorvel
