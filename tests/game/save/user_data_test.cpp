#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "engine/scene/preferences.h"
#include "game/save/all_records.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/files/save_writer.h"
#include "game/save/save_files.h"
#include "game/ui/sound/sound_manager.h"
#include "support/game_test.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using Data::SaveFile;
using testing::ElementsAre;
using enum Data::UserData::IMPORTANTSAVES;

fs::path PathOf(Data::UserData::IMPORTANTSAVES id) { return SaveFile::Of(id).Path(); }

std::map<std::string, Bytes> FilesIn(std::string_view folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(InDataFolder(folder))) {
    if (entry.path().extension() != ".damaged") files[entry.path().filename()] = *ReadFile(entry);
  }
  return files;
}

// While it lives, no file can grow past a size that only the save's smaller files keep within.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &mBefore);
    const rlimit small{600, mBefore.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &mBefore);
    std::signal(SIGXFSZ, mHandler);
  }

 private:
  rlimit mBefore{};
  sighandler_t mHandler = std::signal(SIGXFSZ, SIG_IGN);
};

class UserDataTest : public GameTest {
 protected:
  void SaveAPlayer() {
    player().UserName = "Mika";
    player().mTotalPlayNum = 1;
    ASSERT_TRUE(save().SaveAll(true));
  }

  void RestartWith(Data::UserData::IMPORTANTSAVES id, const Bytes& file) {
    RestartGame([&] { ASSERT_FALSE(ReplaceFile(PathOf(id), file)); });
  }

  static std::string NameOnDisk() {
    return Data::User::Player::Deserialize(QTXEncryptDataReader("Save/d1050.dat").ReadAll()).UserName;
  }
};

TEST_F(UserDataTest, ANewPlayersFirstSaveWritesSixteenFilesBehindTheFrameAndOnlyThenTheMark) {
  EXPECT_FALSE(save().IsCrush());
  EXPECT_EQ(Preferences::GetInt("SAVES_ORVOENGINE", -1), 0);
  {
    const FullDisk full;
    EXPECT_TRUE(save().SaveAll());
    StepFrames(2);
    EXPECT_FALSE(save().SaveAll());
    EXPECT_FALSE(Preferences::HasKey("SAVE_EXIST"));
  }
  // The refused files reach the disk when they are tried again; the mark follows them.
  player().UserName = "Mika";
  EXPECT_FALSE(save().SaveAll());
  StepSeconds(SaveWriter::kRetrySeconds - 1);
  EXPECT_FALSE(Preferences::HasKey("SAVE_EXIST"));
  StepSeconds(2);
  EXPECT_EQ(FilesIn("Save").size(), 16);
  EXPECT_EQ(NameOnDisk(), "Mika");
  EXPECT_EQ(Preferences::GetInt("SAVE_EXIST"), 1);

  RestartGame();
  EXPECT_TRUE(save().mSaveDataExist);
  EXPECT_FALSE(save().IsCrush());
}

TEST_F(UserDataTest, ALoadBeforeTheFirstSaveLandsFindsItMarked) {
  player().UserName = "Mika";
  save().SaveAll();
  save().Load(false);  // As a return to the title does.
  EXPECT_TRUE(save().mSaveDataExist);
  EXPECT_EQ(player().UserName, "Mika");
}

// A new player who closes the game just after their first save: it may still wait for the frame's end, or be with the
// worker. The game's end writes it, and the mark that it exists, which the next launch needs to read it.
TEST_F(UserDataTest, ANewPlayersFirstSaveStillUnderWayAtQuitIsThereAtTheNextLaunch) {
  for (const int framesBeforeQuit : {0, 1}) {
    SCOPED_TRACE(framesBeforeQuit);
    RestartGame([] {
      fs::remove_all(InDataFolder("Save"));
      fs::remove(InDataFolder("preferences.json"));
    });
    ASSERT_FALSE(save().mSaveDataExist);
    player().UserName = "Mika";
    EXPECT_TRUE(save().SaveAll());
    StepFrames(framesBeforeQuit);
    RestartGame();
    EXPECT_TRUE(save().mSaveDataExist);
    EXPECT_FALSE(save().IsCrush());
    EXPECT_EQ(player().UserName, "Mika");
  }
}

TEST_F(UserDataTest, BlankRecordsAreNeverSavedBeforeALoad) {
  SaveAPlayer();
  Data::UserData::DeleteInstance();
  EXPECT_FALSE(save().SaveAll(true));
  EXPECT_FALSE(save().SavePlayerData(true));
  EXPECT_EQ(NameOnDisk(), "Mika");
}

