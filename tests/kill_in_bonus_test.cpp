// The game killed (SIGKILL) where a player has been told of a gain that the game has not yet finished showing: in a won
// stage's bonus, before its popup; at a carnival win's popup; on the last screen of a film for a heart. The next launch
// holds what was won. Both launches are the real `jorvel-drive`, on one data folder.
#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/base/files.h"
#include "support/program.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than a first launch and a stage take on a loaded machine.
constexpr auto kPatience = 600s;

std::unique_ptr<Program> Drive(const TempDir& scratch, std::string_view script) {
  return std::make_unique<Program>(fmt::format(
      "sh -c \"cd '{0}' && exec '{1}/bin/jorvel-drive' --data-dir game '{2}' > {3}.out 2>&1\"", scratch.path().string(),
      BuildDir().string(), (SourceDir() / "tests/kills" / script).string(), script));
}

std::string Output(const TempDir& scratch, std::string_view script) {
  return std::string(AsText(ReadFile(scratch / fmt::format("{}.out", script)).value_or(Bytes())));
}

// Runs `script` until it signals `moment`, kills it there, and then runs `next` on the same data folder.
void KillAt(std::string_view script, std::string_view moment, std::string_view next) {
  const TempDir scratch;
  std::unique_ptr<Program> killed = Drive(scratch, script);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(scratch / moment)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << Output(scratch, script);
    // A run that failed before the moment says so in its last line.
    ASSERT_EQ(Output(scratch, script).find("\"ok\":false"), std::string::npos) << Output(scratch, script);
    std::this_thread::sleep_for(50ms);
  }
  killed->Kill();
  EXPECT_EQ(killed->Wait(), -1) << Output(scratch, script);

  EXPECT_EQ(Drive(scratch, next)->Wait(), 0) << Output(scratch, next);
}

TEST(KillInBonus, TheNextLaunchHoldsTheWin) { KillAt("win_bonus.drive", "in_bonus", "win_bonus_next.drive"); }

// Killed at the popup of a carnival stage won, which shows the win's points: the next launch holds them.
TEST(KillAtAGain, TheNextLaunchHoldsTheCarnivalsPoints) {
  KillAt("carnival_win.drive", "at_popup", "carnival_win_next.drive");
}

// Killed as a film for a heart thanks the player for watching, before its close: the next launch holds the heart.
TEST(KillAtAGain, TheNextLaunchHoldsTheHeartThatAFilmEarned) {
  KillAt("film_heart.drive", "film_ended", "film_heart_next.drive");
}

}  // namespace
}  // namespace jorvel
