// Plays each pair of scripts in tests/pairs, NAME/one.drive and NAME/two.drive, as two games on one `jorvel-server`:
// both real `jorvel-drive` programs at once, each with a data folder of its own. They run in one folder and take turns
// through the files that they make there (`signal`, `until file`, `code save`, `code type`). A heading of one.drive
// may say `# build: release`, as a playthrough's does.
#include <fmt/format.h>

#include <fstream>
#include <thread>

#include "engine/base/files.h"
#include "support/program.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Pairs() {
  std::vector<fs::path> pairs;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() / "tests/pairs")) {
    if (entry.is_directory()) pairs.push_back(entry.path());
  }
  std::ranges::sort(pairs);
  return pairs;
}

[[maybe_unused]] bool OnlyInRelease(const fs::path& script) {
  std::ifstream lines(script);
  for (std::string line; std::getline(lines, line) && line.starts_with('#');) {
    if (line == "# build: release") return true;
  }
  return false;
}

class Pair : public testing::TestWithParam<fs::path> {};

TEST_P(Pair, BothGamesEndWell) {
  const fs::path one = GetParam() / "one.drive", two = GetParam() / "two.drive";
#ifndef NDEBUG
  if (OnlyInRelease(one)) GTEST_SKIP() << "played by the release build only";
#endif
  const TempDir scratch;
  Program server(fmt::format("'{}/bin/jorvel-server' --data-dir '{}' --content '{}'", BuildDir().string(),
                             (scratch / "server").string(), (BuildDir() / "content").string()));
  const std::string url = server.Read(" listening on %199s");
  ASSERT_FALSE(url.empty()) << "the server did not start";

  const auto game = [&](const fs::path& script, std::string_view name) {
    return std::make_unique<Program>(
        fmt::format("sh -c \"cd '{0}' && exec '{1}/bin/jorvel-drive' --data-dir {2} "
                    "--server {3} '{4}' > {2}.out 2>&1\"",
                    scratch.path().string(), BuildDir().string(), name, url, script.string()));
  };
  std::unique_ptr<Program> games[] = {game(one, "one"), game(two, "two")};
  // A game that fails leaves the other waiting for its turn: that one is stopped.
  int codes[2] = {};
  std::thread waiters[2];
  for (int i = 0; i < 2; ++i) {
    waiters[i] = std::thread([&, i] {
      codes[i] = games[i]->Wait();
      if (codes[i] != 0) games[1 - i]->Kill();
    });
  }
  for (std::thread& waiter : waiters) waiter.join();
  for (const auto& [code, name] : {std::pair{codes[0], "one"}, std::pair{codes[1], "two"}}) {
    EXPECT_EQ(code, 0) << name << ":\n" << AsText(ReadFile(scratch / fmt::format("{}.out", name)).value_or(Bytes()));
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Pair, testing::ValuesIn(Pairs()),
                         [](const auto& info) { return info.param.filename().string(); });

}  // namespace
}  // namespace jorvel
