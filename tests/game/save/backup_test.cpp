#include "engine/audio/audio_system.h"
#include "game/save/all_records.h"
#include "game/save/backup/block_text.h"
#include "game/save/backup/save_server.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/files/kept_copy.h"
#include "game/ui/sound/sound_manager.h"
#include "support/game_test.h"

namespace jorvel {
namespace {

using namespace Data::User;
using namespace Jorvel_App_API;
using testing::ElementsAre;
using enum Define::City::TimeZone;

// Notes each request, and leaves it open until the test answers.
struct FakeServer : SaveServer {
  std::vector<std::string> requests;
  SaveGameDataRequest backup;
  std::vector<StageScore> scores;
  Done open;

  void Answer(bool success) { std::exchange(open, {})(success); }
  void Take(std::string request, Done done) {
    requests.push_back(std::move(request));
    open = std::move(done);
  }

  void PutGamedataBackup(const SaveGameDataRequest& request, Options, Done done) override {
    backup = request;
    Take(fmt::format("backup {}", request.Data.size()), done);
  }
  void PostGamedataTransactionStart(Options, Callback<std::string> done) override {
    Take("start", [done](bool success) { done(success ? "T1" : ""); });
  }
  void PutGamedataTransactionBackup(const TransactionSaveGameDataRequest& request, Options, Done done) override {
    Take(fmt::format("{} chunk {}", request.TransactionID, request.Data.size()), done);
  }
  void PostGamedataTransactionFinish(const FinishGameDataTransactionRequest& request, Options, Done done) override {
    Take(fmt::format("{} finish {}", request.TransactionID, request.DataTags), done);
  }
  void PutStagesScoresMe(const PutStageScoreRequest& request, Done done) override {
    scores = request.StageScores;
    Take("scores", done);
  }
};

class BackupTest : public GameTest {
 protected:
  BackupTest() { SaveServer::Install(mServer); }

  static CoonectionSaves& connection() { return *save().mConnectionSaves; }
  Callback<> Note(std::string outcome) {
    return [this, outcome] { mOutcomes.push_back(outcome); };
  }
  // A backup goes once the save's files that it is made of are on the disk, some frames on.
  void Upload(bool force) {
    const size_t outcomes = mOutcomes.size();
    UserDataManager::Instance().UploadSave(Note("ok"), Note("failed"), true, false, force);
    WaitForTheRequest(outcomes);
  }
  void UploadChoices() {
    UserDataManager::Instance().UploadChoicesAtOnce();
    WaitForTheRequest(mOutcomes.size());
  }
  // Answers the open request, and waits for the next backup that it lets go, if one comes.
  void Answer(bool success) {
    mServer->Answer(success);
    WaitForTheRequest(mOutcomes.size());
  }
  void WaitForTheRequest(size_t outcomes) {
    std::ignore = StepUntil([&] { return mServer->open || mOutcomes.size() != outcomes; }, 1);
  }
  // The next launch of the game, on the same server.
  void Relaunch() {
    RestartGame();
    SaveServer::Install(mServer);
  }

  // Seconds of play, which the span counts in steps of ten.
  void PlaySeconds(int seconds) {
    for (int played = 0; played < seconds; played += 10) SkipSeconds(10);
  }

  static void FillStageBlocks(int blocks) {
    for (int i = 0; i < blocks; ++i) save().mStages->SetPuzzleStageClear(1001001 + i * 5000, Day, 100, 2);
  }
  static void NewBest(int stageId, Define::City::TimeZone timeZone, int score) {
    save().mStages->SetPuzzleStageClear(stageId, timeZone, score, 1);
    connection().AddNeedScoreSave(stageId, timeZone);
  }

