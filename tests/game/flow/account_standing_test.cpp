// Whose account a login gives. The server says which account an installation has: no player is played under another's
// ids, and no account's backup is replaced by another player's save, nor by an older one of its own.
#include <gtest/gtest.h>

#include "app/local_server.h"
#include "engine/base/files.h"
#include "engine/base/on_exit.h"
#include "game/core/define/flags.h"
#include "game/flow/title/game_state_title.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/transfer/pending_transfer.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/player/connection_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/save_files.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// What a data folder holds of its player. The built-in server's database beside them stays where it is: it stands for
// a hosted server that every copy of the folder uses.
constexpr std::array kPlayersFiles{"Save", "Device", "preferences.json"};

class AccountStandingTest : public LaunchTest {
 protected:
  static fs::path DataFolder() { return Settings::Current().DataFolder(); }

  // A player who has been at the title before, and whose backups say so: no opening story plays over its notices.
  void Register() {
    LaunchTest::Register();
    player().OtherFlag.On(Define::OtherFlag::Id::FirstStartUp);
    UserDataManager::Instance().Save();
  }

  // As copying the data folder to another computer would; run while the game is closed.
  void CopyPlayerTo(const fs::path& copy) const {
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* name : kPlayersFiles) {
      if (fs::exists(DataFolder() / name)) fs::copy(DataFolder() / name, copy / name, fs::copy_options::recursive);
    }
  }
  // The other computer's copy takes the place of this one's, and is read as that computer would read it.
  static void PutPlayerBack(const fs::path& copy) {
    for (const char* name : kPlayersFiles) {
      fs::remove_all(DataFolder() / name);
      if (fs::exists(copy / name)) fs::copy(copy / name, DataFolder() / name, fs::copy_options::recursive);
    }
    Device::Install(std::make_shared<LocalDevice>());
  }

  // As the game sends it, keeping what it sent.
  bool SendBackup() {
    const Completion<bool> uploaded;
    UserDataManager::Instance().UploadSave([uploaded] { uploaded.Set(true); }, [uploaded] { uploaded.Set(false); },
                                           true, false, true);
    return Finish(uploaded);
  }

  // Its record; throws when it fails.
  template <class Record>
  Record Answer(Jorvel_App_API::ApiCall<Record> call) {
    const auto result = Finish(std::move(call));
    if (!result) throw std::runtime_error("The call failed with the code " + std::to_string(result.error.Code));
    return *result.record;
  }

  // What the server shows other players of this device's account; asked of an idle launch.
  Jorvel_App_API::PublicProfile Shown() {
    return Answer(ApiRequest::PostLogin()).Shown.value_or(Jorvel_App_API::PublicProfile{});
  }

  static int32_t Stars() { return player().GetTotalGetStar(); }
  // A stage won whose records the disk does not hold yet; the stars that the player then has.
  static int32_t WinNotYetWritten() {
    Data::UserData::Instance().mStages->SetPuzzleStageClear(1001002, Define::City::TimeZone::Day, 1200, 3);
    return Stars();
  }
  static void Clear(int32_t stageId, int32_t stars) {
    Data::UserData::Instance().mStages->SetPuzzleStageClear(stageId, Define::City::TimeZone::Day, 1200, stars);
    UserDataManager::Instance().Save();
  }

  void LaunchIdle(const std::function<void()>& whileClosed = {}) {
    Launch(whileClosed);
    GameStateManager::Statics().hookState = StateType::Debug;
    Play("until state Debug");
  }

  // Launches, and answers the notice that the title shows before play.
  void LaunchAndAnswer(const std::string& popup, const std::string& text,
                       const std::function<void()>& whileClosed = {}) {
    Launch(whileClosed);
    Play(fmt::format("until popup {0}\nuntil text {1}\ntap BtnOK\nuntil gone {0}\nuntil state Title", popup, text));
  }

  struct Players {
    std::string traveller;
    std::string local;
  };
  // The traveller's game, with its backup and a pass code, goes by transfer onto the local player's data folder, a copy
  // of which, taken before, is left behind in `mScratch / "left behind"`.
  Players ReceiveTransferLeavingACopy() {
    Register();
    player().UserName = "Traveller";
    Clear(1001001, 3);
    UserDataManager::Instance().Save();
    EXPECT_TRUE(SendBackup());
    const std::string traveller = player().SupportID;
    const std::string code = Answer(ApiRequest::PostTerminalBackupCode()).BackupCode;
    Launch([&] { PutPlayerBack(mScratch / "nothing"); });
    Register();
    player().UserName = "Local";
    UserDataManager::Instance().Save();
    EXPECT_TRUE(SendBackup());
    const std::string local = player().SupportID;
    LaunchIdle([&] { CopyPlayerTo(mScratch / "left behind"); });

    const auto start = Answer(ApiRequest::PostTerminalRestoreStart({traveller, code}));
    const PendingTransfer transfer{.finish = {start.TransactionID, traveller, code},
                                   .ownSupportId = local,
                                   .blocks = Answer(ApiRequest::GetGamedataBackup(start.DataTags)).Data};
    EXPECT_TRUE(KeepPendingTransfer(transfer));
    LaunchAndAnswer("CommonPopupSS", "has arrived");
    EXPECT_EQ(player().SupportID, traveller);
    return {traveller, local};
  }

  TempDir mScratch;
};

