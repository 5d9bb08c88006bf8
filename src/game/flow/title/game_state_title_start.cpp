// What the title settles before it takes a tap: what the built-in server lost, the server's notices, a damaged save,
// and the login.

#include "engine/async/completion.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/collection/collection_screen.h"
#include "game/core/define/flags.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/flow/title/game_state_title.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/title/server_data_notice.h"
#include "game/flow/title/server_database_notices.h"
#include "game/flow/transfer/backup_select_popup.h"
#include "game/flow/transfer/pending_transfer.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/net/popups/server_state_popups.h"
#include "game/net/return_to_title.h"
#include "game/save/backup/backup_install.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/save_files.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"
#include "game/social/friends/friend_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using OtherFlag = Define::OtherFlag::Id;
using Jorvel_App_API::LoginDevicesResponse;

constexpr float kRetrySeconds = 5;

// Offline for a full disk of the player's own, which the save's notice tells of. A save kept for a new account owes
// it what the server lost.
// Offline for its server's own data: the server answered that it could not read it, which no connection is to blame
// for.
enum class Login { Online, Offline, OfflineForDisk, OfflineForServerData, NewAccount, KeptForNewAccount, Suspended };

template <class Popup>
Task<PopupResult> ShowNotice(Key key, std::type_identity_t<Callback<Popup&>> init) {
  return PopupManager::Instance().ShowAndWait<Popup>(key, PopupManager::CloseType::Close, std::move(init));
}

// For a call without which the title cannot go on. Each failure has had its dialog, which also offers a reboot.
template <class Call>
auto UntilItSucceeds(Call call) -> Task<decltype(call().Result().record)> {
  for (;;) {
    if (const auto answer = co_await call()) co_return answer.record;
    co_await WaitSeconds(kRetrySeconds);
  }
}

// The last login that failed was refused because the server has suspended the account.
bool IsSuspended() { return ThePlayer().OtherFlag.IsOn(OtherFlag::BAN); }

// For a login without which the title cannot go on: null once the server says that the account is suspended. Each
// other failure has had its dialog, which also offers a reboot, or the save's notice of a full disk.
Task<std::shared_ptr<LoginDevicesResponse>> LogInUntilAnswered() {
  for (;;) {
    if (const auto answer = co_await ApiRequest::PostLogin()) co_return answer.record;
    if (IsSuspended()) co_return nullptr;
    co_await WaitSeconds(kRetrySeconds);
  }
}

Task<> AcknowledgeLogin() {
  co_await UntilItSucceeds([] { return ApiRequest::PutLoginAck(); });
}

void TakeIdentity(const LoginDevicesResponse& answer) {
  ThePlayer().FriendCode = answer.FriendID;
  ThePlayer().SupportID = answer.SupportID;
  AppsFlyerManager::ReportRegistration();
  ThePlayer().UserName = "PL" + answer.FriendID;
}

// The server gives this installation another player's account: both players are kept, the save going to a new account
// of a new installation id. The id is in the save before the login, so that a cut leaves no way back to the other.
Task<Login> KeepSaveApartFromAnotherPlayer() {
  Log::Warning("The installation's account is another player's, and the save goes to a new account of its own");
  ServerAccountNotice::Mark(ServerAccountNotice::Cause::KeptApart);
  QTXNative::deleteInstallationUUID();
  ThePlayer().Uuid = QTXNative::getInstallationUUID();
  UserDataManager::Instance().Save(true);
  const Completion<bool> written;
  SaveWriter::Get().WhenWritten(written);
  co_await written;
  const auto answer = co_await LogInUntilAnswered();
  if (!answer) co_return IsSuspended() ? Login::Suspended : Login::Offline;
  if (answer->IsNew) {
    co_await Jorvel_App_API::KeepSaveForNewAccount(*answer, /*hasLoggedInBefore=*/true);
    co_await AcknowledgeLogin();
  }
  co_return Login::NewAccount;
}

