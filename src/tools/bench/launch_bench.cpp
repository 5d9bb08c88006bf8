// What launching costs, against a bare window, each in a process of its own: to the first frame for a new player, and
// for a known one the work to the idle city and from the city into a board, besides the fades that the game prescribes
// (which pass on the virtual clock). Run it from the project's folder.

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <sstream>

#include "app/application.h"
#include "app/main_loop.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/window.h"
#include "engine/scene/time.h"
#include "game/puzzle/puzzle_game.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/child_process.h"
#include "tools/drive/driver.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

constexpr Vector2Int kWindow{540, 1080};
constexpr int kLaunches = 5;
constexpr double kKnownPlayersClock = 1.8e9;
constexpr std::string_view kIntoCity = "tests/playthroughs/steps/into_city.drive";

// The window and context alone, as SDL and GL give them, cleared and shown once.
int BareWindow(const std::vector<std::string>&) {
  const GlSurface surface("bare", kWindow, true);
  SDL_ShowWindow(surface.window());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(surface.window());
  glFinish();
  PrintFigure("first_frame_cpu_ms", ProcessCpuMilliseconds());
  PrintFigure("peak_mb", PeakMemoryMegabytes());
  return 0;
}

void UseDataFolder(const std::string& folder) {
  Settings& settings = Settings::Current();
  settings.dataDir = folder;
  settings.mute = true;
  settings.windowWidth = kWindow.x;
  settings.windowHeight = kWindow.y;
}

// As `jorvel` starts, up to its first frame shown, with the processor time of each step.
int FirstGameFrame(const std::vector<std::string>& arguments) {
  UseDataFolder(arguments.at(0));
  // From the start of the process: what loading the program took comes first.
  double last = 0;
  const auto lap = [&](std::string_view name) {
    const double now = ProcessCpuMilliseconds();
    PrintFigure(fmt::format("{}_cpu_ms", name), now - std::exchange(last, now));
  };
  lap("loading");
  Application application({.seed = 1, .wallClock = SystemWallClock()});
  lap("engine");
  const Window::Opening opening = Window::BeginOpening("Jorvel", kWindow);
  application.StartGame();
  StepFirstFrame(application.engine());
  lap("step");
  // What is left of making the window once the first step is done.
  Window window("Jorvel", kWindow);
  lap("window");
  window.Present();
  Gpu::Get().Finish();
  lap("present");
  PrintFigure("first_frame_cpu_ms", ProcessCpuMilliseconds());
  PrintFigure("peak_mb", PeakMemoryMegabytes());
  return 0;
}

bool RunLines(Driver& driver, const std::string& lines) {
  std::istringstream script(lines);
  return driver.RunScript(script);
}

// The work of a step of play: the processor time of every thread, and how long it took on the virtual clock.
template <class Work>
void MeasureWork(std::string_view name, Work work) {
  const double cpu = ProcessCpuMilliseconds();
  const double clock = Engine::Exists() ? Time::realTime() : 0;
  work();
  PrintFigure(fmt::format("{}_cpu_ms", name), ProcessCpuMilliseconds() - cpu);
  PrintFigure(fmt::format("{}_virtual_s", name), Time::realTime() - clock);
}

// A known player opens the game, reaches the idle city, and opens the next stage from it.
int KnownPlayer(const std::vector<std::string>& arguments) {
  UseDataFolder(arguments.at(0));
  std::optional<Application> application;
  std::ostringstream answers;
  bool played = false;
  MeasureWork("to_city", [&] {
    application.emplace(EngineOptions{.seed = 1, .deterministic = true, .wallClock = kKnownPlayersClock + 3600});
    Gpu::Get();
    application->StartGame();
    Driver driver(answers);
    played = RunLines(driver, "until state City\nsettle\n");
  });
  Driver driver(answers);
  if (played) {
    MeasureWork("to_board", [&] {
      played = RunLines(driver, "tap City_Layout/Stage/Button\nuntil popup StagePlayPopup\ntap BtnPlay\n");
      // The stage's lesson, if it has one, waits for a tap first.
      const auto ready = [] {
        const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
        return game && (game->CanClickTimingForEvaluation() || !ScreenReader::FindByEnding("TutorialWindow").empty());
      };
      if (played) driver.Until(ready, "the board to take a tap");
    });
  }
  if (!played) fmt::print(stderr, "{}", answers.str());
  return played ? 0 : 1;
}