// A copy of the data folder, left behind when the other copy received a transfer: the server gives both the account
// that the transfer brought, since they share an installation id. The copy left behind keeps its own player, who goes
// to a new account and is told so with the new ids; the transferred player's account, profile and backup stay theirs.
TEST_F(AccountStandingTest, ACopyOfTheFolderThatMissedATransferKeepsItsPlayerApart) {
  const auto [traveller, local] = ReceiveTransferLeavingACopy();

  LaunchAndAnswer("CommonPopup", "Your progress is kept", [&] {
    CopyPlayerTo(mScratch / "transferred");
    PutPlayerBack(mScratch / "left behind");
  });
  EXPECT_EQ(player().UserName, "Local");
  EXPECT_NE(player().SupportID, local);
  EXPECT_NE(player().SupportID, traveller);
  const std::string apart = player().SupportID;
  LaunchIdle();
  EXPECT_EQ(Answer(ApiRequest::PostLogin()).SupportID, apart);
  EXPECT_EQ(player().UserName, "Local");
  EXPECT_THAT(Data::UserData::Instance().mConnectionSaves->mFormerSupportIDs, testing::Contains(local));

  LaunchIdle([&] { PutPlayerBack(mScratch / "transferred"); });
  EXPECT_EQ(Shown().StarNum, 3);
  EXPECT_EQ(player().SupportID, traveller);
  EXPECT_EQ(player().UserName, "Traveller");
}

// The same launch of the copy left behind, cut as soon as the mark of its notice is on the disk, before the save has
// taken a new installation id or the new account's ids. The next launch tells the player no ids until its login has
// given them: never the save's former ones, which the server no longer gives this installation.
TEST_F(AccountStandingTest, ACutLaunchOfTheCopyLeftBehindNamesOnlyTheIdsThatTheServerGives) {
  const auto [traveller, local] = ReceiveTransferLeavingACopy();
  bool cut = false;
  WatchCompletedWrites([&](const fs::path& file) {
    const auto text = file.filename() == "preferences.json" ? ReadFile(file) : std::nullopt;
    if (cut || !text || AsText(*text).find("SERVER_ACCOUNT_LOST") == std::string_view::npos) return;
    cut = true;
    CopyPlayerTo(mScratch / "cut");
  });
  const OnExit unwatched([] { WatchCompletedWrites({}); });
  LaunchAndAnswer("CommonPopup", "Your progress is kept", [&] { PutPlayerBack(mScratch / "left behind"); });
  ASSERT_TRUE(cut);
  WatchCompletedWrites({});

  Launch([&] { PutPlayerBack(mScratch / "cut"); });
  Play("until popup CommonPopup\nuntil text Your progress is kept");
  EXPECT_NE(player().SupportID, local);
  EXPECT_NE(player().SupportID, traveller);
  const std::string apart = player().SupportID;
  Play("tap BtnOK\nuntil gone CommonPopup\nuntil state Title");
  EXPECT_EQ(player().UserName, "Local");
  LaunchIdle();
  EXPECT_EQ(Answer(ApiRequest::PostLogin()).SupportID, apart);
}