// The server holds the player further on than the save: another installation of the account, as a copy of this data
// folder, played it further, or a backup taken from memory reached the server before the game's close let the files
// follow. The server's game comes in the save's place, the save being kept aside, and never the other way round.
Task<Login> TakeTheServersFurtherGame() {
  Log::Warning("The server holds the player further on than the save, whose backup it keeps");
  const auto backup = co_await UntilItSucceeds([] { return ApiRequest::GetGamedataRecover(); });
  if (InstallBackup(backup->Data) == BackupInstall::Unusable) {
    // No backup goes over it meanwhile.
    Log::Warning("The server's backup of the player cannot be installed, and the save plays on without backups");
    co_return Login::Online;
  }
  Jorvel_App_API::TakeTheServersAccount();
  GameMain::Statics().mLastLoginBonusConnectionTime = {};
  FriendManager::Instance().Reset();
  ServerAccountNotice::Mark(ServerAccountNotice::Cause::FurtherElsewhere);
  UserDataManager::Instance().Save(true);
  const Completion<bool> written;
  SaveWriter::Get().WhenWritten(written);
  co_await written;
  co_return Login::NewAccount;
}

Task<Login> LogInAgain() {
  const bool hasLoggedInBefore = ThePlayer().OtherFlag.IsOn(OtherFlag::FirstLogined);
  const int64_t previousLogin = ThePlayer().LatestLoginTime;
  std::shared_ptr<LoginDevicesResponse> answer;
  if (hasLoggedInBefore) {
    const auto login = co_await ApiRequest::PostLogin({}, {}, /*mute=*/true);
    if (!login && ApiRequest::IsOwnDiskFull(login.error)) co_return Login::OfflineForDisk;
    if (!login && login.error.Code == Jorvel_App_API::ErrorCode::kServerDataFault) {
      co_return Login::OfflineForServerData;
    }
    answer = login.record;
  } else {
    answer = co_await LogInUntilAnswered();
  }
  if (!answer) co_return IsSuspended() ? Login::Suspended : Login::Offline;

  Jorvel_App_API::NoteComeback(*answer, previousLogin);
  Jorvel_App_API::ForgetSchedules();
  if (hasLoggedInBefore && answer->IsNew) {
    const bool kept = co_await Jorvel_App_API::KeepSaveForNewAccount(*answer, hasLoggedInBefore);
    co_await AcknowledgeLogin();
    co_return kept ? Login::KeptForNewAccount : Login::NewAccount;
  }
  switch (Jorvel_App_API::StandingOfTheSave()) {
    case Jorvel_App_API::AccountStanding::AnotherPlayers: co_return co_await KeepSaveApartFromAnotherPlayer();
    case Jorvel_App_API::AccountStanding::ServerAhead: co_return co_await TakeTheServersFurtherGame();
    case Jorvel_App_API::AccountStanding::Own: break;
  }
  if (!hasLoggedInBefore) {
    TakeIdentity(*answer);
    LogInstallStep(InstallStep::FirstLogin);
  }
  UserDataManager::Instance().Save();
  if (answer->IsNew) co_await AcknowledgeLogin();
  co_return Login::Online;
}

// A first profile must reach the server before play goes on; later changes are sent without waiting.
Task<> SendPendingProfile() {
  if (!ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::CHANGE_PROFILE_FIRST)) {
    CollectionScreen::Network_PutMeProfile_OnLogIn();
    co_return;
  }
  for (bool sent = false; !sent;) {
    const auto answer = std::make_shared<std::optional<bool>>();
    CollectionScreen::Network_PutMeProfile_OnLogIn([answer](bool result) { *answer = result; });
    co_await WaitUntil([answer] { return answer->has_value(); });
    sent = **answer;
  }
}

// Once: a backup that fails is still due, and goes with the city's.
Task<> SendBackup() {
  const Completion<bool> uploaded;
  UserDataManager::Instance().UploadSave([uploaded] { uploaded.Set(true); }, [uploaded] { uploaded.Set(false); },
                                         /*mute=*/true, /*showConnect=*/true, /*force=*/false);
  if (!co_await uploaded) Log::Info("The backup that the server lacks failed at the title, and goes with the city's");
}

// What the server lost goes before play.
Task<> CatchUpOnline(bool serverLostBackup) {
  GameMain::Instance().OfflineMode = false;
  co_await FetchLoginBonuses();
  co_await SendPendingProfile();
  if (serverLostBackup) co_await SendBackup();
  if (co_await ScheduleManager::Instance().Refresh()) co_await RefreshCatalog();
}

