#include "engine/scene/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "game/actionlog/action_log_manager.h"
#include "game/flow/transfer/backup_select_popup.h"
#include "game/flow/transfer/migrate_note_popup.h"
#include "game/photo/photograph_manager.h"
#include "game/save/backup/backup_install.h"
#include "game/save/backup/save_server.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/device/local_device.h"
#include "support/online_test.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using testing::Contains;
using testing::HasSubstr;

class TransferTest : public OnlineTest {
 protected:
  Ref<MigrateNotePopup> OpenScreen() {
    return Open<MigrateNotePopup>(Key::MigratePopup, [](MigrateNotePopup& popup) { popup.InitPopup(true); });
  }

  void Enter(const std::string& supportId, const std::string& code) {
    Find<InputField>("InputSupportId")->SetText(supportId);
    Find<InputField>("InputPassword")->SetText(code);
    Tap("MigrateInputPopup/Window/Buttons/BtnOK");
  }

  void Dismiss(Key popup, const std::string& expectedText) {
    UntilPopup(popup);
    EXPECT_THAT(Texts(), Contains(HasSubstr(expectedText)));
    PressBack();
  }
};

TEST_F(TransferTest, AGameMovesToAnotherDeviceByTaps) {
  player().UserName = "Traveller";
  save().mStages->SetPuzzleStageClear(1001001, TimeZone::Day, 4321, 3);
  // The album goes along: its records, from which the pictures are drawn again.
  using Type = PhotographManager::PhotographType;
  for (const auto& [name, story] : {std::pair{"kept1", false}, std::pair{"kept2", false}, std::pair{"told", true}}) {
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(CityTransformData::Serialize({.CreateTime = 1, .IsStory = story}));
  }
  PhotographManager::Instance().Setup();
  const std::string supportId = player().SupportID;
  OpenScreen();
  Tap("BtnIssue");
  Dismiss(Key::MigrateIssueDonePopup, supportId);
  const std::string code = player().MigratePassCode;
  Shot("transfer_code");
  Tap("Already/Info/Password/BtnCopy");
  EXPECT_EQ(Device::Current().Clipboard(), code);

  save().ClearAllSave(false);
  save().ClearSaveExistFlag();
  std::filesystem::remove_all(InDataFolder("Save/Photo"));
  Device::Current().DeleteId(Device::Id::Installation);
  RestartGameAndServer();
  LogIn();
  ASSERT_NE(player().SupportID, supportId);
  PhotographManager::Instance().Setup();
  ASSERT_EQ(PhotographManager::Instance().Count(Type::Manual), 0);
  bool migrated = false;
  OpenScreen()->OnMigrate().Subscribe([&] { migrated = true; });
  Tap("BtnMigrate");
  Tap("BtnSkip");
  UntilPopup(Key::MigrateInputPopup);
  Shot("transfer_entry");
  Enter(supportId, "  ");
  Dismiss(Key::CommonPopupSS, "is not right");
  Enter(supportId, "WRONG");
  Dismiss(Key::CommonPopupSS, "is not right");
  Enter(supportId, code);
  Dismiss(Key::CommonPopupSS, "has arrived");
  ASSERT_TRUE(StepUntil([] { return OpenPopups().empty(); }));

  EXPECT_TRUE(migrated);
  RestartGameAndServer();
  EXPECT_EQ(player().UserName, "Traveller");
  EXPECT_EQ(player().MigratePassCode, "");
  EXPECT_EQ(save().GetTotalCityStar(1), 3);
  PhotographManager::Instance().Setup();
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Manual), 2);
  EXPECT_EQ(PhotographManager::Instance().Count(Type::Story), 1);
  EXPECT_TRUE(std::filesystem::exists(InDataFolder("Save/Photo/kept2.bytes")));
}

// The backup that a transfer brings holds the other device's queue as it was when the code was issued, and that
// device may have posted some of it since. This one cannot know which: the server keeps each record once.
TEST_F(TransferTest, ATransferredQueueAddsNoRecordTwiceOnTheServer) {
  const std::string supportId = player().SupportID;
  {
    // So that the record is still on its way when the backup goes.
    const ActionLogManager::PostHold held;
    ActionLogManager::Send_sns_posts({}, false);
    OpenScreen();
    Tap("BtnIssue");
    Dismiss(Key::MigrateIssueDonePopup, supportId);
  }
  const std::string code = player().MigratePassCode;
  ActionLogManager::SendStack();
  ASSERT_TRUE(StepUntil([] { return QueuedLogs(Define::ActionLog::KIND::sns_posts).empty(); }));

  // Another device, whose preferences know nothing of the first one's posts.
  save().ClearAllSave(false);
  save().ClearSaveExistFlag();
  Preferences::DeleteAll();
  Device::Current().DeleteId(Device::Id::Installation);
  RestartGameAndServer();
  LogIn();
  {
    // A record of this device's own account, still on its way when the other account arrives.
    const ActionLogManager::PostHold held;
    ActionLogManager::Send_step_6({.step = 4242}, false);
    OpenScreen();
    Tap("BtnMigrate");
    Tap("BtnSkip");
    UntilPopup(Key::MigrateInputPopup);
    Enter(supportId, code);
    Dismiss(Key::CommonPopupSS, "has arrived");
    ASSERT_TRUE(StepUntil([] { return OpenPopups().empty(); }));
  }
  // The transfer's own record posts the queue that came with it.
  ActionLogManager::SendStack();
  ASSERT_TRUE(StepUntil([] { return QueuedLogs(Define::ActionLog::KIND::restores).empty(); }));
  const std::vector<server::LoggedAction> logged = server().LoggedActions();
  EXPECT_EQ(std::ranges::count(logged, "sns_posts", &server::LoggedAction::name), 1);
  // The account left behind keeps its records: none goes to the server as the arriving player's.
  EXPECT_FALSE(std::ranges::any_of(
      logged, [](const auto& action) { return action.body.find(R"("step":4242)") != std::string::npos; }));
}

