// What the game costs while nobody touches it, as a player runs it: the real `jorvel` in a window of 540 x 1080 on the
// real clock. The opening story's first scene, a new player's title and first win popup, a known player's city, shop,
// item records and board, an ordinary board and a board of dolls are each left alone for 20 s, and the city's map is
// dragged to and fro. Each stretch gives the processor time of the game's whole process, all threads (Mesa's software
// renderer paints on threads of its own), as /proc counts it, and the frames that its window showed. The game is sent
// from screen to screen by an input script (app/input_script.h), at points that the driver finds on the same screens
// beforehand. Run it from the project's folder, on a display (`xvfb-run` gives one).

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/main_loop.h"
#include "engine/base/files.h"
#include "engine/base/value.h"
#include "engine/codec/json.h"
#include "game/save/the_save.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/child_process.h"
#include "tools/bench/driven_game.h"
#include "tools/drive/driver.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

constexpr std::string_view kIntoCity = "tests/playthroughs/steps/into_city.drive";
constexpr std::string_view kFirstLaunch = "tests/playthroughs/steps/first_launch.drive";
constexpr std::string_view kWindowSize = "540x1080";
constexpr int kRestSeconds = 20;
// After a screen has opened, for its own animations to end, as a player would look before leaving it alone.
constexpr int kSettleSeconds = 3;
// The story's first scene fades in, shows the opening's title for 2 s and types Tolby's first words.
constexpr int kStorySettleSeconds = 8;
constexpr double kDriversLeadSeconds = 2 * 86400;
constexpr int kDrags = 10;
// Across most of the map, in the middle of the screen, where no button lies.
constexpr std::string_view kDragThere = "520 700 170 700 1";
constexpr std::string_view kDragBack = "170 700 520 700 1";
// The marks that end a stretch without starting one that is reported.
constexpr std::string_view kDone = "done";

// As scripts give points: in the screen's units, from its top left.
std::string TapPoint(std::string_view ending) {
  const std::vector<Ref<SceneObject>> found = ScreenReader::FindByEnding(ending);
  const std::optional<Vector2> point = found.size() == 1 ? ScreenReader::FindTapPoint(*found[0]) : std::nullopt;
  if (!point) throw std::runtime_error(fmt::format("no tap reaches '{}'", ending));
  return fmt::format("{:.0f} {:.0f}", point->x, Screen::height() - point->y);
}

void RunLines(Driver& driver, const std::string& lines, const std::ostringstream& answers) {
  std::istringstream script(lines);
  if (!driver.RunScript(script)) throw std::runtime_error("the driven play stopped: " + answers.str());
}

using RealScript = std::function<std::string(Driver&, const std::ostringstream&)>;

// Plays `lines` in the driver, on a game of its own in `folder` whose clock runs `lead` seconds ahead of the real one,
// then lets `script` look at the driven game and give the real game's script.
std::string PrepareInTheDriver(const std::filesystem::path& folder, double lead, const std::string& lines,
                               const RealScript& script) {
  const ScopedSettings settings;
  settings->dataDir = folder;
  settings->mute = true;
  std::ostringstream answers;
  DrivenGame game(answers, SystemWallClock() + lead);
  RunLines(game.driver(), lines, answers);
  return script(game.driver(), answers);
}

// A player who has seen the opening and waits at the title. Its script taps nothing. The opening is over once the title
// has noted it, some frames after the skip; a player who left before that would see it again.
std::string MakeNewPlayer(const std::filesystem::path& folder) {
  return PrepareInTheDriver(folder, 0, "tap StorySkip\n", [](Driver& driver, const std::ostringstream&) {
    driver.Until([] { return ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::FirstStartUp); }, "the opening to end");
    return fmt::format("until state Title\nwait {}\nmark title\nwait {}\nmark {}\nquit\n", kSettleSeconds, kRestSeconds,
                       kDone);
  });
}

// A player who has never launched the game rests on the opening story's first scene, where Tolby's first thought waits
// for a tap. Nothing is made beforehand.
std::string MakeStoryPlayer(const std::filesystem::path&) {
  return fmt::format("until state Title\nwait {}\nmark story\nwait {}\nmark {}\nquit\n", kStorySettleSeconds,
                     kRestSeconds, kDone);
}