TEST_F(UserDataTest, LaterSavesReachTheDiskBehindTheFrameAndAtExit) {
  SaveAPlayer();
  for (const char* name : {"One", "Two"}) {
    player().UserName = name;
    EXPECT_TRUE(save().SaveAll());
  }
  EXPECT_EQ(NameOnDisk(), "Mika");
  StepFrames(2);
  EXPECT_EQ(NameOnDisk(), "Two");

  // One batch is with the worker when the game ends, and another waits.
  save().SaveAll();
  StepFrames();
  player().UserName = "Three";
  save().SavePlayerData();
  RestartGame();
  EXPECT_EQ(player().UserName, "Three");
}

TEST_F(UserDataTest, AFullDiskIsReportedOnceAndLosesNothing) {
  SaveAPlayer();
  const auto before = FilesIn("Save");
  int reports = 0;
  SaveWriter::Get().failed.Add([&](std::error_code) { ++reports; });
  {
    const FullDisk full;
    SkipSeconds(2);
    player().UserName = "Later";
    save().SaveAll();
    StepSeconds(2.5 * SaveWriter::kRetrySeconds);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(save().SaveItemData());
    EXPECT_FALSE(save().SaveAll(true));
    EXPECT_EQ(FilesIn("Save"), before);

    save().Load(false);  // As a return to the title does.
    EXPECT_EQ(player().UserName, "Later");
  }
  StepSeconds(SaveWriter::kRetrySeconds + 1);
  EXPECT_EQ(NameOnDisk(), "Later");
  EXPECT_TRUE(save().SaveItemData());
}

TEST_F(UserDataTest, AProcessKilledWhileSavingLeavesAWholeSave) {
  SaveAPlayer();
  for (int microseconds = 50; microseconds < 50'000; microseconds += microseconds / 3) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const itimerval death{.it_value = {.tv_usec = microseconds}};
      setitimer(ITIMER_REAL, &death, nullptr);
      for (;; ++player().mTotalPlayNum) save().SaveAll(true);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);

    save().Load(false);
    ASSERT_EQ(player().UserName, "Mika") << "killed after " << microseconds << " us";
    for (const SaveFile& file : SaveFile::All()) ASSERT_FALSE(fs::exists(file.Path() += ".damaged"));
  }
}

// Killed amid the renames of a save, which a file of another folder went to the disk with, the next load finds the
// note of its renames in the save's folder and makes the save wholly the newer one.
TEST_F(UserDataTest, AProcessKilledAmidTheRenamesOfASaveLeavesTheNextLoadTheNewerSave) {
  SaveAPlayer();
  const fs::path saveFolder = PathOf(PLAYER).parent_path();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    player().UserName = "Nika";
    SaveWriter::Get().Write(InDataFolder("Elsewhere/file"), Bytes{1});
    // The first of the save's files renamed ends the process, as a kill would end it.
    WatchCompletedWrites([&](const fs::path& file) {
      if (file.parent_path() == saveFolder && file.filename() != ".replacing") _exit(0);
    });
    save().SaveAll(true);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(NameOnDisk(), "Mika");

  save().Load(false);
  EXPECT_EQ(player().UserName, "Nika");
  EXPECT_EQ(NameOnDisk(), "Nika");
  for (const fs::directory_entry& file : fs::directory_iterator(saveFolder)) {
    if (file.is_regular_file()) EXPECT_EQ(file.path().extension(), ".dat") << file;
  }
}

TEST_F(UserDataTest, AMissingFileLocksTheSaveUntilAForcedOne) {
  SaveAPlayer();
  RestartGame([] { fs::remove(PathOf(SHOP)); });
  const auto files = FilesIn("Save");
  EXPECT_THAT(save().GetCrushSaves(), ElementsAre(SHOP));
  EXPECT_EQ(player().UserName, "");
  EXPECT_FALSE(save().SaveItemData());
  EXPECT_FALSE(save().SaveAll());

  RestartGame();
  EXPECT_TRUE(UserDataManager::Instance().IsCrush());
  EXPECT_EQ(FilesIn("Save"), files);
  {
    const FullDisk full;
    EXPECT_FALSE(save().SaveAll(true));
    EXPECT_TRUE(save().IsCrush());
  }
  EXPECT_TRUE(save().SaveAll(true));
  RestartGame();
  EXPECT_FALSE(save().IsCrush());
  EXPECT_EQ(FilesIn("Save.old"), files);
}

