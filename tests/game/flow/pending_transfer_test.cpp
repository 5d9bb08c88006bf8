#include "game/flow/transfer/pending_transfer.h"

#include <gtest/gtest.h>

#include "engine/http/http.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/user_data_manager.h"
#include "platform/device/device.h"
#include "platform/settings.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
namespace ErrorCode = Jorvel_App_API::ErrorCode;

// A transfer onto this device that a cut stopped, and the launch after it.
class PendingTransferTest : public LaunchTest {
 protected:
  struct Source {
    std::string supportId;
    std::string code;
  };

  static void AddPhotograph(const std::string& name) {
    QTXEncryptDataWriter(fmt::format("Save/Photo/{}.bytes", name))
        .WriteAll(CityTransformData::Serialize({.CreateTime = 1}));
    PhotographManager::Instance().Setup();
  }

  static bool HasPhotograph(const std::string& name) {
    return fs::exists(InDataFolder(fmt::format("Save/Photo/{}.bytes", name)));
  }

  // The player of another device, named Traveller, whose backup is on the server with a pass code; then this device,
  // which has lost what that one left and whose own player, Local, has a photograph of its own.
  Source FromAnotherDevice() {
    Register();
    player().UserName = "Traveller";
    AddPhotograph("theirs");
    UserDataManager::Instance().Save();
    EXPECT_TRUE(Finish(UploadBackup({})));
    const Source source{player().SupportID, Answer(ApiRequest::PostTerminalBackupCode()).BackupCode};
    Launch([] {
      const fs::path data = Settings::Current().DataFolder();
      for (const char* lost : {"Save", "preferences.json"}) fs::remove_all(data / lost);
      Device::Current().DeleteId(Device::Id::Installation);
    });
    Register();
    player().UserName = "Local";
    AddPhotograph("own");
    UserDataManager::Instance().Save(true);
    return source;
  }

  // What the transfer's popup has done once the backup is in hand and before the server hands the account over.
  PendingTransfer Begin(const Source& source) {
    const auto start = Answer(ApiRequest::PostTerminalRestoreStart({source.supportId, source.code}));
    const auto backup = Answer(ApiRequest::GetGamedataBackup(start.DataTags));
    PendingTransfer transfer{.finish = {start.TransactionID, source.supportId, source.code},
                             .ownSupportId = player().SupportID,
                             .blocks = backup.Data};
    EXPECT_TRUE(KeepPendingTransfer(transfer));
    return transfer;
  }

  // Launches, and answers the notice that the title shows before play.
  // The other device's player and album are this device's, and stay so at the next launch, under their account.
  void ExpectTheirGameHere(const Source& source) {
    EXPECT_EQ(player().UserName, "Traveller");
    EXPECT_TRUE(HasPhotograph("theirs"));
    EXPECT_FALSE(HasPhotograph("own"));
    EXPECT_FALSE(HasPendingTransfer());
    LaunchIdle();
    EXPECT_EQ(AccountOfThisDevice(), source.supportId);
    EXPECT_EQ(player().UserName, "Traveller");
  }

  void LaunchAndAnswer(const std::string& popup, const std::string& text) {
    Launch();
    Play(fmt::format("tap StorySkip\nuntil popup {0}\nuntil text {1}\ntap BtnOK\nuntil gone {0}\nuntil state Title",
                     popup, text));
  }

  // Its record; throws when it fails.
  template <class Record>
  Record Answer(Jorvel_App_API::ApiCall<Record> call) {
    const auto result = Finish(std::move(call));
    if (!result) throw std::runtime_error("The call failed with the code " + std::to_string(result.error.Code));
    return *result.record;
  }

  // Asked of an idle launch, on which no other call is open.
  std::string AccountOfThisDevice() { return Answer(ApiRequest::PostLogin()).SupportID; }
};

// Cut once the transfer had begun, before the server had heard that it should hand the account over or after: the next
// launch finishes it before play. The account, the save and the album are then wholly the other device's player's.
TEST_F(PendingTransferTest, ATransferThatACutStoppedIsFinishedBeforePlay) {
  for (const bool handedOver : {false, true}) {
    SCOPED_TRACE(handedOver ? "handed over" : "not yet handed over");
    const Source source = FromAnotherDevice();
    const PendingTransfer transfer = Begin(source);
    if (handedOver) ASSERT_TRUE(Finish(ApiRequest::PostTerminalRestoreFinish(transfer.finish)));

    LaunchAndAnswer("CommonPopupSS", "has arrived");
    ExpectTheirGameHere(source);
  }
}

