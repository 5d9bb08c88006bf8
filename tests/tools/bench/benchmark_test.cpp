// The report that `jorvel-bench --json` prints is one JSON object, with figures and the lines that explain them.
#include "tools/bench/benchmark.h"

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace jorvel