// The code entry opens over the transfer screen, whose ribbon still shows above its own: each names its own step.
TEST_F(TransferTest, TheCodeEntryIsNamedApartFromTheScreenUnderIt) {
  OpenScreen();
  Tap("BtnMigrate");
  Tap("BtnSkip");
  UntilPopup(Key::MigrateInputPopup);
  const std::string below = Find<Text>("MigratePopup/Window/Ribbon/Title")->text();
  EXPECT_EQ(below, LocalizeManager::GetWording("COMMON_TRANSFER"));
  EXPECT_NE(Find<Text>("MigrateInputPopup/Window/Ribbon/Title")->text(), below);
}

TEST_F(TransferTest, NoCodeIsIssuedWhenTheUploadFails) {
  struct Refusing : SaveServer {
    void PutGamedataBackup(const Jorvel_App_API::SaveGameDataRequest&, Options, Done done) override { done(false); }
    void PostGamedataTransactionStart(Options, Callback<std::string> done) override { done(""); }
    void PutGamedataTransactionBackup(const Jorvel_App_API::TransactionSaveGameDataRequest&, Options, Done) override {}
    void PostGamedataTransactionFinish(const Jorvel_App_API::FinishGameDataTransactionRequest&, Options,
                                       Done) override {}
    void PutStagesScoresMe(const Jorvel_App_API::PutStageScoreRequest&, Done) override {}
  };
  SaveServer::Install(std::make_shared<Refusing>());
  const Ref<MigrateNotePopup> screen = OpenScreen();
  Tap("BtnIssue");
  Dismiss(Key::CommonPopupS, "No pass code");
  EXPECT_EQ(player().MigratePassCode, "");
  EXPECT_TRUE(StepUntil([&] { return !screen->IsBusy(); }));
}

TEST_F(TransferTest, ABackupWithABadOrMissingBlockChangesNothing) {
  player().UserName = "Backed up";
  const std::string main = Data::User::TransferSave::SerializeNowSaves();
  player().UserName = "Live";
  using Blocks = std::vector<Jorvel_App_API::GameData>;
  for (const Blocks& blocks : {Blocks{}, Blocks{{"MAIN", "00"}}, Blocks{{"MAIN", main}, {"STAGES001", "zz"}}}) {
    EXPECT_EQ(InstallBackup(blocks), BackupInstall::Unusable);
    EXPECT_EQ(player().UserName, "Live");
  }
}

// The backup's player logged in from the device that sent it, and the account has moved to this one: the save keeps
// this device's id, so that a launch before the next login, which takes the save's id, is still this account's.
TEST_F(TransferTest, AnInstalledBackupKeepsThisDevicesId) {
  player().Uuid = "0b5c4f4e-2d0a-4c56-9a53-5f3c2e1d7a90";
  const std::string main = Data::User::TransferSave::SerializeNowSaves();
  player().Uuid = Device::Current().GetId(Device::Id::Installation);
  ASSERT_NE(InstallBackup({{"MAIN", main}}), BackupInstall::Unusable);
  EXPECT_EQ(player().Uuid, Device::Current().GetId(Device::Id::Installation));
}

TEST_F(TransferTest, TheBackupIsSummarisedAndCanOnlyBeTaken) {
  bool taken = false;
  Open<BackupSelectPopup>(Key::BackupSelectPopup, [&](BackupSelectPopup& popup) {
    popup.InitPopup({.totalplaytime = 25 * 3600 + 61, .playername = "<b>Ann", .coinnum = 1200}, [&] { taken = true; });
  });
  PressBack();
  Shot("backup");
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"Play time: 25:01:01", "Name: <b>Ann", "Coins: 1,200"}));
  Tap("BtnBackup");
  EXPECT_TRUE(taken);
}

// The name that the game gave a player who chose none reads as a code, here as on every card.
TEST_F(TransferTest, TheBackupOfAPlayerWithoutANameNamesATraveller) {
  Open<BackupSelectPopup>(Key::BackupSelectPopup,
                          [&](BackupSelectPopup& popup) { popup.InitPopup({.playername = "PL375093112238"}, [] {}); });
  PressBack();
  EXPECT_THAT(Texts(), Contains("Name: Traveller"));
}

}  // namespace
}  // namespace jorvel
