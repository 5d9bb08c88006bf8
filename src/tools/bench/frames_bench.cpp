// What each frame of play costs the main thread, saves and log records included: frames.drive beside this file plays a
// new player through the title, stages with their popups, the city's menus, the shop, photo mode and a flight, and
// every frame over the budget is listed with what the game was doing. A frame that replaces a screen is a scene change,
// and is counted apart: one after which the game's state or the names of its open scenes differ from those before it.
// Run it from the project's folder.

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/codec/json.h"
#include "engine/scene/scene.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/driven_game.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr std::string_view kScript = "src/tools/bench/frames.drive";
constexpr double kBudgetMs = 8;
// Enough for every slow frame of a healthy play; a play that has more lists the worst.
constexpr size_t kListedFrames = 60;

struct Frame {
  double cpuMs = 0;
  bool sceneChange = false;
  std::string doing;
};

// The state and the scenes: a frame that changes either builds a screen.
std::string Situation() {
  Value game = Value::Map();
  DescribeGame(game);
  std::string scenes;
  for (const Ref<Scene>& scene : Scene::All()) scenes += scene->name() + " ";
  return fmt::format("{} {}", WriteJson(game.At("state")), scenes);
}

std::string Doing(const Driver& driver) {
  Value game = Value::Map();
  DescribeGame(game);
  return fmt::format("`{}` in {}, popups {}", driver.command(), game.At("state").AsString(),
                     WriteJson(game.At("popups")));
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<Frame> Play(const std::filesystem::path& script) {
  std::ostringstream answers;
  DrivenGame game(answers);
  Driver& driver = game.driver();
  std::vector<Frame> frames;
  // For `perf record --clockid monotonic`, whose samples can then be sorted into the slow frames.
  const bool printSlow = std::getenv("JORVEL_BENCH_SLOW_FRAMES") != nullptr;
  driver.SetFrameWatch([&](const std::function<void()>& frame) {
    const std::string before = Situation();
    const double start = ThreadCpuMilliseconds();
    const double startSeconds = MonotonicSeconds();
    frame();
    const double cpuMs = ThreadCpuMilliseconds() - start;
    const double endSeconds = MonotonicSeconds();
    Frame& played = frames.emplace_back(cpuMs, Situation() != before, cpuMs > kBudgetMs ? Doing(driver) : "");
    if (printSlow && cpuMs > kBudgetMs) {
      fmt::print(stderr, "slow frame: {:.6f} to {:.6f} s, {:.1f} ms{}: {}\n", startSeconds, endSeconds, cpuMs,
                 played.sceneChange ? ", a scene change" : "", played.doing);
    }
  });
  if (!driver.RunFile(script)) throw std::runtime_error("the play stopped: " + answers.str());
  return frames;
}

void Report(const std::vector<Frame>& frames, BenchReport& report) {
  std::vector<const Frame*> inPlay;
  std::vector<double> sceneChanges;
  for (const Frame& frame : frames) {
    if (frame.sceneChange) {
      sceneChanges.push_back(frame.cpuMs);
    } else {
      inPlay.push_back(&frame);
    }
  }
  std::ranges::sort(inPlay, std::ranges::greater(), &Frame::cpuMs);
  std::vector<double> times;
  for (const Frame* frame : inPlay) times.push_back(frame->cpuMs);
  std::ranges::sort(times);
  report.Add("frames_played", static_cast<double>(frames.size()));
  report.Add("frames_cpu_median_ms", times.at(times.size() / 2));
  report.Add("frames_cpu_p99_ms", times.at(times.size() * 99 / 100));
  report.Add("frames_worst_ms", times.back());
  report.Add("frames_over_8ms",
             static_cast<double>(std::ranges::count_if(times, [](double ms) { return ms > kBudgetMs; })));
  report.Add("frames_scene_changes", static_cast<double>(sceneChanges.size()));
  report.Add("frames_scene_change_worst_ms", sceneChanges.empty() ? 0 : std::ranges::max(sceneChanges));
  std::vector<std::string> listed;
  for (const Frame* frame : inPlay) {
    if (frame->cpuMs <= kBudgetMs || listed.size() == kListedFrames) break;
    listed.push_back(fmt::format("{:.1f} ms: {}", frame->cpuMs, frame->doing));
  }
  report.AddLines("frames_over_8ms_doing", std::move(listed));
}

void MeasureFrames(BenchReport& report) {
  const std::filesystem::path script = std::filesystem::current_path() / kScript;
  if (!std::filesystem::exists(script)) throw std::runtime_error("run the frames benchmark from the project's folder");
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder("frames");
  settings->mute = true;
  Report(Play(script), report);
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kFrames("frames", "each frame of a play through the game, and what the slow ones were doing",
                        MeasureFrames);

}  // namespace
}  // namespace jorvel