// Two copies of one folder: the one that lags behind, only launched, finds the server showing more of the player than
// it holds and last sent, the sign that the other copy played on. It never sends its older backup over the newer one:
// the server's game comes in its place, and the player is told. A server that shows more than the save last sent, but
// no more than it holds, as when the answer to its last backup was lost, is the save's own.
TEST_F(AccountStandingTest, ACopyOfTheFolderThatLagsBehindTakesTheServersGame) {
  Register();
  Clear(1001001, 1);
  ASSERT_TRUE(SendBackup());
  const std::vector<int32_t> sentFirst = Data::UserData::Instance().mConnectionSaves->mFriendsSeenProgress;
  LaunchIdle([&] { CopyPlayerTo(mScratch / "behind"); });
  Clear(1001002, 3);
  ASSERT_TRUE(SendBackup());
  const int32_t ahead = Stars();
  // The answer to that backup lost: the save holds what the server shows.
  Data::UserData::Instance().mConnectionSaves->mFriendsSeenProgress = sentFirst;
  Data::UserData::Instance().SaveConnection();
  LaunchIdle();
  EXPECT_EQ(Jorvel_App_API::StandingOfTheSave(), Jorvel_App_API::AccountStanding::Own);
  EXPECT_EQ(Stars(), ahead);

  LaunchAndAnswer("CommonPopup", "A later game was found", [&] { PutPlayerBack(mScratch / "behind"); });
  EXPECT_EQ(Stars(), ahead);
  LaunchIdle();
  EXPECT_EQ(Stars(), ahead);
  EXPECT_EQ(Shown().StarNum, ahead);
}

// A backup holds only what the disk holds: a game killed once the server has stored it, before its own writes of the
// same play, finds the save its own at the next launch, and the player goes on, not to the title's notice of a game
// played further elsewhere.
TEST_F(AccountStandingTest, AGameKilledJustAfterItsBackupFindsTheSaveItsOwn) {
  Register();
  Clear(1001001, 1);
  ASSERT_TRUE(SendBackup());
  const int32_t ahead = WinNotYetWritten();
  ASSERT_TRUE(SendBackup());
  // Killed: what the disk holds is read again.
  Data::UserData::Instance().Load(false);
  EXPECT_EQ(Stars(), ahead);
  EXPECT_EQ(Shown().StarNum, ahead);
}

// In play, the same is found by the silent login that a refused session brings: the game goes to the title, which
// takes the server's game, rather than playing on and sending the older backup over it.
TEST_F(AccountStandingTest, InPlayALoginThatFindsTheServerFurtherOnGoesToTheTitle) {
  Register();
  Clear(1001001, 1);
  ASSERT_TRUE(SendBackup());
  LaunchIdle();
  // Another copy of the folder plays on and sends its backup: here this one's records, made further and sent, and then
  // read again from the disk, which never had them.
  const int32_t ahead = WinNotYetWritten();
  ASSERT_TRUE(Finish(UploadBackup({})));
  Data::UserData::Instance().Load(false);
  ASSERT_LT(Stars(), ahead);

  GameStateManager::Statics().hookState.reset();
  Play("server expire");
  ApiRequest::GetMails();
  Play(
      "until popup CommonPopup\nuntil text A later game was found\ntap BtnOK\nuntil gone CommonPopup\n"
      "until state Title");
  EXPECT_EQ(Stars(), ahead);
  EXPECT_EQ(Shown().StarNum, ahead);
}

