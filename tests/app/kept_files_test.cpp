// Every file that the game reads from its data folder as it starts, damaged while it is closed: the game still starts,
// the player is the same player with the same progress, and what held something of the player's is kept aside.

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <random>

#include "engine/base/files.h"
#include "engine/base/on_exit.h"
#include "game/core/define/flags.h"
#include "game/save/user_data_manager.h"
#include "platform/device/local_device.h"
#include "platform/game_services/game_services.h"
#include "platform/settings.h"
#include "server/schema.h"
#include "support/launch_test.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using OtherFlag = Define::OtherFlag::Id;

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  std::mt19937 random(11);
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// A well-formed installation id, such as a file copied from another installation holds.
constexpr std::string_view kForeignId = "0b5c4f4e-2d0a-4c56-9a53-5f3c2e1d7a90";

// The bytes of another program's SQLite file that happens to carry the version number of the server's tables.
const std::string& ForeignDatabase() {
  static const std::string bytes = [] {
    const fs::path file = fs::temp_directory_path() / fmt::format("jorvel-foreign-{}.sqlite3", ::getpid());
    sqlite3* connection = nullptr;
    sqlite3_open(file.c_str(), &connection);
    const std::string script = fmt::format(
        "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');"
        "PRAGMA user_version = {}",
        server::kSchemaVersion);
    EXPECT_EQ(sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
    std::string read(AsText(ReadFile(file).value_or(Bytes())));
    fs::remove(file);
    return read;
  }();
  return bytes;
}

std::string TextOf(const fs::path& file) { return std::string(AsText(ReadFile(file).value_or(Bytes()))); }

class KeptFilesTest : public LaunchTest {
 protected:
  static fs::path InData(std::string_view name) { return Settings::Current().DataFolder() / name; }

  // A player who has logged in, downloaded what the city needs, played, and unlocked an achievement.
  void MakePlayer() {
    Register();
    DownloadEverythingNeeded();
    player().OtherFlag.On(OtherFlag::PlayedFirstPuzzle);
    player().UserName = "Ayu";
    ASSERT_TRUE(Data::UserData::Instance().SaveAll(true));
    mFriendCode = player().FriendCode;
    mSupportId = player().SupportID;
    mInstallation = Device::Current().GetId(Device::Id::Installation);
    const std::string profile = fmt::format("local-{}\nstage_won\ntodo_claimed\n", mInstallation);
    ASSERT_FALSE(ReplaceFile(InData(kServicesFile), AsBytes(profile)));
  }

  // The achievements too, unless the damage left none of them to be told; they are then in the copy alone.
  void ExpectSamePlayer(bool withAchievements = true) {
    EXPECT_EQ(player().FriendCode, mFriendCode);
    EXPECT_EQ(player().SupportID, mSupportId);
    EXPECT_EQ(player().UserName, "Ayu");
    EXPECT_TRUE(player().OtherFlag.IsOn(OtherFlag::PlayedFirstPuzzle));
    EXPECT_EQ(Device::Current().GetId(Device::Id::Installation), mInstallation);
    const GameServices services(InData(kServicesFile));
    EXPECT_EQ(services.PlayerId(), "local-" + mInstallation);
    EXPECT_EQ(services.IsUnlocked("stage_won"), withAchievements);
  }

  static constexpr const char* kServicesFile = "Device/game_services.txt";

  std::string mFriendCode;
  std::string mSupportId;
  std::string mInstallation;
};

TEST_F(KeptFilesTest, NoDamagedFileStopsTheGameOrLosesThePlayer) {
  const struct {
    std::string_view file;
    // Empty for random bytes; else the length that it is cut to.
    std::optional<size_t> cutTo;
    // Where its bytes are kept, when it held something of the player's.
    std::string_view keptAs;
    std::string_view warning;
    // What it holds in place of its own bytes damaged, when that is something else's.
    std::string_view instead = "";
  } cases[] = {
      {"preferences.json", std::nullopt, "preferences.json.damaged", "The preferences cannot be read"},
      {"preferences.json", 5, "preferences.json.damaged", "The preferences cannot be read"},
      {"Device/Installation", std::nullopt, "Device/Installation.damaged", "holds no id"},
      {"Device/Installation", 20, "Device/Installation.damaged", "holds no id"},
      {"Device/Installation", std::nullopt, "Device/Installation.replaced", "held another id", kForeignId},
      {kServicesFile, 60, "Device/game_services.txt.damaged", "The game services' file"},
      {kServicesFile, std::nullopt, "Device/game_services.txt.damaged", "The game services' file"},
      {"aa/catalog.bytes", std::nullopt, "", "is missing or damaged"},
      {"aa/catalog.bytes", 100, "", "is missing or damaged"},
      {"aa/downloaded.scsv", std::nullopt, "", ""},
      {"aa/local.hash", std::nullopt, "", ""},
      {"aa/catalog.hash", std::nullopt, "", ""},
      {"Server/server.sqlite3", std::nullopt, "Server/server.damaged.sqlite3", "The server's database was damaged"},
      {"Server/server.sqlite3", 4096, "Server/server.damaged-2.sqlite3", "The server's database was damaged"},
      {"Server/server.sqlite3", std::nullopt, "Server/server.damaged-3.sqlite3", "its tables are not this server's",
       ForeignDatabase()},
  };
  MakePlayer();
  for (const auto& [file, cutTo, keptAs, warning, instead] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", file,
                             !instead.empty() ? fmt::format("holding {}", instead)
                             : cutTo          ? fmt::format("cut to {} bytes", *cutTo)
                                              : "of random bytes"));
    const std::string sound = TextOf(InData(file));
    ASSERT_FALSE(sound.empty());
    const std::string damaged = !instead.empty() ? std::string(instead)
                                : cutTo          ? sound.substr(0, *cutTo)
                                                 : RandomBytes(sound.size());
    if (!warning.empty()) ExpectLoggedWarning(std::string(warning));
    Launch([&] {
      ASSERT_FALSE(ReplaceFile(InData(file), AsBytes(damaged)));
      LocalDevice::Current().ForgetIds();
    });
    const StateType first = FirstState();
    if (file.starts_with("Server/")) {
      // The title tells what was lost, and logs in as the save remembers.
      EXPECT_EQ(first, StateType::Title);
      Play("until text Server data made anew\ntap BtnOK");
      Until([] { return states().CurrentState == StateType::Title && !GameMain::Instance().OfflineMode; });
    }
    const bool achievementsTold = file != kServicesFile || cutTo;
    ExpectSamePlayer(achievementsTold);
    if (!keptAs.empty()) {
      EXPECT_EQ(TextOf(InData(keptAs)), damaged);
      // Nor is it left in its place, to be found damaged again at every launch.
      EXPECT_NE(TextOf(InData(file)), damaged);
    }
    // The next cases start from the whole profile again.
    if (!achievementsTold) ASSERT_FALSE(ReplaceFile(InData(kServicesFile), AsBytes(sound)));
  }
}

