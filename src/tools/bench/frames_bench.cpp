// What each frame of play costs the main thread, saves and log records included: frames.drive beside this file plays a
// new player through the title, stages with their popups, the city's menus, the shop, photo mode and a flight, and
// every frame over the budget is listed with what the game was doing. A frame that replaces a screen is a scene change,
// and is counted apart: one after which the game's state or the names of its open scenes differ from those before it.
// The driver paints no screen there; `stay` plays stay.drive, a known player's long stay in the city, with each frame
// painted as the window paints it, and lists too each frame in which the main thread gave a megabyte or more back to
// the system (what the workers give back costs no frame): the software renderer lets a texture's pixels go as GL lets
// go of the texture, and a large block goes back at its free.
// Run them from the project's folder.

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>

#include "engine/codec/json.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/screen_painter.h"
#include "engine/scene/scene.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/driven_game.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr std::string_view kScript = "src/tools/bench/frames.drive";
constexpr std::string_view kStayScript = "src/tools/bench/stay.drive";
// As `rest` runs the game's window.
constexpr Vector2Int kWindowSize{540, 1080};
constexpr double kBudgetMs = 8;
// Enough for every slow frame of a healthy play; a play that has more lists the worst.
constexpr size_t kListedFrames = 60;
constexpr double kListedGivenBackMb = 1;

struct Frame {
  // The step and, where the frames are painted, the paint.
  double cpuMs = 0;
  double paintMs = 0;
  double givenBackMb = 0;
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

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool Listed(const Frame& frame) { return frame.cpuMs > kBudgetMs || frame.givenBackMb >= kListedGivenBackMb; }

std::string Described(const Frame& frame) {
  const std::string painted = frame.paintMs > 0 ? fmt::format(" ({:.1f} of them painting, {:.1f} MB given back)",
                                                              frame.paintMs, frame.givenBackMb)
                                                : "";
  return fmt::format("{:.1f} ms{}{}: {}", frame.cpuMs, painted, frame.sceneChange ? ", a scene change" : "",
                     frame.doing);
}

// Where `paintSize` is given, each frame is painted after its step as the window paints it, and waited for as the
// window waits to read what it repainted.
std::vector<Frame> Play(const std::filesystem::path& script, std::optional<Vector2Int> paintSize = {}) {
  std::ostringstream answers;
  DrivenGame game(answers);
  Driver& driver = game.driver();
  std::optional<ScreenPainter> painter;
  if (paintSize) painter.emplace();
  std::vector<Frame> frames;
  // For `perf record --clockid monotonic`, whose samples can then be sorted into the slow frames, and for `strace
  // -ttt`, which stamps its calls by the wall clock.
  const bool printSlow = std::getenv("JORVEL_BENCH_SLOW_FRAMES") != nullptr;
  driver.SetFrameWatch([&](const std::function<void()>& frame) {
    const std::string before = Situation();
    const size_t givenBackBefore = gGivenBackHere;
    const double start = ThreadCpuMilliseconds();
    const double startSeconds = Seconds(CLOCK_MONOTONIC);
    const double startWall = Seconds(CLOCK_REALTIME);
    frame();
    const double painting = ThreadCpuMilliseconds();
    if (painter) {
      painter->Paint(*paintSize);
      Gpu::Get().Finish();
    }
    const double end = ThreadCpuMilliseconds();
    Frame& played =
        frames.emplace_back(Frame{.cpuMs = end - start,
                                  .paintMs = painter ? end - painting : 0,
                                  .givenBackMb = static_cast<double>(gGivenBackHere - givenBackBefore) / 1e6,
                                  .sceneChange = Situation() != before});
    if (!Listed(played)) return;
    played.doing = Doing(driver);
    if (printSlow) {
      fmt::print(stderr, "listed frame: {:.6f} to {:.6f} s (wall {:.6f} to {:.6f}), {}\n", startSeconds,
                 Seconds(CLOCK_MONOTONIC), startWall, Seconds(CLOCK_REALTIME), Described(played));
    }
  });
  if (!driver.RunFile(script)) throw std::runtime_error("the play stopped: " + answers.str());
  return frames;
}

// Each figure's name begins with `prefix`.
void Report(const std::vector<Frame>& frames, std::string_view prefix, BenchReport& report) {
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
  const auto name = [&](std::string_view figure) { return fmt::format("{}_{}", prefix, figure); };
  report.Add(name("played"), static_cast<double>(frames.size()));
  report.Add(name("cpu_median_ms"), times.at(times.size() / 2));
  report.Add(name("cpu_p99_ms"), times.at(times.size() * 99 / 100));
  report.Add(name("worst_ms"), times.back());
  report.Add(name("over_8ms"),
             static_cast<double>(std::ranges::count_if(times, [](double ms) { return ms > kBudgetMs; })));
  report.Add(name("scene_changes"), static_cast<double>(sceneChanges.size()));
  report.Add(name("scene_change_worst_ms"), sceneChanges.empty() ? 0 : std::ranges::max(sceneChanges));
  std::vector<std::string> listed;
  for (const Frame* frame : inPlay) {
    if (frame->cpuMs <= kBudgetMs || listed.size() == kListedFrames) break;
    listed.push_back(Described(*frame));
  }
  report.AddLines(name("over_8ms_doing"), std::move(listed));
  if (frames.front().paintMs == 0) return;
  // Scene changes too, in the order played: what a screen's textures cost as they go, wherever that falls.
  std::vector<std::string> givingBack;
  for (const Frame& frame : frames) {
    if (frame.givenBackMb >= kListedGivenBackMb && givingBack.size() < kListedFrames) {
      givingBack.push_back(Described(frame));
    }
  }
  report.Add(name("given_back_worst_mb"), std::ranges::max(frames, {}, &Frame::givenBackMb).givenBackMb);
  report.AddLines(name("giving_back_doing"), std::move(givingBack));
}

void Measure(std::string_view name, std::string_view script, std::optional<Vector2Int> paintSize, BenchReport& report) {
  const std::filesystem::path path = std::filesystem::current_path() / script;
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error(fmt::format("run the {} benchmark from the project's folder", name));
  }
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder(name);
  settings->mute = true;
  Report(Play(path, paintSize), name, report);
  std::filesystem::remove_all(settings->dataDir);
}

void MeasureFrames(BenchReport& report) { Measure("frames", kScript, {}, report); }

void MeasureStay(BenchReport& report) { Measure("stay", kStayScript, kWindowSize, report); }

const Benchmark kFrames("frames", "each frame of a play through the game, and what the slow ones were doing",
                        MeasureFrames);
const Benchmark kStay("stay", "each painted frame of a long stay in the city, and what the main thread gave back",
                      MeasureStay);

}  // namespace
}  // namespace jorvel
