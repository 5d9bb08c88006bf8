/*
 * Runs a road of fourteen slots through its opening and its return, and counts both callbacks in
 * one counter, so that a missing or doubled call shows.
 */
#include "game/puzzle/screen/results/puzzle_progress15.h"

#include "support/screen_test.h"

namespace jorvel {
namespace {

TEST_F(ScreenTest, TheDayRoadShowsItsBlockAndEnds) {
  StageBlock block;
  block.nowIndex = 5;
  block.cityName = "San Francisco";
  // Numbers 1 to 6 are cleared (i up to 5), and number 12 carries the story mark.
  for (int i = 0; i < 14; ++i)
    block.slots[static_cast<size_t>(i)] = {i + 1, i <= 5, i == 11 ? StageBlock::kStoryMark : 0};
  const auto road = Place(Key::PuzzleProgress15)->GetComponent<PuzzleProgress15>();
  int calls = 0;
  road->Init(20001, block, [&] { ++calls; });
  StepSeconds(6);
  Shot("road");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsShown("Road/Stage15"));
  road->ReturnStart([&] { ++calls; });
  StepSeconds(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace jorvel