TEST_F(UserDataTest, AForcedSingleSaveClearsOnlyItsOwnFlag) {
  SaveAPlayer();
  RestartGame([] { fs::remove(PathOf(ITEM)), fs::remove(PathOf(SHOP)); });
  EXPECT_TRUE(save().SaveItemData(true));
  RestartGame();
  EXPECT_THAT(save().GetCrushSaves(), ElementsAre(SHOP));
}

TEST_F(UserDataTest, BrokenAndHostileFilesCountAsDamageAndAreKept) {
  SaveAPlayer();
  const Bytes sound = *ReadFile(PathOf(PLAYER));
  Bytes flipped = sound;
  flipped[3] ^= 0x10;
  const auto holding = [](const std::string& hex) { return CryptUtils::EncryptRJ128(*FromHex(hex)); };
  std::string deep = "81a178";
  for (int i = 0; i < 100'000; ++i) deep += "91";

  const std::pair<const char*, Bytes> cases[] = {
      {"cut inside a block", {sound.begin(), sound.end() - 5}},
      {"cut between blocks", {sound.begin(), sound.begin() + 320}},
      {"flipped", flipped},
      {"no body", holding("")},
      {"nil", holding("c0")},
      {"2 GiB when unpacked", holding("c90000000663d27fffffff00")},
      {"four billion keys", holding("dfffffffff")},
      {"nested without end", holding(deep)},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    RestartWith(PLAYER, file);
    EXPECT_THAT(save().GetCrushSaves(), ElementsAre(PLAYER));
    SaveAPlayer();
    EXPECT_EQ(ReadFile(PathOf(PLAYER) += ".damaged"), file);
  }
}

// Every cut, and three flipped bits of every byte, of every file, inside its compression or before it: the file either
// reads, or fails as damage does. Nothing else may escape a reader, or the game would stop at its start. The server's
// main block holds these same records.
TEST_F(UserDataTest, NoDamageToAFileEscapesItsReaderAsAnythingButDamage) {
  using enum Define::Item::Id;
  using enum Define::City::TimeZone;
  player().UserName = "Mika";
  player().FriendHollinCharacterList = {4, 9};
  save().mItem->AddPaidCoin(100, 0.99f);
  save().mItem->AddItem(FreeBoosterMissileBomb, 2, 13);
  save().mItem->AddLockSouvenirBox(7);
  save().mStages->SetPuzzleStageClear(1001007, Night, 24860, 2);
  save().mCitys->GetCitySaveData(1)->SetStayOrderStage(Day, 7);
  save().mMissions->SetWatchedUnlockMission(1001);
  save().mStoryDemos->ReserveStory(3);
  save().mActRecord->AddPurchaseLog(2, 0.99f);
  save().mActRecord->AddStagePlayLog(1001007, 2, true, 2);
  save().mJorvelModeSaves->mLastStages = {1002005, 1003005};
  save().mConnectionSaves->AddNeedScoreSave(1001007, Night);

  for (const SaveFile& file : SaveFile::All()) {
    SCOPED_TRACE(file.name);
    const Bytes sound = file.serialize(save());
    const Bytes messagePack = UnwrapLz4(sound);
    for (const bool inside : {false, true}) {
      if (inside && messagePack == sound) continue;
      const Bytes& bytes = inside ? messagePack : sound;
      const auto read = [&](const Bytes& damaged, const std::string& damage) {
        try {
          file.deserialize(save(), inside ? WrapLz4(damaged) : damaged);
        } catch (const ValueError&) {
        } catch (const std::exception& other) {
          ADD_FAILURE() << (inside ? "inside, " : "") << damage << ": " << other.what();
        }
      };
      for (size_t size = 0; size < bytes.size(); ++size) {
        read({bytes.begin(), bytes.begin() + size}, fmt::format("cut to {}", size));
      }
      for (size_t at = 0; at < bytes.size(); ++at) {
        for (const uint8_t bit : {0x01, 0x10, 0x80}) {
          Bytes flipped = bytes;
          flipped[at] ^= bit;
          read(flipped, fmt::format("bit {:#x} of byte {} flipped", bit, at));
        }
      }
    }
  }
}

// A file that the game makes again starts fresh however it cannot be read, and is written again with the next save;
// one that holds progress is damage.
TEST_F(UserDataTest, OnlyFilesWithoutProgressStartFreshWhenTheyCannotBeRead) {
  const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
      {"missing", [](const fs::path& path) { fs::remove(path); }},
      {"not to be decrypted", [](const fs::path& path) { ASSERT_FALSE(ReplaceFile(path, AsBytes("rubbish"))); }},
      {"not to be decoded",
       [](const fs::path& path) { ASSERT_FALSE(ReplaceFile(path, CryptUtils::EncryptRJ128(AsBytes("rubbish")))); }},
  };
  for (const auto& [damage, spoil] : damages) {
    for (const SaveFile& file : SaveFile::All()) {
      SCOPED_TRACE(fmt::format("{}, {}", file.name, damage));
      SaveAPlayer();
      RestartGame([&] { spoil(file.Path()); });
      const bool harmless = file.id >= ACTIONLOG;
      EXPECT_EQ(save().IsCrush(), !harmless);
      EXPECT_EQ(player().UserName, harmless ? "Mika" : "");
      if (!harmless) continue;
      ASSERT_TRUE(save().SaveAll());
      RestartGame();
      EXPECT_FALSE(save().IsCrush());
      EXPECT_TRUE(fs::exists(file.Path()));
    }
  }
}