  std::shared_ptr<FakeServer> mServer = std::make_shared<FakeServer>();
  std::vector<std::string> mOutcomes;
};

TEST_F(BackupTest, TenBlocksGoInOneRequestAndStartTheSpan) {
  FillStageBlocks(9);
  save().mJorvelModeSaves->mTotalGetStarCount = 5;
  Upload(false);
  Upload(true);
  EXPECT_THAT(mOutcomes, ElementsAre("failed"));
  Answer(true);
  EXPECT_THAT(mServer->requests, ElementsAre("backup 10"));
  EXPECT_EQ(mServer->backup.Progress.StarNum, 23);
  EXPECT_EQ(mServer->backup.VerifyParam.StarNum, 18);

  Upload(false);
  Upload(true);
  Answer(true);
  EXPECT_THAT(mOutcomes, ElementsAre("failed", "ok", "failed", "ok"));
  RestartGame();
  EXPECT_EQ(connection().mUploadBackupTimer, 900);
}

TEST_F(BackupTest, ElevenGoInATransactionThatEndsAtTheFirstFailure) {
  FillStageBlocks(10);
  for (size_t successes = 0; successes <= 4; ++successes) {
    EXPECT_EQ(connection().mUploadBackupTimer, 0);
    mServer->requests.clear();
    Upload(false);
    for (size_t i = 0; mServer->open; ++i) Answer(i < successes);
    EXPECT_EQ(mServer->requests.size(), std::min<size_t>(successes + 1, 4));
  }
  EXPECT_THAT(mOutcomes, ElementsAre("failed", "failed", "failed", "failed", "ok"));
  EXPECT_THAT(mServer->requests,
              ElementsAre("start", "T1 chunk 10", "T1 chunk 1",
                          "T1 finish MAIN,STAGES000,STAGES001,STAGES002,STAGES003,STAGES004,STAGES005,STAGES006,"
                          "STAGES007,STAGES008,STAGES009"));
}

// A friend who opens the player's card sees the stage just won, without waiting a quarter of an hour for the next
// backup.
TEST_F(BackupTest, ProgressThatFriendsSeeGoesUpBeforeTheSpanEnds) {
  Upload(false);
  Answer(true);
  Upload(false);
  EXPECT_THAT(mOutcomes, ElementsAre("ok", "failed")) << "nothing new to show";

  player().mLatestClearStageID = 1001002;
  Upload(false);
  Answer(true);
  EXPECT_EQ(mServer->backup.Progress.LatestClearStageID, 1001002);
  FillStageBlocks(1);
  Upload(false);
  Answer(false);
  Upload(false);
  Answer(true);
  EXPECT_EQ(mServer->backup.Progress.StarNum, 2) << "stars that did not get through are sent again";
  Upload(false);
  EXPECT_THAT(mOutcomes, ElementsAre("ok", "failed", "ok", "failed", "ok", "failed"));
  EXPECT_EQ(mServer->requests.size(), 4);
}

// What friends last saw outlives the game: a launch with nothing new sends nothing while the span runs, and progress
// whose backup failed goes at the next launch, though the span still runs.
TEST_F(BackupTest, WhatFriendsSawIsKeptFromOneLaunchToTheNext) {
  Upload(false);
  Answer(true);
  Relaunch();
  Upload(false);
  EXPECT_THAT(mOutcomes, ElementsAre("ok", "failed")) << "nothing new since the last launch";

  player().mLatestClearStageID = 1001002;
  save().SaveAll();
  Upload(false);
  Answer(false);
  Relaunch();
  Upload(false);
  Answer(true);
  EXPECT_EQ(mServer->backup.Progress.LatestClearStageID, 1001002);
  EXPECT_THAT(mOutcomes, ElementsAre("ok", "failed", "failed", "ok"));
  EXPECT_EQ(mServer->requests.size(), 3);
}

// However often the game starts meanwhile, a save with nothing new goes again only once the span has run out in play.
TEST_F(BackupTest, AnUnchangedSaveWaitsOutTheSpanAcrossLaunches) {
  Upload(false);
  Answer(true);
  PlaySeconds(300);
  save().SaveAll();
  Relaunch();
  Upload(false);
  PlaySeconds(590);
  Upload(false);
  PlaySeconds(10);
  Upload(false);
  Answer(true);
  EXPECT_THAT(mOutcomes, ElementsAre("ok", "failed", "failed", "ok"));
  EXPECT_EQ(mServer->requests.size(), 2);
}

// A win that comes while another backup is under way finds it busy, and goes as soon as that one has ended, stored or
// not. A request with nothing new meanwhile sends nothing more.
TEST_F(BackupTest, AWinDuringAnotherUploadGoesWhenThatEnds) {
  const auto win = [this](int stageId) {
    player().mLatestClearStageID = stageId;
    const size_t outcomes = mOutcomes.size();
    UserDataManager::Instance().UploadSave(Note("ok"), Note("failed"), true, false, false);
    WaitForTheRequest(outcomes);
  };
  Upload(false);
  Upload(false);
  Answer(true);
  EXPECT_FALSE(mServer->open) << "nothing new came";

  for (const bool firstStored : {true, false}) {
    SCOPED_TRACE(firstStored);
    mOutcomes.clear();
    mServer->requests.clear();
    win(player().mLatestClearStageID + 1);
    win(player().mLatestClearStageID + 1);
    Answer(firstStored);
    ASSERT_TRUE(mServer->open);
    EXPECT_EQ(mServer->backup.Progress.LatestClearStageID, player().mLatestClearStageID);
    Answer(true);
    EXPECT_THAT(mOutcomes, ElementsAre("failed", firstStored ? "ok" : "failed")) << "the second found the first busy";
    EXPECT_EQ(mServer->requests.size(), 2);
  }
  Upload(false);
  EXPECT_EQ(mOutcomes.back(), "failed") << "the server has it all";

  // A forced one, from the transfer screens, fails to its own caller, who lets the player try again.
  mServer->requests.clear();
  win(player().mLatestClearStageID + 1);
  player().mLatestClearStageID += 1;
  Upload(true);
  Answer(true);
  EXPECT_THAT(mServer->requests, ElementsAre("backup 1"));
}

// What the player paid for, and the name and icon that they chose, reach the backup at once, though its span runs: a
// save damaged meanwhile is offered a backup that holds them. The rest waits out the span.
TEST_F(BackupTest, PurchasesNamesAndIconsGoBeforeTheSpanEnds) {
  const struct {
    std::string what;
    std::function<void()> change;
    bool goesAtOnce;
  } cases[] = {
      {"a store purchase", [] { save().mActRecord->AddPurchaseLog(4100, 4.99f); }, true},
      {"a new name", [] { player().UserName = "Ayu"; }, true},
      {"a new icon", [] { player().SetUsePlayerIconID(player().mUsePlayerIconID + 1); }, true},
      {"a new partner", [] { player().mUsePartnerID += 1; }, false},
      {"coins won", [] { save().mItem->AddFreeCoin(5); }, false},
  };
  Upload(false);
  Answer(true);
  for (const auto& [what, change, goesAtOnce] : cases) {
    SCOPED_TRACE(what);
    change();
    UploadChoices();
    EXPECT_EQ(static_cast<bool>(mServer->open), goesAtOnce);
    if (mServer->open) Answer(true);
    Upload(false);
    EXPECT_FALSE(mServer->open) << "the span runs, and the backup holds what may not wait";
  }
  EXPECT_EQ(mServer->requests.size(), 4);
}

// A transfer code may take the backup to another device at any moment, and the account with it: while the player holds
// one, what they gain goes whatever the span, and the mail that the server has handed over goes at once.
TEST_F(BackupTest, WhileATransferCodeIsHeldNoSpanHoldsTheBackupBack) {
  Upload(false);
  Answer(true);
  save().mItem->AddFreeCoin(5);
  Upload(false);
  EXPECT_FALSE(mServer->open) << "the span runs";
  player().MigratePassCode = "Q7K2M9";
  for (const bool atOnce : {false, true}) {
    atOnce ? UploadChoices() : Upload(false);
    ASSERT_TRUE(mServer->open) << atOnce;
    Answer(true);
  }
  player().MigratePassCode = " ";
  Upload(false);
  UploadChoices();
  EXPECT_FALSE(mServer->open) << "without a code, the span runs again";
}

// A name chosen while a backup is on its way goes in the next, and one whose backup failed goes at the next launch,
// though the span still runs.
TEST_F(BackupTest, AChoiceThatABackupMissedGoesWithTheNext) {
  const auto backedUpName = [this] {
    const auto main = std::ranges::find(mServer->backup.Data, "MAIN", &GameData::DataTag);
    return main == mServer->backup.Data.end() ? ""
                                              : TransferSave::DeserializeFromString(main->DataBody)->mPlayer->UserName;
  };
  Upload(false);
  Answer(true);
  player().UserName = "Ayu";
  UploadChoices();
  player().UserName = "Ayumi";
  UploadChoices();
  Answer(true);
  ASSERT_TRUE(mServer->open) << "the second name came while the first was on its way";
  EXPECT_EQ(backedUpName(), "Ayumi");
  Answer(false);

  save().SaveAll();
  Relaunch();
  Upload(false);
  ASSERT_TRUE(mServer->open);
  EXPECT_EQ(backedUpName(), "Ayumi");
  Answer(true);
  Upload(false);
  EXPECT_FALSE(mServer->open);
}

TEST_F(BackupTest, TheMainBlockRestoresEvenUnsavedCoinsButNotTheStages) {
  using Define::Jorvel::MixerGroups;
  player().UserName = "Mika";
  save().mOption->SettingFlag.Off(Define::LocalSettingFlag::Id::UseBGM);
  save().SaveAll();
  save().mItem->AddFreeCoin(777);
  std::string text = TransferSave::SerializeNowSaves();
  EXPECT_THAT(text, testing::MatchesRegex("([0-9A-F]{2})+"));

  player().UserName = "Other";
  save().mItem->SubCoin(700);
  save().mOption->SettingFlag.On(Define::LocalSettingFlag::Id::UseBGM);
  save().mOption->ApplySoundSwitches();
  FillStageBlocks(1);
  for (char& digit : text) digit = static_cast<char>(std::tolower(digit));
  ASSERT_TRUE(TransferSave::DeserializeToNowSaves(text + "f"));
  EXPECT_EQ(player().UserName, "Mika");
  EXPECT_EQ(save().mItem->FreeCoin(), 777);
  // The restored switches sound as they say, not as this device's last ones did.
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(MixerGroups::BGM), AudioSystem::kSilentDecibels);
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(MixerGroups::SE), 0);
  EXPECT_EQ(save().mStages->GetTotalStarNum(), 2);
  EXPECT_TRUE(KeptCopy::Exists());
}

