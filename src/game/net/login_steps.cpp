#include "game/net/login_steps.h"

#include "engine/async/completion.h"
#include "engine/base/log.h"
#include "engine/scene/preferences.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/collection/collection_screen.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/title/server_data_notice.h"
#include "game/net/api_request.h"
#include "game/net/return_to_title.h"
#include "game/save/files/save_writer.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/friends/friend_manager.h"

namespace jorvel::Jorvel_App_API {

void NoteComeback(const LoginDevicesResponse& answer, int64_t previousLogin) {
  if (!answer.IsComeback) return;
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  player.LastBeforeWelcomeBackLoginTime = previousLogin;
  player.LatestWelcomeBackTime = DateTimeUtil::NowSeconds();
}

void StartAsNewPlayer(const LoginDevicesResponse& answer) {
  Data::UserData& save = Data::UserData::Instance();
  save.ClearAllSave(false);
  save.Load(true);
  save.mPlayer->FriendCode = answer.FriendID;
  save.mPlayer->SupportID = answer.SupportID;
  AppsFlyerManager::ReportRegistration();
  save.mPlayer->UserName = "PL" + answer.FriendID;
  GameMain::Statics().mLastLoginBonusConnectionTime = {};
}

Task<bool> KeepSaveForNewAccount(const LoginDevicesResponse& answer, bool hasLoggedInBefore) {
  Data::UserData& save = Data::UserData::Instance();
  Data::User::Player& player = *save.mPlayer;
  const bool kept = !answer.IsTransferredAway && hasLoggedInBefore && !save.IsCrush();
  if (answer.IsTransferredAway) {
    Log::Info("The device's account went to another device with a transfer code, and it starts as a new player");
    StartAsNewPlayer(answer);
    ServerAccountNotice::Mark(ServerAccountNotice::Cause::TransferredAway);
  } else if (!kept) {
    StartAsNewPlayer(answer);
  } else if (player.FriendCode != answer.FriendID) {
    // Not yet when a login that was not acknowledged comes again.
    Log::Warning("The server no longer knew the player, whose save is kept and becomes the new account's");
    player.FriendCode = answer.FriendID;
    player.SupportID = answer.SupportID;
    AppsFlyerManager::ReportRegistration();
    GameMain::Statics().mLastLoginBonusConnectionTime = {};
    FriendManager::Instance().Reset();
    OweTheServerWhatItLost();
    ServerAccountNotice::Mark(ServerAccountNotice::Cause::Lost);
  }
  if (kept) {
    UserDataManager::Instance().Save(true);
    const Completion<bool> written;
    SaveWriter::Get().WhenWritten(written);
    co_await written;
  }
  co_await Preferences::FlushAndWait();
  co_return kept;
}

void OweTheServerWhatItLost() {
  Data::UserData& save = Data::UserData::Instance();
  Data::User::CoonectionSaves& connection = *save.mConnectionSaves;
  connection.mUploadBackupTimer = 0;
  connection.mFriendsSeenProgress.clear();
  save.SaveConnection();
  save.mPlayer->OtherFlag.On(CollectionScreen::kChangeAll);
  // One that came over with what could be read of the built-in server's damaged database still opens the account.
  if (!ServerDataNotice::IsCarriedOver()) save.mPlayer->MigratePassCode.clear();
  save.SavePlayerData();
}

void CompareWithWhatTheServerShows(const LoginDevicesResponse& answer) {
  Data::UserData& save = Data::UserData::Instance();
  Data::User::CoonectionSaves& connection = *save.mConnectionSaves;
  // Nothing was taken for sent before the first backup.
  if (answer.IsNew || !answer.Shown || connection.mFriendsSeenProgress.empty()) return;
  const PublicProfile& shown = *answer.Shown;
  const Data::User::Player& player = *save.mPlayer;
  const std::vector<int32_t> progress{
      shown.LatestClearStageID, shown.JorvelClearNum, shown.LatestNightModeStageID, shown.StarNum,
      shown.PartnerNum,         shown.PhotoNum};
  const bool profileSent = !player.OtherFlag.IsOn(CollectionScreen::kChangeAll);
  const bool profileShown = shown.Name == player.UserName && shown.IconID == player.mUsePlayerIconID &&
                            shown.PartnerID == player.mUsePartnerID;
  if (progress == connection.mFriendsSeenProgress && (profileShown || !profileSent)) return;
  Log::Warning("The server shows less of the player than the save last sent it, and is sent the backup and profile");
  connection.mUploadBackupTimer = 0;
  connection.mFriendsSeenProgress.clear();
  save.SaveConnection();
  save.mPlayer->OtherFlag.On(CollectionScreen::kChangeGeneral, CollectionScreen::kChangeBestShot);
  save.SavePlayerData();
}

void ForgetSchedules() {
  ScheduleManager::Instance().ClearResponce();
  GameMain::Instance().mBoostRushSchedule = nullptr;
}

void LogInAfterTransfer(std::function<void()> known) {
  const int64_t previousLogin = Data::UserData::Instance().mPlayer->LatestLoginTime;
  const auto loggedIn = [previousLogin, known = std::move(known)](const LoginDevicesResponse& answer) {
    NoteComeback(answer, previousLogin);
    if (!answer.IsNew) return known();
    StartAsNewPlayer(answer);
    ForgetSchedules();
    ApiRequest::PutLoginAck([](const ResponseBase&) { AbandonStateForTitle(); });
  };
  ApiRequest::PostLogin(loggedIn, nullptr, true);
}

}  // namespace jorvel::Jorvel_App_API
