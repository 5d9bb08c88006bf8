#include "game/flow/transfer/migrate_input_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/unicode.h"
#include "engine/ui/widgets/input_field.h"
#include "game/actionlog/action_log_manager.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/save/backup/backup_install.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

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
    m_CurrentState = restored ? State::Back : State::Idle;
    if (restored) OK();
  });
}

Task<bool> MigrateInputPopup::Restore(std::string supportId, std::string passCode) {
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
  const std::string ownSupportId = ThePlayer().SupportID;
  const bool finished = co_await DownloadAndInstall(start->DataTags) &&
                        co_await ApiRequest::PostTerminalRestoreFinish({start->TransactionID, supportId, passCode});
  if (!finished) {
    MissionManager::Instance().ResumeCheckMissions();
    co_await ShowRefusal(0);
    co_return false;
  }
  co_await Conclude(ownSupportId, passCode);
  co_return true;
}

Task<bool> MigrateInputPopup::DownloadAndInstall(std::vector<std::string> tags) {
  const auto backup = co_await ApiRequest::GetGamedataBackup(tags);
  const BackupInstall result = backup ? InstallBackup(backup->Data) : BackupInstall::Unusable;
  if (result == BackupInstall::Unusable) co_return false;
  GameMain::Statics().mLastLoginBonusConnectionTime = DateTime();
  FriendManager::Instance().Reset();
  co_return UserDataManager::Instance().Save(true) && result == BackupInstall::Whole;
}

Task<> MigrateInputPopup::Conclude(std::string ownSupportId, std::string passCode) {
  ThePlayer().MigratePassCode.clear();
  UserDataManager::Instance().Save();
  ActionLogManager::Instance().NeedLoginRequest = true;
  ActionLogManager::Send_restores({._from_support_id = ThePlayer().SupportID,
                                   .from_app_name = ThePlayer().AppName,
                                   ._to_support_id = ownSupportId,
                                   .to_app_name = ActionLogManager::AppName(),
                                   .restore_code = passCode},
                                  true);
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", "MIGRATE_COMPLETE");
  const bool fromAnotherSystem = std::exchange(ThePlayer().MigrateOperation, {}) != QTXNative::getOSName();
  if (fromAnotherSystem) co_await CommonPopup::Tell(Key::CommonPopupS, "", "MIGRATE_CAUTION");
}

}  // namespace jorvel