// A player who has skipped the opening, agreed to the terms, downloaded what the first stage needs and left it as it
// began. The real game opens on that stage again, plays it by its largest groups, and rests on its win popup, where
// the lesson's hand points on.
std::string MakeFirstWinner(const std::filesystem::path& folder) {
  const std::string lines = fmt::format("include {}\n", (std::filesystem::current_path() / kFirstLaunch).string());
  return PrepareInTheDriver(folder, 0, lines, [](Driver&, const std::ostringstream&) {
    return fmt::format(
        "until state Puzzle\nplay until popup PuzzleWinPopup\nwait {}\nmark win_popup\nwait {}\nmark {}\nquit\n",
        kSettleSeconds, kRestSeconds, kDone);
  });
}

// A player who has seen the opening and won the stages that `wins` plays. The driver plays days ahead of the real
// clock, so that the real launch, a day back to the game, brings no new day's login bonus. `script` finds the points to
// tap in the driven game, and gives the real game's script.
std::string MakeWinner(const std::filesystem::path& folder, std::string_view wins, const RealScript& script) {
  return PrepareInTheDriver(folder, kDriversLeadSeconds,
                            fmt::format("include {}\n{}", (std::filesystem::current_path() / kIntoCity).string(), wins),
                            script);
}

// From the idle city: the stage's button and its popup's play button, found there, and the lines that open the stage
// and leave its board alone for a stretch that `mark` names. The popup is closed again.
struct StageTaps {
  std::string stage;
  std::string play;

  StageTaps(Driver& driver, const std::ostringstream& answers) : stage(TapPoint("City_Layout/Stage/Button")) {
    RunLines(driver, "tap City_Layout/Stage/Button\nuntil popup StagePlayPopup\n", answers);
    play = TapPoint("BtnPlay");
    RunLines(driver, "back\nwait 1\n", answers);
  }

  std::string RestOnBoard(std::string_view mark) const {
    return fmt::format(
        "close popups\ntap {}\nuntil popup StagePlayPopup\ntap {}\nuntil state Puzzle\nwait {}\nmark {}\nwait "
        "{}\nmark {}\nquit\n",
        stage, play, kSettleSeconds, mark, kRestSeconds, kDone);
  }
};

// A player who has won the first stages. Its script waits in the idle city, drags the map, opens the shop, the item
// screen, and then the next stage, the fifth, whose lesson points at a piece with a moving hand.
std::string MakeKnownPlayer(const std::filesystem::path& folder) {
  return MakeWinner(folder, "clear 3\n", [](Driver& driver, const std::ostringstream& answers) {
    const std::string shop = TapPoint("Contents/Shop/Button");
    const StageTaps stage(driver, answers);
    const std::string menu = TapPoint("Menu/Button");
    RunLines(driver, "tap Menu/Button\nuntil popup MenuPopup\n", answers);
    const std::string items = TapPoint("BtnItem");
    RunLines(driver, "tap BtnItem\nuntil state Item\n", answers);
    const std::string records = TapPoint("Tabs/Record");

    std::string script = fmt::format("until state City\nclose popups\nwait {}\nmark city\nwait {}\nmark dragged_map\n",
                                     kSettleSeconds, kRestSeconds);
    for (int drag = 0; drag < kDrags; ++drag) script += fmt::format("drag {}\n", drag % 2 ? kDragBack : kDragThere);
    script += fmt::format("mark {0}\ntap {1}\nuntil popup ShopPopup\nwait {2}\nmark shop\nwait {3}\nmark {0}\n", kDone,
                          shop, kSettleSeconds, kRestSeconds);
    // The item screen's record page, in a scene of its own, holds still: a list of what has expired, the tabs and the
    // buttons. The item page would show the lives' clock.
    script += fmt::format(
        "back\nclose popups\ntap {1}\nuntil popup MenuPopup\ntap {2}\nuntil state Item\ntap {3}\nwait {4}\nmark "
        "item_records\nwait {5}\nmark {0}\nback\nuntil state City\n",
        kDone, menu, items, records, kSettleSeconds, kRestSeconds);
    return script + stage.RestOnBoard("board");
  });
}

