/*
 * Settles which account a login gave the installation and what the save must do about it.
 * HearWhoseAccount stores the answer in one shared session record, so it has to run before
 * StandingOfTheSave is asked, which weighs that record against the save as it stands at that
 * moment. The server's ids then go either into a save that is kept, with the ids it leaves
 * remembered, or into a fresh one. Emptying the save's list of last sent progress marks the backup
 * as owed.
 */
#include "game/net/login_steps.h"

#include "engine/async/completion.h"
#include "engine/base/log.h"
#include "engine/scene/preferences.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/collection/collection_screen.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/title/server_data_notice.h"
#include "game/net/api_request.h"
#include "game/net/return_to_title.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/files/save_writer.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/friends/friend_manager.h"

namespace jorvel::Jorvel_App_API {
namespace {

// So many are remembered, latest last.
constexpr size_t kMostFormerSupportIDs = 8;

// Of the last login of this run.
struct SessionAccount {
  bool answered = false;
  bool isNew = false;
  std::string friendId;
  std::string supportId;
  // What other players see of the player, as `FriendsSeenProgress` orders it; empty when the server sent none.
  std::vector<int32_t> shown;
};

SessionAccount& Session() { return GameStatic<SessionAccount>(); }

// In the order of `FriendsSeenProgress`.
std::vector<int32_t> ProgressOf(const PublicProfile& shown) {
  // ShowsMore picks counts out of this list by position, so a field added or moved here has to be
  // followed there.
  return {shown.LatestClearStageID, shown.JorvelClearNum, shown.LatestNightModeStageID, shown.StarNum,
          shown.PartnerNum,         shown.PhotoNum};
}

// Of the counts that only grow (special-mode clears, stars, partners, photographs taken), `shown` has more of one.
bool ShowsMore(const std::vector<int32_t>& shown, const std::vector<int32_t>& than) {
  constexpr std::array kCountsThatOnlyGrow{1, 3, 4, 5};
  // Lists of unequal length, or too short for index 5, count as showing no more. With six entries
  // each, 30 stars at index 3 against 29 are enough, even when the stage at index 0 is lower.
  if (shown.size() != than.size() || shown.size() <= kCountsThatOnlyGrow.back()) return false;
  return std::ranges::any_of(kCountsThatOnlyGrow, [&](int i) { return shown[i] > than[i]; });
}

bool WasFormerAccount(const std::string& supportId) {
  const std::vector<std::string>& former = Data::UserData::Instance().mConnectionSaves->mFormerSupportIDs;
  return std::ranges::find(former, supportId) != former.end();
}

// A known player's save takes the ids of an account that its player had before.
void ComeBackToFormerAccount(const LoginDevicesResponse& answer) {
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  Log::Warning("The server gives the installation the account that the player had before, whose ids the save takes");
  RememberFormerAccount(player.SupportID);
  std::erase(Data::UserData::Instance().mConnectionSaves->mFormerSupportIDs, answer.SupportID);
  player.FriendCode = answer.FriendID;
  player.SupportID = answer.SupportID;
  GameMain::Statics().mLastLoginBonusConnectionTime = {};
  FriendManager::Instance().Reset();
  // The server's copy of the account is older than the save: it is sent what it lacks.
  OweTheServerWhatItLost();
  ServerAccountNotice::Mark(ServerAccountNotice::Cause::Restored);
}

}  // namespace

void HearWhoseAccount(const LoginDevicesResponse& answer) {
  // Stored before the early returns below, since the functions that read the session need it for a
  // new account's answer too.
  Session() = {.answered = true,
               .isNew = answer.IsNew,
               .friendId = answer.FriendID,
               .supportId = answer.SupportID,
               .shown = answer.Shown ? ProgressOf(*answer.Shown) : std::vector<int32_t>{}};
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  if (answer.IsNew || answer.SupportID.empty() || player.SupportID.empty() || player.SupportID == answer.SupportID) {
    return;
  }
  if (WasFormerAccount(answer.SupportID)) return ComeBackToFormerAccount(answer);
  // The save keeps its ids here, and StandingOfTheSave reports AnotherPlayers from the session
  // stored above.
  Log::Warning("The server gives the installation another player's account than the save's");
}

AccountStanding StandingOfTheSave() {
  const SessionAccount& session = Session();
  const Data::UserData& save = Data::UserData::Instance();
  const Data::User::Player& player = *save.mPlayer;
  // A new account's answer is settled by the login's caller, a save without ids takes the first it is given, and an
  // answer without them says nothing.
  if (!session.answered || session.isNew || session.supportId.empty() || player.SupportID.empty()) {
    return AccountStanding::Own;
  }
  // Both ids have to match. This comes before the progress check, because the counts of two
  // different players do not tell which copy is newer.
  if (player.SupportID != session.supportId || player.FriendCode != session.friendId) {
    return AccountStanding::AnotherPlayers;
  }
  // With the other counts equal, 30 stars shown, 28 last sent and 30 in the save give Own; with 29
  // in the save, the server is ahead.
  const std::vector<int32_t>& sent = save.mConnectionSaves->mFriendsSeenProgress;
  // A backup whose answer was lost shows no more than the save holds.
  if (ShowsMore(session.shown, sent) && ShowsMore(session.shown, FriendsSeenProgress()))
    return AccountStanding::ServerAhead;
  return AccountStanding::Own;
}

bool GaveAnotherPlayersAccount(const std::string& saveSupportId, const std::vector<std::string>& formerSupportIds) {
  const SessionAccount& session = Session();
  return session.answered && !session.isNew && !session.supportId.empty() && !saveSupportId.empty() &&
         saveSupportId != session.supportId &&
         std::ranges::find(formerSupportIds, session.supportId) == formerSupportIds.end();
}

bool TheSaveHoldsTheServersIds() {
  // Before any login is answered this is false, where StandingOfTheSave says Own.
  const SessionAccount& session = Session();
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // An answer without ids says nothing against the save's.
  return session.answered && (session.supportId.empty() ||
                              (player.SupportID == session.supportId && player.FriendCode == session.friendId));
}

void RememberFormerAccount(const std::string& supportId) {
  std::vector<std::string>& former = Data::UserData::Instance().mConnectionSaves->mFormerSupportIDs;
  if (supportId.empty()) return;
  // Taking it out first moves a repeated id to the end instead of listing it twice. A ninth
  // different id pushes out the oldest, and as a call adds one at most, a single removal keeps the
  // list at eight.
  std::erase(former, supportId);
  former.push_back(supportId);
  if (former.size() > kMostFormerSupportIDs) former.erase(former.begin());
}

void TakeTheServersAccount() {
  const SessionAccount& session = Session();
  // Without an answer the session's ids are empty and would wipe the save's.
  if (!session.answered) return;
  Data::UserData& save = Data::UserData::Instance();
  save.mPlayer->FriendCode = session.friendId;
  save.mPlayer->SupportID = session.supportId;
  std::erase(save.mConnectionSaves->mFormerSupportIDs, session.supportId);
  // Once this equals what the server shows, StandingOfTheSave no longer finds the server ahead.
  // When the server sent nothing, the save's own list stays.
  if (!session.shown.empty()) save.mConnectionSaves->mFriendsSeenProgress = session.shown;
}

void SessionHandedOverToTheSave() {
  SessionAccount& session = Session();
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // The fields left out fall back to their defaults, not new and nothing shown, so the standing is
  // Own while the save keeps these ids.
  session = {.answered = true, .friendId = player.FriendCode, .supportId = player.SupportID};
}

void NoteComeback(const LoginDevicesResponse& answer, int64_t previousLogin) {
  if (!answer.IsComeback) return;
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  player.LastBeforeWelcomeBackLoginTime = previousLogin;
  player.LatestWelcomeBackTime = DateTimeUtil::NowSeconds();
}

void StartAsNewPlayer(const LoginDevicesResponse& answer) {
  Data::UserData& save = Data::UserData::Instance();
  save.ClearAllSave(false);
  // The ids and the name are set after this load, which would otherwise replace them.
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
  // Worked out before the save is changed, and returned at the end. A device whose account was
  // transferred away does not keep its save, even a readable one that has logged in before.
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
    // Has to come before SupportID is overwritten. If a later answer names this id while it is
    // still on the list, HearWhoseAccount gives the save that account back.
    RememberFormerAccount(player.SupportID);
    player.FriendCode = answer.FriendID;
    player.SupportID = answer.SupportID;
    AppsFlyerManager::ReportRegistration();
    GameMain::Statics().mLastLoginBonusConnectionTime = {};
    FriendManager::Instance().Reset();
    OweTheServerWhatItLost();
    ServerAccountNotice::Mark(ServerAccountNotice::Cause::Lost, answer.SupportID);
  }
  if (kept) {
    UserDataManager::Instance().Save(true);
    const Completion<bool> written;
    SaveWriter::Get().WhenWritten(written);
    // The answer is held by reference and is not read past this point, as its owner may be gone
    // when the coroutine resumes; what follows needs only the local result.
    co_await written;
  }
  co_await Preferences::FlushAndWait();
  co_return kept;
}

