// What the game holds in memory, each in a process of its own: the most over 20 changes of city and 200 stages won by
// taps, against a bare window's, with what it holds along the way to show that it stays flat; and the processor time
// that a game uses while it is shown and while it is minimised. Run it from the project's folder.

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/main_loop.h"
#include "engine/render/window.h"
#include "game/core/values/stage_id_helper.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/child_process.h"
#include "tools/bench/driven_game.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr std::string_view kIntoCity = "tests/playthroughs/steps/into_city.drive";
constexpr int kCityChanges = 20;
constexpr int kStages = 200;
constexpr int kFirstSample = 20;
constexpr int kStagesInCity = 60;
constexpr Vector2Int kWindow{540, 1080};
constexpr double kShownSeconds = 3;
constexpr double kMinimisedSeconds = 5;

std::ostringstream gAnswers;

void RunLines(Driver& driver, const std::string& lines) {
  std::istringstream script(lines);
  gAnswers.str("");
  if (!driver.RunScript(script)) throw std::runtime_error("the play stopped: " + gAnswers.str());
}

// With JORVEL_BENCH_PEAK_MOMENTS set, each rise of the peak by a megabyte or more is printed to the error stream with
// the command that the frame came in, so that what a run that peaks high was doing shows.
void WatchPeak(Driver& driver) {
  if (!std::getenv("JORVEL_BENCH_PEAK_MOMENTS")) return;
  driver.SetFrameWatch([&driver, peak = 0.0](const std::function<void()>& frame) mutable {
    frame();
    if (const double now = PeakMemoryMegabytes(); now >= peak + 1) {
      fmt::print(stderr, "peak {:.1f} MB (now {:.1f} MB) at `{}`\n", now, MemoryMegabytes(), driver.command());
      peak = now;
    }
  });
}

// A new player reaches London, flies back and forth by the cities' signs, and plays stages.
int Soak(const std::vector<std::string>& arguments) {
  Settings::Current().dataDir = arguments.at(0);
  Settings::Current().mute = true;
  DrivenGame game(gAnswers);
  Driver& driver = game.driver();
  WatchPeak(driver);
  RunLines(driver, fmt::format("include {}\nprogress 1002001\nrelaunch\nuntil state City\nsettle\n", arguments.at(1)));
  PrintFigure("in_city_mb", MemoryMegabytes());
  for (int change = 1; change <= kCityChanges; change += 2) {
    RunLines(driver, "tap 53 930\nwait 12\nsettle\nuntil text 59\ntap 637 930\nwait 12\nsettle\nuntil text 62\n");
    if (change == 1) PrintFigure("after_2_city_changes_mb", MemoryMegabytes());
  }
  PrintFigure(fmt::format("after_{}_city_changes_mb", kCityChanges), MemoryMegabytes());
  // The first two cities' stages by day and by night in turn, each from the city, won or lost.
  for (int stage = 0; stage < kStages; ++stage) {
    const int order = 1 + stage % (2 * kStagesInCity) / 2;
    const int city = 1 + stage / (2 * kStagesInCity);
    RunLines(driver, fmt::format("stage {}{}\nsolve\ngoto City\nuntil state City\n",
                                 StageIDHelper::OrderIDToStageID(city, order), stage % 2 ? " night" : ""));
    if (stage + 1 == kFirstSample || stage + 1 == kStages) {
      PrintFigure(fmt::format("after_{}_stages_mb", stage + 1), MemoryMegabytes());
    }
  }
  PrintFigure("peak_mb", PeakMemoryMegabytes());
  return 0;
}

void PushEvent(SDL_EventType type, SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE) {
  SDL_Event event{};
  event.type = type;
  event.window.event = windowEvent;
  SDL_PushEvent(&event);
}

// As `jorvel` runs, on the real clock: shown for a while, then minimised.
int ShownAndMinimised(const std::vector<std::string>& arguments) {
  Settings::Current().dataDir = arguments.at(0);
  Settings::Current().mute = true;
  Application application({.seed = 1, .wallClock = SystemWallClock()});
  Window window("Jorvel", kWindow);
  application.StartGame();
  std::thread watch([] {
    const auto cpuOver = [](double seconds) {
      const double start = ProcessCpuMilliseconds();
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      return (ProcessCpuMilliseconds() - start) / seconds;
    };
    // The first seconds load the title.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    PrintFigure("shown_cpu_ms_per_s", cpuOver(kShownSeconds));
    PushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PrintFigure("minimised_cpu_ms_per_s", cpuOver(kMinimisedSeconds));
    PushEvent(SDL_QUIT);
  });
  RunMainLoop(application.engine(), window);
  watch.join();
  return 0;
}

void MeasureMemory(BenchReport& report) {
  if (!std::filesystem::exists(kIntoCity))
    throw std::runtime_error("run the memory benchmark from the project's folder");
  const double bare = RunChild({"bare"}).figures.at("peak_mb");
  std::filesystem::path folder = BenchFolder("soak");
  const ChildFigures soak = RunChild({"soak", folder.string(), (std::filesystem::current_path() / kIntoCity).string()});
  std::filesystem::remove_all(folder);
  report.Add("memory_bare_window_peak_mb", bare);
  report.Add("memory_peak_mb", soak.figures.at("peak_mb"));
  report.Add("memory_peak_over_bare_mb", soak.figures.at("peak_mb") - bare);
  for (const auto& [name, value] : soak.figures) {
    if (name != "peak_mb") report.Add(fmt::format("memory_{}", name), value);
  }

  folder = BenchFolder("minimised");
  const ChildFigures hidden = RunChild({"minimised", folder.string()});
  std::filesystem::remove_all(folder);
  report.Add("shown_cpu_ms_per_s", hidden.figures.at("shown_cpu_ms_per_s"));
  report.Add("minimised_cpu_ms_per_s", hidden.figures.at("minimised_cpu_ms_per_s"));
}

const ChildRun kSoak("soak", Soak);
const ChildRun kMinimised("minimised", ShownAndMinimised);
const Benchmark kMemory("memory", "memory over 20 city changes and 200 stages, and the processor while minimised",
                        MeasureMemory);

}  // namespace
}  // namespace jorvel