// Opens the game, wins the first stages and closes it, so that the next launch is a known player's.
void MakeKnownPlayer(const std::filesystem::path& folder) {
  const ScopedSettings settings;
  settings->dataDir = folder;
  settings->mute = true;
  Application application({.seed = 1, .deterministic = true, .wallClock = kKnownPlayersClock});
  application.StartGame();
  std::ostringstream answers;
  Driver driver(answers);
  std::istringstream script(
      fmt::format("include {}\nclear 3\n", (std::filesystem::current_path() / kIntoCity).string()));
  if (!driver.RunScript(script)) throw std::runtime_error("the known player could not play: " + answers.str());
}

void MeasureLaunch(BenchReport& report) {
  if (!std::filesystem::exists(kIntoCity))
    throw std::runtime_error("run the launch benchmark from the project's folder");
  std::vector<double> bare;
  std::vector<double> game;
  ChildFigures bareFigures;
  ChildFigures gameFigures;
  for (int launch = 0; launch < kLaunches; ++launch) {
    bareFigures = RunChild({"bare"});
    bare.push_back(bareFigures.arrivalMs.at("first_frame_cpu_ms"));
    const std::filesystem::path folder = BenchFolder("launch");
    gameFigures = RunChild({"first_frame", folder.string()});
    game.push_back(gameFigures.arrivalMs.at("first_frame_cpu_ms"));
    std::filesystem::remove_all(folder);
  }
  std::ranges::sort(bare);
  std::ranges::sort(game);
  report.Add("launch_bare_window_ms", bare[kLaunches / 2]);
  report.Add("launch_first_frame_ms", game[kLaunches / 2]);
  report.Add("launch_first_frame_share", game[kLaunches / 2] / bare[kLaunches / 2]);
  report.Add("launch_bare_window_peak_mb", bareFigures.figures.at("peak_mb"));
  report.Add("launch_first_frame_peak_mb", gameFigures.figures.at("peak_mb"));
  report.Add("launch_bare_window_cpu_ms", bareFigures.figures.at("first_frame_cpu_ms"));
  double lastArrival = 0;
  for (const std::string_view step : {"loading", "engine", "step", "window", "present"}) {
    const std::string figure = fmt::format("{}_cpu_ms", step);
    report.Add(fmt::format("launch_{}", figure), gameFigures.figures.at(figure));
    const double arrival = gameFigures.arrivalMs.at(figure);
    report.Add(fmt::format("launch_{}_wall_ms", step), arrival - std::exchange(lastArrival, arrival));
  }
  report.Add("launch_first_frame_cpu_ms", gameFigures.figures.at("first_frame_cpu_ms"));

  const std::filesystem::path folder = BenchFolder("known");
  MakeKnownPlayer(folder);
  const ChildFigures known = RunChild({"known_player", folder.string()});
  std::filesystem::remove_all(folder);
  for (const std::string_view figure :
       {"to_city_cpu_ms", "to_city_virtual_s", "to_board_cpu_ms", "to_board_virtual_s"}) {
    report.Add(fmt::format("launch_{}", figure), known.figures.at(std::string(figure)));
  }
}

const ChildRun kBare("bare", BareWindow);
const ChildRun kFirstFrame("first_frame", FirstGameFrame);
const ChildRun kKnown("known_player", KnownPlayer);
const Benchmark kLaunch("launch", "launches to the first frame against a bare window, and a known player's to a board",
                        MeasureLaunch);

}  // namespace
}  // namespace jorvel