// A cut after the new account's notice was marked and before the save took its ids, and then the server gave the
// former account back: the save's ids are the account's, and nobody is told of a new account that never was the save's.
TEST_F(AccountStandingTest, ANewAccountThatTheSaveNeverTookIsNotToldOf) {
  Register();
  const std::string own = player().SupportID;
  ServerAccountNotice::Mark(ServerAccountNotice::Cause::Lost, "NEVERTAKEN");
  Launch();
  Until([] {
    const Ref<GameStateTitle> title = states().GameState.As<GameStateTitle>();
    return title && title->IsWaitingForTap();
  });
  EXPECT_FALSE(ServerAccountNotice::IsMarked());
  EXPECT_EQ(player().SupportID, own);
  // Any notice would be open now, and stay.
  Play("until gone CommonPopup");
}

// A damaged save's "Backup found" takes the ids of the account that the login gave, whatever the backup's player record
// holds: here another account's, as a backup that another player's save once sent over this one holds.
TEST_F(AccountStandingTest, ADamagedSavesBackupTakesTheIdsOfTheLoginsAccount) {
  Register();
  const std::string supportId = player().SupportID;
  const std::string friendCode = player().FriendCode;
  player().UserName = "Traveller";
  player().SupportID = "OTHERSUPPORT";
  player().FriendCode = "OTHERFRIEND";
  ASSERT_TRUE(Finish(UploadBackup({})));
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));

  Play("until popup BackupSelectPopup\nuntil text Traveller\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
  EXPECT_EQ(player().UserName, "Traveller");
  EXPECT_EQ(player().SupportID, supportId);
  EXPECT_EQ(player().FriendCode, friendCode);
  LaunchIdle();
  EXPECT_EQ(player().SupportID, supportId);
  EXPECT_EQ(Jorvel_App_API::StandingOfTheSave(), Jorvel_App_API::AccountStanding::Own);
}

// A damaged save, of a player whose installation the server has given another player's account, as a copy of the
// folder that missed a transfer is: the backup of that account is the other player's game, and is never offered in
// its place. The save's player starts afresh on an account of its own; the other account is untouched.
TEST_F(AccountStandingTest, ADamagedSaveIsNeverOfferedAnotherPlayersBackup) {
  Register();
  player().UserName = "Traveller";
  Clear(1001001, 3);
  ASSERT_TRUE(SendBackup());
  const std::string traveller = player().SupportID;
  player().UserName = "Local";
  player().SupportID = "LOCALSUPPORT";
  player().FriendCode = "LOCALFRIEND";
  UserDataManager::Instance().Save();
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::CITY).Path(), Bytes(64, 7)));

  Play("until state Title\nwait 5");
  const Ref<PopupBase> popup = PopupManager::Instance().CurrentPopup();
  EXPECT_FALSE(popup && popup->Id() == "BackupSelectPopup");
  EXPECT_NE(player().UserName, "Traveller");
  EXPECT_NE(player().SupportID, traveller);
  EXPECT_EQ(Shown().StarNum, 0);
}

// The same save, whose player had the login's account before, as a server put back to its copy gives: the backup is
// the player's own, and is offered.
TEST_F(AccountStandingTest, ADamagedSaveIsOfferedTheBackupOfAnAccountItsPlayerHadBefore) {
  Register();
  player().UserName = "Former";
  Clear(1001001, 3);
  ASSERT_TRUE(SendBackup());
  const std::string former = player().SupportID;
  Jorvel_App_API::RememberFormerAccount(former);
  player().SupportID = "LOCALSUPPORT";
  player().FriendCode = "LOCALFRIEND";
  UserDataManager::Instance().Save();
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::CITY).Path(), Bytes(64, 7)));

  Play("until popup BackupSelectPopup\nuntil text Former\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
  EXPECT_EQ(player().SupportID, former);
  EXPECT_EQ(Stars(), 3);
}

}  // namespace
}  // namespace jorvel