TEST_F(BackupTest, ABadMainBlockChangesNothing) {
  const std::string sound = TransferSave::SerializeNowSaves();
  const auto incomplete = TransferSave::DeserializeFromString(sound);
  incomplete->mShop = nullptr;
  player().UserName = "Mika";
  for (const std::string& text : {std::string(), "XY" + sound, sound.substr(0, 200), ToBlockText(*incomplete)}) {
    EXPECT_FALSE(TransferSave::DeserializeToNowSaves(text));
    EXPECT_EQ(player().UserName, "Mika");
  }
}

TEST_F(BackupTest, ScoresGoTenAtATimeAndStayMarkedUntilStored) {
  NewBest(1001001, Day, 50);
  for (int stageId = 1001002; stageId <= 1001007; ++stageId) {
    for (const auto timeZone : {Day, Night}) NewBest(stageId, timeZone, 70);
  }
  connection().ScoreUpload(Note("ok"), Note("failed"));
  connection().ScoreUpload(Note("ok"), Note("busy"));
  Answer(false);
  EXPECT_EQ(connection().mNeedScoreSaves.size(), 7);

  connection().ScoreUpload(Note("ok"), Note("failed"));
  Answer(true);
  ASSERT_EQ(mServer->scores.size(), 10);
  EXPECT_EQ(ToJson(mServer->scores[2]), R"({"StageID":1001002,"StageMode":2,"Score":70})");
  EXPECT_EQ(connection().mNeedScoreSaves.size(), 2);
  EXPECT_THAT(connection().mNeedScoreSaves.at(1001006), ElementsAre(false, true));

  game().OfflineMode = true;
  connection().ScoreUpload(Note("offline"), Note("failed"));
  EXPECT_THAT(mOutcomes, ElementsAre("busy", "failed", "ok", "offline"));
  EXPECT_EQ(mServer->requests.size(), 2);
}

TEST_F(BackupTest, AScoreBeatenDuringItsUploadIsSentAgain) {
  NewBest(1001001, Day, 50);
  connection().ScoreUpload();
  NewBest(1001001, Day, 80);
  Answer(true);
  connection().ScoreUpload();
  EXPECT_EQ(mServer->scores.at(0).Score, 80);
}

}  // namespace
}  // namespace jorvel