TEST_F(UserDataTest, AWipeKeepsTheOldFilesEvenWhenAnotherFollows) {
  SaveAPlayer();
  const auto files = FilesIn("Save");
  for (int wipe = 0; wipe < 2; ++wipe) {
    save().SaveActionLogs();
    save().ClearAllSave(false);
    StepFrames(2);
    EXPECT_TRUE(fs::is_empty(InDataFolder("Save")));
    EXPECT_EQ(Preferences::GetInt("SAVE_EXIST"), 0);
    save().Load(true);
    EXPECT_EQ(player().UserName, "");
    EXPECT_TRUE(save().SaveAll());
    EXPECT_EQ(FilesIn("Save.old"), files);
  }
}

TEST_F(UserDataTest, AFreshStartSoundsAsItsNewSwitchesSay) {
  using Define::Jorvel::MixerGroups;
  save().mOption->SettingFlag.Off(Define::LocalSettingFlag::Id::UseSE);
  save().mOption->ApplySoundSwitches();
  SaveAPlayer();
  save().ClearAllSave(false);
  save().Load(true);
  EXPECT_TRUE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseSE));
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(MixerGroups::SE), 0);
}

TEST_F(UserDataTest, DeleteSaveStaysInsideTheDataFolder) {
  SaveAPlayer();
  Data::UserData::DeleteSave(PathOf(ITEM).string());
  Data::UserData::DeleteSave("Save/../Save/d1010.dat");
  EXPECT_TRUE(fs::exists(PathOf(ITEM)));
  Data::UserData::DeleteSave("Save/d1010.dat");
  EXPECT_FALSE(fs::exists(PathOf(ITEM)));
}

TEST_F(UserDataTest, ASignInIsSavedWithoutEmoji) {
  EXPECT_FALSE(save().UpdateSNS(SNS::LINE, "other", "Other"));
  EXPECT_TRUE(save().UpdateSNS(SNS::GooglePlayGameServices, "g1", "Mika\U0001F600"));
  RestartGame();
  EXPECT_EQ(save().mOption->Gpgsid, "g1");
  EXPECT_EQ(save().mOption->GpgsName(), "Mika*");
}

// What a fetch says of a campaign replaces what an earlier one said of it; one that it no longer lists, being
// complete, is kept as it was, so that a server that has lost the account does not start it over.
TEST(ConnectionSavesTest, AFetchReplacesWhatItSaysOfACampaignAndKeepsTheOthers) {
  Data::User::CoonectionSaves saves;
  Jorvel_App_API::GetLoginBonusResponse answer;
  answer.ServerTime = 100;
  answer.LoginBonus = {{.GroupID = 1, .ValidAt = 10, .GrantedIdx = 1}, {.GroupID = 2, .ValidAt = 20, .GrantedIdx = 1}};
  saves.HearLoginBonuses(answer);
  answer.ServerTime = 200;
  answer.LoginBonus = {{.GroupID = 1, .ValidAt = 10, .GrantedIdx = 2}};
  saves.HearLoginBonuses(answer);
  std::vector<std::tuple<int32_t, int64_t, int32_t, int64_t>> heard;
  for (const auto& bonus : saves.mHeardLoginBonuses) {
    heard.emplace_back(bonus.GroupID, bonus.ValidAt, bonus.GrantedIdx, bonus.HeardAt);
  }
  EXPECT_THAT(heard, ElementsAre(std::tuple(2, 20, 1, 100), std::tuple(1, 10, 2, 200)));
}

}  // namespace
}  // namespace jorvel
