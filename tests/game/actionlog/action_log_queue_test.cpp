#include "engine/base/files.h"
#include "game/actionlog/action_log_manager.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/save_files.h"
#include "platform/device/local_device.h"
#include "support/game_test.h"
#include "support/queued_logs.h"
#include "wire/account_records.h"

namespace jorvel {
namespace {

using Define::ActionLog::KIND;
using testing::ElementsAre;
using testing::IsEmpty;

class ActionLogQueueTest : public GameTest {
 protected:
  ActionLogQueueTest() { Register(); }

  static void Register() {
    player().Uuid = "uuid";
    player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  }

  static void LogOrdinary(int step) { ActionLogManager::Send_step_6({.step = step}, false); }
  static void LogCertain(int step) { ActionLogManager::Send_installs({.step = step}, false); }

  // The steps of the batch, if one was offered to the server.
  std::vector<int> Post(bool starts = true) {
    mRequest = {};
    save().mActionLogSaves->Send([&](const auto& request, auto accepted) {
      mRequest = request;
      if (starts) mAccept = accepted;
      return starts;
    });
    std::vector<int> steps;
    for (const auto& log : mRequest.Logs)
      steps.push_back(log.FlagBody.empty() ? 0 : ParseJson(log.FlagBody)["step"].AsInt());
    return steps;
  }

  Jorvel_App_API::PostActionLogRequest mRequest;
  std::function<void()> mAccept;
};

TEST_F(ActionLogQueueTest, OnlyOrdinaryRecordsArePushedOut) {
  for (int step = 1; step <= 61; ++step) {
    LogOrdinary(step);
    LogCertain(step);
  }
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 61);
  ASSERT_EQ(QueuedLogs(KIND::step_6).size(), 60);
  EXPECT_EQ(QueuedLogs(KIND::step_6)[0]["step"], 2);
}

TEST_F(ActionLogQueueTest, ABatchStaysQueuedUntilItIsAcceptedAndTakesNothingLaterWithIt) {
  LogOrdinary(1);
  LogCertain(2);
  EXPECT_THAT(Post(), ElementsAre(2, 1));  // It fails.
  LogOrdinary(3);
  LogCertain(4);
  EXPECT_THAT(Post(), ElementsAre(2, 4, 1, 3));

  LogOrdinary(5);
  Post(false);  // Refused, since the last is still open.
  mAccept();
  EXPECT_THAT(Post(), ElementsAre(5));

  mAccept();
  RestartGame();
  EXPECT_THAT(QueuedLogs(KIND::step_6), IsEmpty());
}

TEST_F(ActionLogQueueTest, NothingIsPostedUntilTheDeviceIsRegisteredOnlineAndLoggedIn) {
  Post();
  EXPECT_FALSE(mAccept) << "with nothing queued";
  LogOrdinary(1);

  player().Uuid.clear();
  EXPECT_THAT(Post(), IsEmpty());
  Register();
  player().OtherFlag.Clear();
  EXPECT_THAT(Post(), IsEmpty());
  Register();

  ActionLogManager::Instance().NeedLoginRequest = true;
  EXPECT_THAT(Post(), IsEmpty());
  ActionLogManager::Instance().NeedLoginRequest = false;

  const auto before = std::exchange(LocalDevice::Current().reachability, {});
  EXPECT_THAT(Post(), IsEmpty());
  LocalDevice::Current().reachability = before;
  EXPECT_THAT(Post(), ElementsAre(1));
}

TEST_F(ActionLogQueueTest, RecordsAreWholeAfterARestart) {
  ActionLogManager::Send_step_new({.step = 1}, false);
  StepFrames();
  // No frame follows this one.
  ActionLogManager::Send_download_error({.progress = 0.3f, .device = {.device_name = "é\t\"", .os = {}}}, false);
  const auto body = [&] {
    save().mActionLogSaves->Send([&](const auto& request, auto) { return mRequest = request, false; });
    return ToJson(std::exchange(mRequest, {}));
  };
  const std::string before = body();
  EXPECT_THAT(before, testing::StartsWith(R"({"UUID":"uuid","Logs":[{"FlagName":"step_new","FlagBody":"{\"step\":1,)"));
  EXPECT_THAT(before,
              testing::HasSubstr(R"(\"progress\":0.300000011920929,\"device_name\":\"é\\t\\\"\",\"os\":null,)"));

  RestartGame();
  Register();
  EXPECT_EQ(body(), before);
}

TEST_F(ActionLogQueueTest, ARecordReachesItsFileWithoutTheGameBeingClosed) {
  LogCertain(1);
  StepFrames(2);
  save().Load(false);
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 1);
}

// A backup holds what was queued when it was taken, some of it on its way to the server. Restored, it posts only what
// was never posted: what the backup holds and the server did not take, and what the replaced record held.
TEST_F(ActionLogQueueTest, ARestoredBackupPostsEachRecordOnce) {
  LogOrdinary(1);
  LogCertain(2);
  EXPECT_THAT(Post(), ElementsAre(2, 1));
  LogOrdinary(3);
  const std::string backup = Data::User::TransferSave::SerializeNowSaves();
  mAccept();
  LogOrdinary(4);

  ASSERT_TRUE(Data::User::TransferSave::DeserializeToNowSaves(backup));
  EXPECT_THAT(Post(), ElementsAre(3, 4));
  const std::vector<std::string> ids = {mRequest.Logs.at(0).LogID.value(), mRequest.Logs.at(1).LogID.value()};
  EXPECT_NE(ids[0], ids[1]);

  // An answer that comes after a restore takes what it posted out of the restored queue.
  ASSERT_TRUE(Data::User::TransferSave::DeserializeToNowSaves(backup));
  mAccept();
  EXPECT_THAT(Post(), IsEmpty());
}

// When other files of the save are damaged, every record starts fresh but the records that were never posted.
TEST_F(ActionLogQueueTest, RecordsThatWereNeverPostedOutliveADamagedSave) {
  LogOrdinary(1);
  LogCertain(2);
  save().SaveAll(true);
  const auto damage = [] {
    ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));
  };
  RestartGame(damage);
  ASSERT_TRUE(UserDataManager::Instance().IsCrush());
  EXPECT_EQ(QueuedLogs(KIND::step_6).size(), 1);
  // Nor are they lost when the game is closed before the damage is dealt with.
  RestartGame();
  ASSERT_TRUE(UserDataManager::Instance().IsCrush());
  EXPECT_EQ(QueuedLogs(KIND::step_6).size(), 1);
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 1);
}

TEST_F(ActionLogQueueTest, AnEntryThatKeptOnlyItsKindGoesOutWithAnEmptyBody) {
  using Entry = Data::User::ActiionLogSaves::ActiionLogSave;
  save().mActionLogSaves->mActionLogList.push_back(
      std::make_shared<Entry>(FromMessagePack<Entry>(Bytes{0x92, 14, 0x90})));
  Post();
  EXPECT_EQ(ToJson(mRequest), R"({"UUID":"uuid","Logs":[{"FlagName":"ad_jorvel","FlagBody":""}]})");
}

}  // namespace
}  // namespace jorvel
