// Plays each script of tests/playthroughs with the real `jorvel-drive`, on a data folder of its own. Scripts that are
// only for others to include go in a subfolder. A script's opening comments may say:
//
//   # options: --lang ja          more arguments for the program
//   # after: first_launch.drive   a script to play first, as an earlier launch on the same folder
//   # build: release               too long to play but in the optimised build
//   # also: present day, real clock  played again from a present-day date and one out of its phase, and from the real
//                                    clock's time
//
// The driver's clock starts at one fixed moment, which every script sees. The main scripts are played from a date of
// today's world as well, and from one on which every event of the server is another, and a short one from whatever
// time it is, so that nothing works on the driver's date alone. A script that meets an event reads which is on
// (`event`, `until event`) rather than waiting for one's name.
#include <fmt/format.h>

#include <ctime>
#include <fstream>

#include "engine/base/date_time.h"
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

// Those that are played again as `also` says.
std::vector<fs::path> ScriptsAlso(std::string_view how) {
  std::vector<fs::path> scripts = Scripts();
  std::erase_if(scripts,
                [how](const fs::path& script) { return Heading(script, "also").find(how) == std::string::npos; });
  return scripts;
}

// 168 weeks, 28 whole turns of six weeks (every schedule that the server has turns in six weeks), before the driver's
// own first moment: the same events are on, each as far into its run.
constexpr char kPresentDay[] = "2026-12-14T03:00:00Z";
// Out of that phase in every turn, with each event near its end: another of the three carnivals, a day and a half
// before its end; the other of the two events of to-dos, two and a half days before its end, so that it ends owing its
// rewards while a script waits three days; the other boost rush, half a day before its end. On the driver's date the
// carnival has just begun.
constexpr char kOutOfPhase[] = "2027-01-16T03:00:00Z";

std::string TimeNow() { return DateTime::FromUnixSeconds(std::time(nullptr)).ToIso(); }

// What a script writes, such as a shot, stays in the scratch folder. The clock starts at `start` for the first
// launch of the chain; each later one goes on where the last stopped, as by default.
void Play(const fs::path& script, const TempDir& scratch, std::string start = "") {
  if (const std::string earlier = Heading(script, "after"); !earlier.empty()) {
    ASSERT_NO_FATAL_FAILURE(Play(script.parent_path() / earlier, scratch, std::exchange(start, "")));
  }
  const std::string clock = start.empty() ? "" : fmt::format("--now {}", start);
  const std::string command =
      fmt::format("cd '{}' && '{}/bin/jorvel-drive' --data-dir data {} {} '{}' > output 2>&1", scratch.path().string(),
                  BuildDir().string(), clock, Heading(script, "options"), script.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << script << "\n"
                                             << AsText(ReadFile(scratch / "output").value_or(Bytes()));
}

// Skipped, in a build that is not optimised, for a script that is played by the optimised one alone.
void PlayFrom(const fs::path& script, const std::string& start) {
#ifndef NDEBUG
  if (Heading(script, "build") == "release") GTEST_SKIP() << "played by the release build only";
#endif
  Play(script, TempDir(), start);
}

class Playthrough : public testing::TestWithParam<fs::path> {};

TEST_P(Playthrough, EndsWell) { PlayFrom(GetParam(), ""); }

class PresentDay : public Playthrough {};

TEST_P(PresentDay, EndsWell) { PlayFrom(GetParam(), kPresentDay); }

class OutOfPhase : public Playthrough {};

TEST_P(OutOfPhase, EndsWell) { PlayFrom(GetParam(), kOutOfPhase); }

class RealClock : public Playthrough {};

TEST_P(RealClock, EndsWell) { PlayFrom(GetParam(), TimeNow()); }

const auto kStem = [](const auto& info) { return info.param.stem().string(); };
INSTANTIATE_TEST_SUITE_P(Scripts, Playthrough, testing::ValuesIn(Scripts()), kStem);
INSTANTIATE_TEST_SUITE_P(Scripts, PresentDay, testing::ValuesIn(ScriptsAlso("present day")), kStem);
INSTANTIATE_TEST_SUITE_P(Scripts, OutOfPhase, testing::ValuesIn(ScriptsAlso("present day")), kStem);
INSTANTIATE_TEST_SUITE_P(Scripts, RealClock, testing::ValuesIn(ScriptsAlso("real clock")), kStem);

}  // namespace
}  // namespace jorvel
