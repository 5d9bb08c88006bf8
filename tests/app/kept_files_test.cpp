// Every file that the game reads from its data folder as it starts, damaged while it is closed: the game still starts,
// the player is the same player with the same progress, and what held something of the player's is kept aside.

#include <fmt/format.h>

#include <random>

#include "engine/base/files.h"
#include "game/core/define/flags.h"
#include "game/save/user_data_manager.h"
#include "platform/device/local_device.h"
#include "platform/game_services/game_services.h"
#include "platform/settings.h"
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

  void ExpectSamePlayer() {
    EXPECT_EQ(player().FriendCode, mFriendCode);
    EXPECT_EQ(player().SupportID, mSupportId);
    EXPECT_EQ(player().UserName, "Ayu");
    EXPECT_TRUE(player().OtherFlag.IsOn(OtherFlag::PlayedFirstPuzzle));
    EXPECT_EQ(Device::Current().GetId(Device::Id::Installation), mInstallation);
    const GameServices services(InData(kServicesFile));
    EXPECT_EQ(services.PlayerId(), "local-" + mInstallation);
    EXPECT_TRUE(services.IsUnlocked("stage_won"));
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
  } cases[] = {
      {"preferences.json", std::nullopt, "preferences.json.damaged", "The preferences cannot be read"},
      {"preferences.json", 5, "preferences.json.damaged", "The preferences cannot be read"},
      {"Device/Installation", std::nullopt, "Device/Installation.damaged", "holds no id"},
      {"Device/Installation", 20, "Device/Installation.damaged", "holds no id"},
      {kServicesFile, 60, "Device/game_services.txt.damaged", "The game services' file"},
      {"aa/catalog.bytes", std::nullopt, "", "is missing or damaged"},
      {"aa/catalog.bytes", 100, "", "is missing or damaged"},
      {"aa/downloaded.scsv", std::nullopt, "", ""},
      {"aa/local.hash", std::nullopt, "", ""},
      {"aa/catalog.hash", std::nullopt, "", ""},
      {"Server/server.sqlite3", std::nullopt, "Server/server.damaged.sqlite3", "The server's database was damaged"},
      {"Server/server.sqlite3", 4096, "Server/server.damaged-2.sqlite3", "The server's database was damaged"},
  };
  MakePlayer();
  for (const auto& [file, cutTo, keptAs, warning] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", file, cutTo ? fmt::format("cut to {} bytes", *cutTo) : "of random bytes"));
    const std::string sound = TextOf(InData(file));
    ASSERT_FALSE(sound.empty());
    const std::string damaged = cutTo ? sound.substr(0, *cutTo) : RandomBytes(sound.size());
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
    ExpectSamePlayer();
    if (!keptAs.empty()) EXPECT_EQ(TextOf(InData(keptAs)), damaged);
  }
}

}  // namespace
}  // namespace jorvel