// A database that the built-in server can neither use nor set aside, nothing being writable where it lies, does not
// stop the game either: the title says where and why, the player plays on offline, and the next launch that can write
// there is online again.
TEST_F(KeptFilesTest, AServerDatabaseThatNothingCanWriteIsToldAndTheGamePlaysOffline) {
  MakePlayer();
  ExpectLoggedWarning("The built-in server cannot start");
  Launch([] { SimulateDiskFailure(std::make_error_code(std::errc::read_only_file_system)); });
  SimulateDiskFailure({});
  EXPECT_EQ(FirstState(), StateType::Title);
  Play(fmt::format("until text Can't use the server data\nuntil text {}\nuntil text its disk is read-only\ntap BtnOK",
                   InData("Server").string()));
  Play("until popup OfflineWarningPopup");
  EXPECT_TRUE(GameMain::Instance().OfflineMode);
  ExpectSamePlayer();

  Launch();
  EXPECT_EQ(FirstState(), StateType::City);
  EXPECT_FALSE(GameMain::Instance().OfflineMode);
  ExpectSamePlayer();
}

// A server that cannot read its own data, as where another program left in the player's account a number too large for
// what it stands for, fails the login: the title says that the server's data is to blame, not the connection, and the
// player plays on offline.
TEST_F(KeptFilesTest, AServerThatCannotReadItsOwnDataIsToldAsSuchAndNotAsTheConnection) {
  MakePlayer();
  ExpectLoggedError("could not read its own data");
  Play("expect-error could not read its own data");
  Launch([&] {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(InData("Server/server.sqlite3").c_str(), &connection), SQLITE_OK);
    const std::string spoil =
        fmt::format("UPDATE accounts SET banned = 4294967296 WHERE friend_id = '{}'", mFriendCode);
    EXPECT_EQ(sqlite3_exec(connection, spoil.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
  });
  EXPECT_EQ(FirstState(), StateType::Title);
  Play(
      "until popup OfflineWarningPopup\nuntil text could not read its own data\nuntil text your connection is not to "
      "blame");
  EXPECT_TRUE(GameMain::Instance().OfflineMode);
  ExpectSamePlayer();
}

// The built-in server keeps its note of a database that it set aside until the title's mark of the notice is on the
// disk, so that a kill at any moment between leaves one of the two to tell the player.
TEST_F(KeptFilesTest, TheServersNoteOfADatabaseMadeAnewGoesOnlyOnceTheTitlesMarkIsOnTheDisk) {
  MakePlayer();
  ExpectLoggedWarning("is kept as");
  std::optional<std::string> marksAtRemoval;
  WatchCompletedWrites([&](const fs::path& file) {
    if (file.filename() == "server.made-anew" && !fs::exists(file)) marksAtRemoval = TextOf(InData("preferences.json"));
  });
  const OnExit unwatched([] { WatchCompletedWrites({}); });
  Launch([&] {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(InData("Server/server.sqlite3").c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, "DROP TABLE best_shots", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
  });
  Until([&] { return marksAtRemoval.has_value(); });
  EXPECT_THAT(*marksAtRemoval, testing::HasSubstr("SERVER_DATA_LOST"));
  Play("until text Server data rebuilt\ntap BtnOK");
}

}  // namespace
}  // namespace jorvel
