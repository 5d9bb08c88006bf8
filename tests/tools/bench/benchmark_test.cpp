// The report that `jorvel-bench --json` prints is one JSON object, with figures and the lines that explain them; each
// benchmark's own process hands its report to jorvel-bench in that form.
#include "tools/bench/benchmark.h"

#include <gmock/gmock.h>

#include <limits>

#include "engine/codec/json.h"

namespace jorvel {
namespace {

TEST(BenchReportTest, JsonIsOneObjectOfFiguresAndLines) {
  BenchReport report;
  report.Add("frames_worst_ms", 12.5);
  report.AddLines("frames_over_8ms_doing", {"12.5 ms: `settle` in City, popups [\"LoginPopup\"]", "9 ms: `back`"});
  report.Add("frames_over_8ms", 2);

  const Value read = ParseJson(report.ToJson());
  EXPECT_EQ(read.At("frames_worst_ms").AsDouble(), 12.5);
  EXPECT_EQ(read.At("frames_over_8ms").AsInt(), 2);
  ASSERT_EQ(read.At("frames_over_8ms_doing").AsArray().size(), 2u);
  EXPECT_EQ(read.At("frames_over_8ms_doing").AsArray()[0].AsString(),
            "12.5 ms: `settle` in City, popups [\"LoginPopup\"]");
  EXPECT_THAT(report.ToText(), testing::HasSubstr("frames_over_8ms_doing:\n  12.5 ms"));
}

TEST(BenchReportTest, ReportsReadBackFollowOneAnotherWhole) {
  BenchReport city;
  city.Add("city_painted_share", 0.518);
  city.Add("city_draw_calls", 16);
  BenchReport frames;
  frames.AddLines("frames_over_8ms_doing", {"9.8 ms: `settle` in City, popups [\"ContinuousLoginPopup\"]"});
  frames.AddLines("frames_none_doing", {});
  // Six digits would print as 1234.570 in the table.
  frames.Add("frames_worst_ms", 1234.5678);

  BenchReport both;
  both.AddJson(city.ToJson(std::numeric_limits<double>::max_digits10));
  both.AddJson(frames.ToJson(std::numeric_limits<double>::max_digits10));
  EXPECT_EQ(both.ToText(), city.ToText() + frames.ToText());
  EXPECT_EQ(both.ToJson(), city.ToJson().substr(0, city.ToJson().size() - 2) + ", " + frames.ToJson().substr(1));
}

}  // namespace
}  // namespace jorvel
