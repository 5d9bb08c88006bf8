// What each frame of a whole-game benchmark costs: this thread's CPU time for the update and the draw lists, and the
// number of draw calls listed.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "tools/bench/benchmark.h"

namespace jorvel {

class Driver;

class FrameCosts {
 public:
  // Runs one frame and records it; `input`, if given, is counted with the frame.
  void Step(Driver& driver, const std::function<void()>& input = {});

  // Adds PREFIX_cpu_median_ms, PREFIX_cpu_p99_ms, PREFIX_draw_calls (median), PREFIX_draw_calls_p99 and PREFIX_layers:
  // the median of the boxes drawn, summed, as full screens, which is what a software renderer paints.
  void Report(BenchReport& report, std::string_view prefix) const;

  // Whole frames painted at 540 x 1080, as the game shows them with no GPU under Mesa's software renderer, taking
  // turns with 12 bare full-screen blended quads: adds PREFIX_painted_ms, PREFIX_painted_floor_ms (the quads) and
  // PREFIX_painted_share (of the quads; at most 1 holds). `frame` steps the game.
  static void ReportPainted(BenchReport& report, std::string_view prefix, const std::function<void()>& frame);

  // Runs `frames` frames and adds PREFIX_allocations_per_frame and PREFIX_frames_allocating, the share of the frames
  // that allocated at all.
  static void ReportAllocations(BenchReport& report, std::string_view prefix, int frames,
                                const std::function<void()>& frame);

 private:
  std::vector<double> mTimes;
  std::vector<double> mDrawCalls;
  std::vector<double> mLayers;
};

}  // namespace jorvel
