// The game killed (SIGKILL) while a won stage's bonus runs, before its popup: the next launch holds the clear, its
// stars and its coins. Both launches are the real `jorvel-drive`, on one data folder.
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

TEST(KillInBonus, TheNextLaunchHoldsTheWin) {
  const TempDir scratch;
  std::unique_ptr<Program> killed = Drive(scratch, "win_bonus.drive");
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(scratch / "in_bonus")) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << Output(scratch, "win_bonus.drive");
    // A run that failed before the bonus says so in its last line.
    ASSERT_EQ(Output(scratch, "win_bonus.drive").find("\"ok\":false"), std::string::npos)
        << Output(scratch, "win_bonus.drive");
    std::this_thread::sleep_for(50ms);
  }
  killed->Kill();
  EXPECT_EQ(killed->Wait(), -1) << Output(scratch, "win_bonus.drive");

  EXPECT_EQ(Drive(scratch, "win_bonus_next.drive")->Wait(), 0) << Output(scratch, "win_bonus_next.drive");
}

}  // namespace
}  // namespace jorvel
