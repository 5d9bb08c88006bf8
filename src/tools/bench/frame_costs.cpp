/*
 * Turns a driven game's frames into named figures of a BenchReport. Step appends one sample to
 * each of three vectors, and Report takes percentiles of them, so a Step must come first. The two
 * static methods keep no samples: they run the caller's frame themselves and report at once.
 */
#include "tools/bench/frame_costs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/gl/gpu.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "tools/bench/blended_quads.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr Vector2Int kPaintedSize{540, 1080};
constexpr int kFloorQuads = 12;
constexpr int kPaintedRounds = 200;

// Sorts a copy, so the samples keep their order. The index rounds down: of 200 values, 50 picks
// index 100 and 99 picks index 198. With no values, `at` throws.
double Percentile(std::vector<double> values, size_t percent) {
  std::ranges::sort(values);
  return values.at(values.size() * percent / 100);
}

}  // namespace

void FrameCosts::Step(Driver& driver, const std::function<void()>& input) {
  const double start = ThreadCpuMilliseconds();
  if (input) input();
  driver.Step();
  const RenderStats stats = RenderSystem::Get().MeasureScreen();
  mDrawCalls.push_back(stats.drawCalls);
  mLayers.push_back(stats.overdraw);
  mTimes.push_back(ThreadCpuMilliseconds() - start);
}

void FrameCosts::Report(BenchReport& report, std::string_view prefix) const {
  report.Add(fmt::format("{}_cpu_median_ms", prefix), Percentile(mTimes, 50));
  report.Add(fmt::format("{}_cpu_p99_ms", prefix), Percentile(mTimes, 99));
  report.Add(fmt::format("{}_draw_calls", prefix), Percentile(mDrawCalls, 50));
  report.Add(fmt::format("{}_draw_calls_p99", prefix), Percentile(mDrawCalls, 99));
  report.Add(fmt::format("{}_layers", prefix), Percentile(mLayers, 50));
}

void FrameCosts::ReportPainted(BenchReport& report, std::string_view prefix, const std::function<void()>& frame) {
  const RenderTexture target(kPaintedSize.x, kPaintedSize.y);
  const BlendedQuads floor(kFloorQuads);
  const std::vector<double> times =
      MedianMilliseconds(kPaintedRounds, {[&] {
                                            frame();
                                            RenderSystem::Get().DrawScreen(&target, kPaintedSize);
                                            // Waits for the painting, so that its cost falls in
                                            // this turn and not in the quads'.
                                            Gpu::Get().Finish();
                                          },
                                          [&] { floor.Draw(target); }});
  report.Add(fmt::format("{}_painted_ms", prefix), times[0]);
  report.Add(fmt::format("{}_painted_floor_ms", prefix), times[1]);
  report.Add(fmt::format("{}_painted_share", prefix), times[0] / times[1]);
}

void FrameCosts::ReportAllocations(BenchReport& report, std::string_view prefix, int frames,
                                   const std::function<void()>& frame) {
  // The program has allocated long before this, so zero means that nothing feeds the counter and
  // every figure below would be a false zero.
  if (gAllocations.load() == 0) throw std::runtime_error("this program does not count its allocations");
  const uint64_t before = gAllocations.load();
  int allocating = 0;
  gTraceAllocations = std::getenv("JORVEL_BENCH_TRACE_ALLOCATIONS") != nullptr;
  for (int i = 0; i < frames; ++i) {
    const uint64_t start = gAllocations.load();
    frame();
    // Adds at most 1 a frame: frames with 0, 4 and 2 allocations give 2 per frame and a share of
    // 0.67. The counter is shared, so other threads' allocations count too.
    allocating += gAllocations.load() != start;
  }
  gTraceAllocations = false;
  report.Add(fmt::format("{}_allocations_per_frame", prefix),
             static_cast<double>(gAllocations.load() - before) / frames);
  report.Add(fmt::format("{}_frames_allocating", prefix), static_cast<double>(allocating) / frames);
}

}  // namespace jorvel