BackupDetailFrame::BackupDetailData SummariseLiveSave() {
  const auto cleared = Data::UserData::GetTotalClearNum_TimeZones(*TheSave().mCitys, *TheSave().mStages);
  return {.totalplaytime = TheSave().mActionLogSaves->mTotalPlayTime,
          .playerTimeStamp = ThePlayer().mSaveTimeStamp,
          .playername = ThePlayer().UserName,
          .coinnum = TheSave().mItem->Coin(),
          .partnernum = ItemHelper::PartnerCount_NotUseMaster(*TheSave().mItem),
          .suportID = ThePlayer().SupportID,
          .stage_day = cleared.day,
          .stage_night = cleared.night,
          .stage_jorvel = TheSave().mJorvelModeSaves->mClearCount};
}

// The backup is in memory by now, and reaches the disk when the player takes it.
Task<> OfferInstalledBackup(std::string reason) {
  const BackupDetailFrame::BackupDetailData summary = SummariseLiveSave();
  ActionLogManager::Send_backup_pop({.reason = reason}, true);
  co_await ShowNotice<BackupSelectPopup>(Key::BackupSelectPopup, [&](auto& popup) { popup.InitPopup(summary, {}); });

  GameMain::Statics().mLastLoginBonusConnectionTime = {};
  FriendManager::Instance().Reset();
  UserDataManager::Instance().Save(true);
  ActionLogManager::Send_backup_select({.play_time = summary.totalplaytime,
                                        .name = summary.playername,
                                        .coins = summary.coinnum,
                                        .partners = summary.partnernum,
                                        .city = ThePlayer().mCurrentCityID,
                                        ._support_id = summary.suportID,
                                        .day = summary.stage_day,
                                        .night = summary.stage_night,
                                        .jorvel = summary.stage_jorvel,
                                        .reason = reason},
                                       true);
}

// A record of the damaged save as the disk holds it, which the save loaded afresh; none when it cannot be read.
template <class Record>
std::optional<Record> OnTheDisk(Data::UserData::IMPORTANTSAVES id) {
  const std::optional<Bytes> cipher = ReadFile(Data::SaveFile::Of(id).Path());
  const std::optional<Bytes> body = cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt;
  if (!body) return std::nullopt;
  try {
    return Record::Deserialize(*body);
  } catch (const ValueError&) {
    return std::nullopt;
  }
}

// The damaged save's player is another than the one whose account the login gave, as when a copy of this folder
// missed a transfer; not when that account is one the player had before, as a server put back to its copy gives.
bool DamagedSaveIsAnotherPlayers() {
  using enum Data::UserData::IMPORTANTSAVES;
  const auto player = OnTheDisk<Data::User::Player>(PLAYER);
  const auto connection = OnTheDisk<Data::User::CoonectionSaves>(CONNECTION);
  return player && Jorvel_App_API::GaveAnotherPlayersAccount(
                       player->SupportID, connection ? connection->mFormerSupportIDs : std::vector<std::string>{});
}

// Whichever way it goes, the damaged files are kept as a copy. False, with the save untouched, when the account is
// suspended.
Task<bool> RecoverDamagedSave() {
  UserDataManager::Instance().CrushLog();
  const std::string reason = ActionLogManager::CreateParamterBuckupResults(TheSave().GetAllCrushFlags());
  const int64_t previousLogin = ThePlayer().LatestLoginTime;
  const auto login = co_await LogInUntilAnswered();
  if (!login) co_return false;
  Jorvel_App_API::NoteComeback(*login, previousLogin);
  if (login->IsNew) {
    // A damaged save is never kept; an account that went to another device is told of at the title.
    co_await Jorvel_App_API::KeepSaveForNewAccount(*login, /*hasLoggedInBefore=*/false);
    Jorvel_App_API::ForgetSchedules();
    UserDataManager::Instance().Save(true);
    co_await AcknowledgeLogin();
    co_return true;
  }

  // Of another player's account, as a copy of this folder that missed a transfer is given, the backup is that
  // player's game: the save's player has none to be had, and starts afresh on an installation of its own.
  const bool anotherPlayers = DamagedSaveIsAnotherPlayers();
  if (anotherPlayers)
    Log::Warning("The login gave another player's account than the damaged save's, whose backup stays");
  const auto backup =
      anotherPlayers ? nullptr : co_await UntilItSucceeds([] { return ApiRequest::GetGamedataRecover(); });
  if (backup && InstallBackup(backup->Data) != BackupInstall::Unusable) {
    // The backup's player record may hold the ids of another account than the one that the login gave.
    Jorvel_App_API::TakeTheServersAccount();
    co_await OfferInstalledBackup(reason);
    co_return true;
  }
  QTXNative::deleteInstallationUUID();
  TheSave().ClearAllSave(false);
  TheSave().Load(true);
  co_return true;
}