void OweTheServerWhatItLost() {
  Data::UserData& save = Data::UserData::Instance();
  Data::User::CoonectionSaves& connection = *save.mConnectionSaves;
  connection.mUploadBackupTimer = 0;
  // While this is empty, StandingOfTheSave cannot find the server ahead, and
  // CompareWithWhatTheServerShows returns early.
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
  if (StandingOfTheSave() != AccountStanding::Own) return;
  const PublicProfile& shown = *answer.Shown;
  const Data::User::Player& player = *save.mPlayer;
  const std::vector<int32_t> progress = ProgressOf(shown);
  // While kChangeAll is on, the profile is still waiting to go, so a name that differs from the
  // server's is no sign of loss.
  const bool profileSent = !player.OtherFlag.IsOn(CollectionScreen::kChangeAll);
  const bool profileShown = shown.Name == player.UserName && shown.IconID == player.mUsePlayerIconID &&
                            shown.PartnerID == player.mUsePartnerID;
  // Any difference in progress is enough, a higher count included: 30 stars shown against 28 last
  // sent, with 30 in the save, passes as Own and has the backup sent again. A differing profile
  // counts once it was sent.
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
  // Read now and captured by value, since LatestLoginTime may have moved on by the time the answer
  // arrives.
  const int64_t previousLogin = Data::UserData::Instance().mPlayer->LatestLoginTime;
  const auto loggedIn = [previousLogin, known = std::move(known)](const LoginDevicesResponse& answer) {
    NoteComeback(answer, previousLogin);
    // The title settles an account that is not the save's.
    if (!answer.IsNew && StandingOfTheSave() != AccountStanding::Own) return AbandonStateForTitle();
    if (!answer.IsNew) return known();
    // This path does not call `known`. The fresh save is set up before the acknowledgement goes
    // out, and the state is abandoned when that is answered.
    StartAsNewPlayer(answer);
    ForgetSchedules();
    ApiRequest::PutLoginAck([](const ResponseBase&) { AbandonStateForTitle(); });
  };
  ApiRequest::PostLogin(loggedIn, nullptr, true);
}

}  // namespace jorvel::Jorvel_App_API
