#include "app/server_folder.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "app/command_line.h"
#include "engine/base/files.h"
#include "support/program.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOther = "http://127.0.0.1:8400";
constexpr std::string_view kThird = "https://game.example.org/";

// The data folder that `jorvel --data-dir FOLDER [--server URL]` plays in; without a folder, the default one.
fs::path FolderFor(const fs::path& folder, std::string_view server) {
  GameOptions options;
  options.dataDir = folder.string();
  options.server = std::string(server);
  return options.ToSettings().DataFolder();
}

void MakeFolders(const fs::path& top, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) fs::create_directories(top / name);
}

TEST(ServerFolderTest, AFolderKeepsItsFirstServersPlayerAtTheTopAndEachOtherApart) {
  const TempDir scratch;
  const fs::path folder = scratch / "data";
  const fs::path other = folder / "servers/127_0_0_1_8400";
  // Played on each in turn, and back: the same place every time.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(FolderFor(folder, ""), folder);
    EXPECT_EQ(FolderFor(folder, kOther), other);
    EXPECT_EQ(FolderFor(folder, kThird), folder / "servers/game_example_org");
  }
  EXPECT_EQ(AsText(ReadFile(folder / "server.txt").value_or(Bytes())), "built-in\n");
  EXPECT_EQ(AsText(ReadFile(other / "server.txt").value_or(Bytes())), "127_0_0_1_8400\n");

  // A folder that began on another server gives the built-in one a place of its own.
  const fs::path second = scratch / "second";
  EXPECT_EQ(FolderFor(second, kOther), second);
  EXPECT_EQ(FolderFor(second, ""), second / "servers/built-in");
  EXPECT_EQ(FolderFor(second, kOther), second);
}

// Folders from before they named their server go on as they were.
TEST(ServerFolderTest, AFolderInUseAlreadyKeepsItsPlayerWhereItIs) {
  const TempDir scratch;
  const struct {
    const char* what;
    std::initializer_list<std::string_view> folders;
    std::string_view firstServer;
    std::string_view topsServer;
  } cases[] = {
      {"played on the built-in server, then pointed elsewhere", {"Save", "Server"}, kOther, ""},
      {"played on the built-in server", {"Save", "Server"}, "", ""},
      {"played on another server", {"Save"}, kOther, kOther},
      {"played on another server, then on the built-in one", {"Save"}, "", ""},
      {"that never saved", {"Server"}, kOther, kOther},
  };
  int number = 0;
  for (const auto& [what, folders, firstServer, topsServer] : cases) {
    SCOPED_TRACE(what);
    const fs::path folder = scratch / fmt::format("{}", ++number);
    MakeFolders(folder, folders);
    FolderFor(folder, firstServer);
    EXPECT_EQ(FolderFor(folder, topsServer), folder);
    const std::string_view elsewhere = topsServer.empty() ? kThird : "";
    EXPECT_NE(FolderFor(folder, elsewhere), folder);
  }
}

// A file that names no server, cut short or scribbled over, is kept aside, and the folder is decided again as one from
// before the file: the player at the top stays the one found there.
TEST(ServerFolderTest, ADamagedNameOfTheServerLeavesThePlayerWhereItIs) {
  const TempDir scratch;
  const struct {
    const char* what;
    std::string damaged;
    std::initializer_list<std::string_view> folders;
    std::string_view topsServer;
  } cases[] = {
      {"cut short, of the built-in server", "built-", {"Save", "Server"}, ""},
      {"cut short, of another server", "127_0_0_1_84", {"Save"}, kOther},
      {"scribbled over", "\x93\x01/../\xff\n", {"Save", "Server"}, ""},
      {"of a path", "../elsewhere\n", {"Save", "Server"}, ""},
  };
  int number = 0;
  for (const auto& [what, damaged, folders, topsServer] : cases) {
    SCOPED_TRACE(what);
    const fs::path folder = scratch / fmt::format("{}", ++number);
    MakeFolders(folder, folders);
    ASSERT_FALSE(ReplaceFile(folder / "server.txt", AsBytes(damaged)));
    EXPECT_EQ(FolderFor(folder, topsServer), folder);
    EXPECT_EQ(AsText(ReadFile(folder / "server.txt.damaged").value_or(Bytes())), damaged);
    EXPECT_EQ(FolderFor(folder, topsServer), folder);
  }
}

TEST(ServerFolderTest, TheDefaultFolderIsTheBuiltInServersWhicheverComesFirst) {
  const TempDir scratch;
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
  const fs::path folder = scratch / "jorvel";
  EXPECT_EQ(FolderFor("", kOther), folder / "servers/127_0_0_1_8400");
  EXPECT_EQ(FolderFor("", ""), folder);
  EXPECT_EQ(FolderFor("", kOther), folder / "servers/127_0_0_1_8400");
  before ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// The real game, on one folder: a new player on the built-in server, then on a `jorvel-server`, then back to each.
// The player found again skips the opening story and has the friend code of before.
TEST(ServerFolderTest, PointedAtAnotherServerAndBackTheFolderFindsEachPlayerAgain) {
  const TempDir scratch;
  Program server(fmt::format("'{}/bin/jorvel-server' --data-dir '{}' --content '{}'", BuildDir().string(),
                             (scratch / "server").string(), (BuildDir() / "content").string()));
  const std::string url = server.Read(" listening on %199s");
  ASSERT_FALSE(url.empty()) << "the server did not start";

  const fs::path steps = SourceDir() / "tests/playthroughs/steps";
  const auto play = [&](std::string_view on, const std::string& script) {
    std::ofstream(scratch / "script.drive") << script;
    const std::string command =
        fmt::format("cd '{}' && '{}/bin/jorvel-drive' --data-dir data {} script.drive > output 2>&1",
                    scratch.path().string(), BuildDir().string(), on.empty() ? "" : fmt::format("--server {}", on));
    ASSERT_EQ(std::system(command.c_str()), 0) << AsText(ReadFile(scratch / "output").value_or(Bytes()));
  };
  const auto code = [&](const char* file) { return std::string(AsText(ReadFile(scratch / file).value_or(Bytes()))); };
  const std::string newPlayer = fmt::format("include {}/into_city.drive\n", steps.string());
  const std::string knownPlayer = "until state City\nsettle\n";

  ASSERT_NO_FATAL_FAILURE(play("", newPlayer + "code save built_in\n"));
  ASSERT_NO_FATAL_FAILURE(play(url, newPlayer + "code save other\n"));
  EXPECT_NE(code("built_in"), code("other"));
  ASSERT_NO_FATAL_FAILURE(play("", knownPlayer + "code save built_in_again\n"));
  ASSERT_NO_FATAL_FAILURE(play(url, knownPlayer + "code save other_again\n"));
  EXPECT_EQ(code("built_in_again"), code("built_in"));
  EXPECT_EQ(code("other_again"), code("other"));
}

}  // namespace
}  // namespace jorvel
