// The real game on a `jorvel-server` that loses what it knew of the player, or goes back to an older copy of its
// database, while the game is closed or in the middle of play.
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/base/files.h"
#include "support/program.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

class HostedServerTest : public testing::Test {
 protected:
  // On the port of the first start, so that the game finds its folder for that server again.
  void StartServer() {
    mServer = std::make_unique<Program>(fmt::format("'{}/bin/jorvel-server' --data-dir '{}' --content '{}' --port {}",
                                                    BuildDir().string(), ServerFolder().string(),
                                                    (BuildDir() / "content").string(), mPort));
    mUrl = mServer->Read(" listening on %199s");
    ASSERT_FALSE(mUrl.empty()) << "the server did not start";
    mPort = std::stoi(mUrl.substr(mUrl.rfind(':') + 1));
  }
  void StopServer() {
    mServer->Kill();
    mServer.reset();
  }
  fs::path ServerFolder() const { return mScratch / "server"; }

  // The script in the game's own folder, whose files it meets there.
  std::string Command(const std::string& script, std::string_view options = "", std::string_view data = "data") {
    std::ofstream(mScratch / "script.drive") << script;
    return fmt::format("cd '{}' && '{}/bin/jorvel-drive' --data-dir {} --server {} {} script.drive > output 2>&1",
                       mScratch.path().string(), BuildDir().string(), data, mUrl, options);
  }
  void Play(const std::string& script, std::string_view options = "") {
    ASSERT_EQ(std::system(Command(script, options).c_str()), 0) << Output();
  }
  // On another device, which has a data folder of its own.
  void PlayOn(std::string_view device, const std::string& script) {
    ASSERT_EQ(std::system(Command(script, "", device).c_str()), 0) << device << ":\n" << Output();
  }
  void PutServerAside(const std::string& copy) {
    StopServer();
    fs::copy(ServerFolder(), mScratch / copy, fs::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(StartServer());
  }
  void PutServerBack(const std::string& copy) {
    StopServer();
    fs::remove_all(ServerFolder());
    fs::rename(mScratch / copy, ServerFolder());
    ASSERT_NO_FATAL_FAILURE(StartServer());
  }
  std::string Output() const { return std::string(AsText(ReadFile(mScratch / "output").value_or(Bytes()))); }
  std::string Code(const char* file) const { return std::string(AsText(ReadFile(mScratch / file).value_or(Bytes()))); }

  // Through the title, which goes on to the city.
  static std::string Steps(std::string_view name) {
    return fmt::format("include {}\n", (SourceDir() / "tests/playthroughs/steps" / name).string());
  }

  TempDir mScratch;
  int mPort = 0;
  std::string mUrl;
  std::unique_ptr<Program> mServer;
};

// A known player whom the server no longer knows, its database emptied while the game was closed, and then again
// during play, keeps the save: it becomes a new account's, the title tells the player once, with the new IDs, and the
// server gets the backup (a damaged save is offered it) and the profile.
TEST_F(HostedServerTest, APlayerWhomTheServerNoLongerKnowsKeepsTheSaveAndIsToldOnce) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Play(Steps("into_city.drive") + "clear 2\nsettle\ntally cleared=3\ncode save first\n"));
  StopServer();
  fs::remove_all(ServerFolder());
  ASSERT_NO_FATAL_FAILURE(StartServer());

  const std::string told = "until popup CommonPopup\nuntil text Your progress is kept\nwait 2\n";
  const std::string intoCity = "tap BtnOK\nuntil state Title\ntap BtnPlay\nuntil state City\nsettle\n";
  ASSERT_NO_FATAL_FAILURE(Play(told + "shot kept_save.png\n" + intoCity +
                               "tally cleared=3\ncode save second\n"
                               "relaunch\nuntil state City\nsettle\n"
                               "relaunch Save/d1050.dat\nuntil popup BackupSelectPopup\ntap BtnBackup\n"
                               "until state City\nsettle\ntally cleared=3\n"));
  EXPECT_NE(Code("second"), Code("first"));
  EXPECT_TRUE(fs::exists(mScratch / "kept_save.png"));

  // In play when the server forgets: the win's requests find their session unknown, and the silent login that follows
  // finds a new account. The win is kept too.
  Program game(fmt::format("sh -c \"{}\"", Command("until state City\nsettle\nsignal in_city\nuntil file forgotten\n"
                                                   "stage 1001004\nsolve\nuntil popup CommonPopup\n"
                                                   "until text 進行状況はそのままです\nwait 2\n"
                                                   "shot kept_save_japanese.png\n" +
                                                       intoCity + "tally cleared=4\ncode save third\n",
                                                   "--lang ja")));
  for (int tenth = 0; tenth < 600 && !fs::exists(mScratch / "in_city"); ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(fs::exists(mScratch / "in_city")) << Output();
  StopServer();
  fs::remove_all(ServerFolder());
  ASSERT_NO_FATAL_FAILURE(StartServer());
  std::ofstream(mScratch / "forgotten") << "";
  ASSERT_EQ(game.Wait(), 0) << Output();
  EXPECT_NE(Code("third"), Code("second"));
}

