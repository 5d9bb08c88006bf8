// Plays each script of tests/playthroughs with the real `jorvel-drive`, on a data folder of its own. Scripts that are
// only for others to include go in a subfolder. A script's opening comments may say:
//
//   # options: --lang ja          more arguments for the program
//   # after: first_launch.drive   a script to play first, as an earlier launch on the same folder
//   # build: release               too long to play but in the optimised build
#include <fmt/format.h>

#include <fstream>

#include "engine/base/files.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Scripts() {
  std::vector<fs::path> scripts;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceDir() / "tests/playthroughs")) {
    if (entry.is_regular_file()) scripts.push_back(entry.path());
  }
  std::ranges::sort(scripts);
  return scripts;
}

std::string Heading(const fs::path& script, std::string_view name) {
  const std::string start = fmt::format("# {}: ", name);
  std::ifstream lines(script);
  for (std::string line; std::getline(lines, line) && line.starts_with('#');) {
    if (line.starts_with(start)) return line.substr(start.size());
  }
  return "";
}

// What a script writes, such as a shot, stays in the scratch folder.
void Play(const fs::path& script, const TempDir& scratch) {
  if (const std::string earlier = Heading(script, "after"); !earlier.empty()) {
    ASSERT_NO_FATAL_FAILURE(Play(script.parent_path() / earlier, scratch));
  }
  const std::string command =
      fmt::format("cd '{}' && '{}/bin/jorvel-drive' --data-dir data {} '{}' > output 2>&1", scratch.path().string(),
                  BuildDir().string(), Heading(script, "options"), script.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << script << "\n"
                                             << AsText(ReadFile(scratch / "output").value_or(Bytes()));
}

class Playthrough : public testing::TestWithParam<fs::path> {};

TEST_P(Playthrough, EndsWell) {
#ifndef NDEBUG
  if (Heading(GetParam(), "build") == "release") GTEST_SKIP() << "played by the release build only";
#endif
  Play(GetParam(), TempDir());
}

INSTANTIATE_TEST_SUITE_P(Scripts, Playthrough, testing::ValuesIn(Scripts()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
}  // namespace jorvel