// The title goes no further than this: the popup's one way on is a reboot, whose login may find the account free.
Task<bool> TellSuspended() {
  co_await ShowNotice<AccountSuspendedPopup>(Key::AccountSuspendedPopup, [](auto& popup) { popup.InitPopup(); });
  co_return false;
}

// False under maintenance.
Task<bool> ShowServerNotices() {
  const Ref<GameMain> game = GameMain::Instance();
  if (!game->RequestAppUpdatePopup) {
    co_await ApiRequest::VersionCheck();
    game->LastVersionCheckTime = DateTimeUtil::Now();
  }
  if (game->RequestMaintenancePopup) {
    co_await ShowNotice<MaintenancePopup>(Key::MaintenancePopup, [](auto& popup) { popup.InitPopup({}); });
    game->RequestMaintenancePopup = false;
    co_return false;
  }
  if (game->RequestAppUpdatePopup) {
    co_await ShowNotice<AppUpdatePopup>(Key::AppUpdatePopup,
                                        [game](auto& popup) { popup.InitPopup(game->IsSupportVersion, {}); });
    game->RequestAppUpdatePopup = false;
  }
  co_return true;
}

}  // namespace

Task<bool> GameStateTitle::StartTitleCoroutine() {
  // Before the mark is cleared, so that a game closed meanwhile still owes them.
  // The account made anew holds none of what the save took for sent: the backup, which a damaged save would be offered
  // and which shows friends the player's progress, and the profile. A transfer code that the old one issued opens
  // nothing now.
  const bool serverMadeAnew =
      ServerDataNotice::IsMarked() || ServerDatabaseNotices::IsNewerMarked() || ServerAccountNotice::OwesTheServer();
  if (serverMadeAnew) Jorvel_App_API::OweTheServerWhatItLost();
  co_await ServerDataNotice::TellIfMarked();
  co_await ServerAccountNotice::TellIfMarked();
  co_await ServerDatabaseNotices::TellMarked();
  if (!co_await ShowServerNotices()) co_return true;
  // Before play, and before a damaged save is offered its backup: a transfer replaces the whole save.
  if (HasPendingTransfer()) {
    if (!co_await LogInUntilAnswered()) co_return co_await TellSuspended();
    if (co_await SettlePendingTransfer()) {
      AbandonStateForTitle();
      co_return false;
    }
  }
  if (UserDataManager::Instance().IsCrush()) {
    if (!co_await RecoverDamagedSave()) co_return co_await TellSuspended();
    AbandonStateForTitle();
    co_return false;
  }
  // A login that found the save kept for a new account has yet to be acknowledged, and what is owed sent.
  if (!GameMain::Instance().OfflineMode && !serverMadeAnew) co_return true;

  switch (const Login login = co_await LogInAgain()) {
    case Login::NewAccount: AbandonStateForTitle(); co_return false;
    case Login::Suspended: co_return co_await TellSuspended();
    case Login::Online: {
      // A login that gave the save its former account back tells so at once, and sends that account what it lacks;
      // and a notice that waited for this login's ids is told now.
      const bool owed = serverMadeAnew || ServerAccountNotice::OwesTheServer();
      co_await ServerAccountNotice::TellIfMarked();
      co_await CatchUpOnline(owed);
      break;
    }
    case Login::KeptForNewAccount:
      co_await ServerAccountNotice::TellIfMarked();
      co_await CatchUpOnline(true);
      break;
    case Login::Offline:
    case Login::OfflineForServerData: {
      using enum OfflineWarningPopup::MODE;
      const OfflineWarningPopup::MODE mode = login == Login::OfflineForServerData  ? TITLE_SERVER_FAULT
                                             : ServerDatabaseNotices::IsUnusable() ? TITLE_SERVER_DATA
                                                                                   : TITLE;
      co_await ShowNotice<OfflineWarningPopup>(Key::OfflineWarningPopup,
                                               [mode](auto& popup) { popup.InitPopup({}, mode); });
      ShopManager::ClearServerSaleSetting();
      break;
    }
    case Login::OfflineForDisk: ShopManager::ClearServerSaleSetting(); break;
  }
  co_return true;
}

}  // namespace jorvel