// A server put back to an older copy of its database holds an older backup and shows friends older progress than the
// save last sent it: the next launch sees that, and sends both again.
TEST_F(HostedServerTest, AServerRestoredFromAnOlderCopyIsSentTheNewerBackup) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Play(Steps("into_city.drive") + "tally cleared=1\n"));
  StopServer();
  fs::copy(ServerFolder(), mScratch / "older", fs::copy_options::recursive);
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Play("until state City\nsettle\nclear 2\nsettle\ntally cleared=3\n"));
  StopServer();
  fs::remove_all(ServerFolder());
  fs::rename(mScratch / "older", ServerFolder());
  ASSERT_NO_FATAL_FAILURE(StartServer());

  ASSERT_NO_FATAL_FAILURE(
      Play("until state City\nsettle\nwait 5\n"
           "relaunch Save/d1050.dat\nuntil popup BackupSelectPopup\ntap BtnBackup\n"
           "until state City\nsettle\ntally cleared=3\n"));
}

// A server that lost its data, and is then put back from its copy: the save, kept for the new account meanwhile, is
// still the same player's, and the next login's old account takes it back with its own IDs, which the title tells
// once. The save's progress goes to that account, whose backup a damaged save is then offered.
TEST_F(HostedServerTest, AServerPutBackFromItsCopyGivesThePlayerItsFormerIdsAgain) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Play(Steps("into_city.drive") + "clear 1\nsettle\ntally cleared=2\ncode save first\n"));
  StopServer();
  fs::copy(ServerFolder(), mScratch / "copy", fs::copy_options::recursive);
  fs::remove_all(ServerFolder());
  ASSERT_NO_FATAL_FAILURE(StartServer());
  const std::string intoCity = "tap BtnOK\nuntil state Title\ntap BtnPlay\nuntil state City\nsettle\n";
  ASSERT_NO_FATAL_FAILURE(Play("until popup CommonPopup\nuntil text Your progress is kept\n" + intoCity +
                               "clear 1\nsettle\ntally cleared=3\ncode save second\n"));
  StopServer();
  fs::remove_all(ServerFolder());
  fs::rename(mScratch / "copy", ServerFolder());
  ASSERT_NO_FATAL_FAILURE(StartServer());

  ASSERT_NO_FATAL_FAILURE(
      Play("until popup CommonPopup\nuntil text Your former IDs are back\nwait 2\n"
           "shot former_ids.png\n" +
           intoCity +
           "tally cleared=3\ncode save third\nrelaunch\nuntil state City\nsettle\n"
           "relaunch Save/d1050.dat\nuntil popup BackupSelectPopup\ntap BtnBackup\n"
           "until state City\nsettle\ntally cleared=3\ncode save fourth\n"));
  EXPECT_NE(Code("second"), Code("first"));
  EXPECT_EQ(Code("third"), Code("first"));
  EXPECT_EQ(Code("fourth"), Code("first"));
  EXPECT_TRUE(fs::exists(mScratch / "former_ids.png"));
}

// A server put back to a copy taken before a transfer: it gives the device that received the player its own former
// account, and the device that gave the player away the account that went. Neither plays under the other's IDs, nor
// sends its save over the other's backup: each keeps its player, who goes to a new account and is told so.
TEST_F(HostedServerTest, AServerPutBackToBeforeATransferLeavesEachDeviceItsOwnPlayer) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  const std::string issue =
      "city Menu\nuntil popup MenuPopup\ntap BtnTransfer\nuntil popup MigratePopup\ntap BtnIssue\n"
      "until popup MigrateIssueDonePopup\ntap BtnOK\nuntil popup MigratePopup\ntransfer save transfer_id "
      "transfer_code\nback\nuntil gone MigratePopup\n";
  ASSERT_NO_FATAL_FAILURE(PlayOn("giver", Steps("into_city.drive") +
                                              "clear 1\nsettle\ntally cleared=2\n"
                                              "code save given\n" +
                                              issue));
  ASSERT_NO_FATAL_FAILURE(PlayOn("receiver", Steps("into_city.drive") + "code save receivers_own\n"));
  ASSERT_NO_FATAL_FAILURE(PutServerAside("before the transfer"));

  ASSERT_NO_FATAL_FAILURE(PlayOn("receiver",
                                 "until state City\nsettle\ncity Menu\nuntil popup MenuPopup\n"
                                 "tap BtnTransfer\ninclude " +
                                     (SourceDir() / "tests/kills/transfer.drive").string() +
                                     "\ntally cleared=2\ncode save received\n"));
  ASSERT_NO_FATAL_FAILURE(PlayOn("giver",
                                 "tap StorySkip\nuntil popup CommonPopup\nuntil text Moved to another device\n"
                                 "tap BtnOK\nuntil gone CommonPopup\nuntil state Title\ncode save new\n"));
  EXPECT_EQ(Code("received"), Code("given"));
  ASSERT_NO_FATAL_FAILURE(PutServerBack("before the transfer"));

  const std::string told =
      "until popup CommonPopup\nuntil text Your progress is kept\ntap BtnOK\nuntil gone CommonPopup\n";
  ASSERT_NO_FATAL_FAILURE(PlayOn("receiver", told + "until state Title\ntap BtnPlay\nuntil state City\nsettle\n"
                                                    "tally cleared=2\ncode save receiver_apart\n"));
  ASSERT_NO_FATAL_FAILURE(PlayOn("giver", told + "until state Title\ncode save giver_apart\n"));
  for (const char* before : {"given", "receivers_own", "new"}) {
    EXPECT_NE(Code("receiver_apart"), Code(before)) << before;
    EXPECT_NE(Code("giver_apart"), Code(before)) << before;
  }
  EXPECT_NE(Code("receiver_apart"), Code("giver_apart"));
  // Each is its own player's account now: the receiver's save, further on, went to its new account alone.
  ASSERT_NO_FATAL_FAILURE(PlayOn("receiver", "until state City\nsettle\ntally cleared=2\n"));
}

}  // namespace
}  // namespace jorvel