// The server no longer takes the transfer that a cut stopped, here since it was begun again: the next launch says so,
// and this device goes on with its own player and album, and its own account.
TEST_F(PendingTransferTest, ATransferThatTheServerNoLongerTakesIsUndone) {
  const Source source = FromAnotherDevice();
  const std::string own = player().SupportID;
  Begin(source);
  Finish(ApiRequest::PostTerminalRestoreStart({source.supportId, source.code}));

  LaunchAndAnswer("CommonPopupS", "no longer works");
  EXPECT_EQ(player().UserName, "Local");
  EXPECT_TRUE(HasPhotograph("own"));
  EXPECT_FALSE(HasPhotograph("theirs"));
  EXPECT_FALSE(HasPendingTransfer());
  LaunchIdle();
  EXPECT_EQ(AccountOfThisDevice(), own);
}

// A finish that the server refuses for another cause than a wrong code, here one that it says came after its copy of
// the account (the transfer was begun again meanwhile): the login says that the account is still this device's, and
// the transfer is undone rather than tried again for ever.
TEST_F(PendingTransferTest, AFinishRefusedForAnyCauseIsUndoneWhileTheAccountStaysHere) {
  const Source source = FromAnotherDevice();
  const std::string own = player().SupportID;
  Begin(source);
  Finish(ApiRequest::PostTerminalRestoreStart({source.supportId, source.code}));
  Launch();
  Http::SetFaultInjector([](const HttpRequest& request) {
    if (!request.url.ends_with("/terminal/restore/finish")) return HttpFault{};
    return HttpFault{.spoil = [](HttpResponse& response) {
      response.status = 400;
      response.body = ToBytes(fmt::format(R"({{"Code":{},"Message":""}})", ErrorCode::kCodeAfterServersCopy));
    }};
  });

  Play(
      "tap StorySkip\nuntil popup CommonPopupS\nuntil text no longer works\ntap BtnOK\nuntil gone CommonPopupS\n"
      "until state Title");
  EXPECT_EQ(player().UserName, "Local");
  EXPECT_TRUE(HasPhotograph("own"));
  EXPECT_FALSE(HasPendingTransfer());
  LaunchIdle();
  EXPECT_EQ(AccountOfThisDevice(), own);
}

// Cut after the server handed the account over, and then what the device kept of the transfer is lost: the file cut
// short, one that holds no blocks, one that cannot be read at all, or a backup that no longer installs. The login says
// that the account is this device's now, and the transfer is finished from the server's backup of it: never the
// device's own player played on as the transferred account, whose next backup would replace that player's.
TEST_F(PendingTransferTest, ATransferWhoseKeptFileIsLostAfterTheHandOverIsFinishedFromTheServersBackup) {
  const fs::path file = InDataFolder("Save/transfer.pending");
  const std::pair<const char*, std::function<void(PendingTransfer&)>> losses[] = {
      {"cut short", [&](PendingTransfer&) { fs::resize_file(file, 100); }},
      {"without blocks",
       [&](PendingTransfer& transfer) {
         transfer.blocks.clear();
         ASSERT_TRUE(KeepPendingTransfer(transfer));
       }},
      {"not a file",
       [&](PendingTransfer&) {
         fs::remove(file);
         fs::create_directory(file);
       }},
      {"a backup that no longer installs",
       [&](PendingTransfer& transfer) {
         transfer.blocks.front().DataBody = "00";
         ASSERT_TRUE(KeepPendingTransfer(transfer));
       }},
  };
  for (const auto& [loss, lose] : losses) {
    SCOPED_TRACE(loss);
    const Source source = FromAnotherDevice();
    PendingTransfer transfer = Begin(source);
    ASSERT_TRUE(Finish(ApiRequest::PostTerminalRestoreFinish(transfer.finish)));
    Launch([&] { lose(transfer); });
    Play(
        "tap StorySkip\nuntil popup CommonPopupSS\nuntil text has arrived\ntap BtnOK\nuntil gone CommonPopupSS\n"
        "until state Title");

    EXPECT_EQ(player().SupportID, source.supportId);
    ExpectTheirGameHere(source);
  }
}

// A kept file that says that the transfer was installed, but holds no blocks, while the device still has its own
// player and account: nothing is installed, the album keeps its photographs, and nobody is told that a game arrived.
TEST_F(PendingTransferTest, AnInstalledTransferWithoutBlocksChangesNothing) {
  FromAnotherDevice();
  const std::string own = player().SupportID;
  ASSERT_TRUE(KeepPendingTransfer({.ownSupportId = own, .installed = true}));
  Launch();
  Play("tap StorySkip\nuntil state Title");
  Until([] { return !HasPendingTransfer(); });
  Play("wait 3");
  EXPECT_EQ(player().UserName, "Local");
  EXPECT_TRUE(HasPhotograph("own"));
  LaunchIdle();
  EXPECT_EQ(AccountOfThisDevice(), own);
}

}  // namespace
}  // namespace jorvel
