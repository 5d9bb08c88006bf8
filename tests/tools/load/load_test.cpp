// A short run of many players at once: no error, no lost write, and nothing of one player shown to another. The long
// run is `jorvel-load` in docs/performance.md.
#include "tools/load/load.h"

#include <gmock/gmock.h>

#include "support/test_files.h"

namespace jorvel {
namespace {

TEST(LoadTest, ManyPlayersAtOnceKeepTheirOwnData) {
  const TempDir folder;
  const LoadReport report =
      RunLoad({.dataFolder = folder / "server", .contentFolder = BuildDir() / "content", .clients = 10, .rounds = 2});
  EXPECT_TRUE(report.Passed()) << report.ToText();
  // Each of 10 players logs in and plays two rounds of a dozen requests or more.
  EXPECT_GT(report.requests, 10 * 2 * 12);
}

// Alone, a player has nobody else's data to reach, and its own is no leak.
TEST(LoadTest, OnePlayerAloneFindsNoLeak) {
  const TempDir folder;
  const LoadReport report =
      RunLoad({.dataFolder = folder / "server", .contentFolder = BuildDir() / "content", .clients = 1, .rounds = 3});
  EXPECT_TRUE(report.Passed()) << report.ToText();
}

// One that could not log in has no friend code and no session: probing with its friend code would send the prober's
// own session, and read the prober's own backup.
TEST(LoadTest, APlayerThatCouldNotLogInIsAnErrorAndNoLeak) {
  const TempDir folder;
  const LoadReport report = RunLoad({.dataFolder = folder / "server",
                                     .contentFolder = BuildDir() / "content",
                                     .clients = 6,
                                     .rounds = 3,
                                     .refusedLogins = 3});
  EXPECT_EQ(report.leaks, 0) << report.ToText();
  EXPECT_EQ(report.lostWrites, 0) << report.ToText();
  EXPECT_EQ(report.errors, 3) << report.ToText();
  EXPECT_THAT(report.faults, testing::Each(testing::HasSubstr("POST /login: 400")));
}

}  // namespace
}  // namespace jorvel