// A player who has won the stages of `wins` and rests on the board of the next. Lives lost on the way come back during
// the skip, after which the game connects again.
std::string MakeBoardPlayer(const std::filesystem::path& folder, std::string_view wins, std::string_view mark) {
  return MakeWinner(folder, fmt::format("{}skip 7200\nwait 5\nsettle\n", wins),
                    [mark](Driver& driver, const std::ostringstream& answers) {
                      return "until state City\n" + StageTaps(driver, answers).RestOnBoard(mark);
                    });
}

// The seventh stage is the first that no lesson covers: an ordinary board, as a player who rests most often leaves one.
std::string MakeOrdinaryBoardPlayer(const std::filesystem::path& folder) {
  return MakeBoardPlayer(folder, "clear 5\n", "ordinary_board");
}

// The ninth is the first of dolls that no lesson covers, with the arrows of its fall points beneath it.
std::string MakeDollBoardPlayer(const std::filesystem::path& folder) {
  return MakeBoardPlayer(folder, "clear 7\n", "doll_board");
}

struct Mark {
  std::string name;
  double frames = 0;
  double seconds = 0;
  double cpuMs = 0;
};

// Plays the script in the real game, and gives its marks as they came.
std::vector<Mark> Play(const std::filesystem::path& folder, const std::string& script) {
  const std::filesystem::path scriptFile = folder.string() + ".script";
  const std::filesystem::path config = folder.string() + ".json";
  // The game's log, which it writes to the error stream, then says each second that it does not rest what keeps it
  // awake; the marks are written there too, to tell the stretches apart.
  const bool logsWork = std::getenv("JORVEL_BENCH_LOG_WORK") != nullptr;
  Value::Map settings{{"inputScript", scriptFile.string()}};
  if (logsWork) settings.push_back({"logWork", true});
  if (ReplaceFile(scriptFile, AsBytes(script)) || ReplaceFile(config, AsBytes(WriteJson(settings)))) {
    throw std::runtime_error("cannot write the input script");
  }
  const std::filesystem::path game = std::filesystem::canonical("/proc/self/exe").parent_path() / "jorvel";
  std::vector<Mark> marks;
  const auto start = std::chrono::steady_clock::now();
  RunAndListen(
      game, {"--data-dir", folder.string(), "--size", std::string(kWindowSize), "--mute", "--config", config.string()},
      [&](pid_t process, const std::string& line) {
        std::istringstream words(line);
        std::string word;
        Mark mark;
        if (!(words >> word >> mark.name >> mark.frames) || word != "mark") return;
        mark.cpuMs = ProcessCpuMilliseconds(process);
        mark.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (logsWork) fmt::print(stderr, "{}", line);
        marks.push_back(std::move(mark));
      });
  std::filesystem::remove(scriptFile);
  std::filesystem::remove(config);
  return marks;
}

// A stretch runs from its mark to the next.
void Report(const std::vector<Mark>& marks, BenchReport& report) {
  for (size_t next = 1; next < marks.size(); ++next) {
    const Mark& from = marks[next - 1];
    if (from.name == kDone) continue;
    const double seconds = marks[next].seconds - from.seconds;
    report.Add(fmt::format("rest_{}_cpu_ms_per_s", from.name), (marks[next].cpuMs - from.cpuMs) / seconds);
    report.Add(fmt::format("rest_{}_frames_per_s", from.name), (marks[next].frames - from.frames) / seconds);
  }
}

void MeasureRest(BenchReport& report) {
  if (!std::filesystem::exists(kIntoCity)) throw std::runtime_error("run the rest benchmark from the project's folder");
  for (const auto make : {MakeStoryPlayer, MakeNewPlayer, MakeFirstWinner, MakeKnownPlayer, MakeOrdinaryBoardPlayer,
                          MakeDollBoardPlayer}) {
    const std::filesystem::path folder = BenchFolder("rest");
    const std::string script = make(folder);
    const std::vector<Mark> marks = Play(folder, script);
    std::filesystem::remove_all(folder);
    Report(marks, report);
  }
}

const Benchmark kRest("rest",
                      "the real game left alone on the opening story's first scene, at the title, on the first win "
                      "popup, in the city, the shop, the item screen's records, a "
                      "lesson's board, an ordinary one and one of dolls, and the map dragged",
                      MeasureRest);

}  // namespace
}  // namespace jorvel
