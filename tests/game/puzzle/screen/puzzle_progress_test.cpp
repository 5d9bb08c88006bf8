/*
 * Plays the night road against hand-built strips of stages: the count that rolls down, the panel
 * for the next mark, and the walk that a tap ends. Strip() makes the data and Run() starts a road
 * on it; the tests then step the clock, since what can be seen or tapped depends on how far the
 * animation has come. The last test checks only the numbers that the special mode puts into its
 * strip.
 */
#include "game/puzzle/screen/results/puzzle_progress.h"

#include "support/screen_test.h"

namespace jorvel {
namespace {

using Slot = StageBlock::Slot;

class NightRoadTest : public ScreenTest {
 protected:
  // Four stages from the first, with the prize two stages on, or `remaining` stages on.
  static StageStrip Strip(int remaining, int rewardId = 20002) {
    StageStrip strip;
    strip.slots = {Slot{}, Slot{}, Slot{1, true}, Slot{2}, Slot{3}, Slot{4}};
    strip.remaining = remaining;
    strip.rewardId = rewardId;
    // The first stage sits at index 2, so remaining 2 marks slots[4], which is number 3. From 4 on
    // the index would run off the six slots.
    if (remaining >= 0 && remaining <= 3) strip.slots[2 + static_cast<size_t>(remaining)].mark = rewardId;
    return strip;
  }

  Ref<PuzzleProgress> Run(StageStrip strip) {
    road = Place(Key::PuzzleProgress)->GetComponent<PuzzleProgress>();
    road->Init({}, {}, std::move(strip), [this] { ++finished; });
    return road;
  }

  static float BoardY(std::string_view lang, std::string_view digit) {
    return Find(fmt::format("Target{}/Count/{}/Board", lang, digit))->transform().localPosition().y;
  }

  Ref<PuzzleProgress> road;
  int finished = 0;
};

TEST_F(NightRoadTest, TheCountRollsDownOneStage) {
  struct Case {
    int remaining;
    float tensBefore, onesBefore, tensAfter, onesAfter;
    std::string flashTens, flashOnes;
  };
  // A board stands at -650 + 65 * digit: 37 reads -455 for the 3 and -195 for the 7, which rolls
  // to -260 for the 6. From 40 the ones go one step past 0, to -715, for the 9, while the tens
  // drop to 3. The flash leaves out a leading zero, so 10 flashes as an empty tens and a 9.
  for (const Case& c : {Case{37, -455, -195, -455, -260, "3", "6"}, Case{40, -390, -650, -455, -715, "3", "9"},
                        Case{10, -585, -650, -650, -715, "", "9"}, Case{1, -650, -585, -650, -650, "", "0"}}) {
    SCOPED_TRACE(c.remaining);
    Run(Strip(c.remaining));
    EXPECT_FLOAT_EQ(BoardY("EN", "Tens"), c.tensBefore);
    EXPECT_FLOAT_EQ(BoardY("EN", "Ones"), c.onesBefore);
    StepSeconds(2.2f);  // the count has rolled, and its flash still shows
    EXPECT_FLOAT_EQ(BoardY("EN", "Tens"), c.tensAfter);
    EXPECT_FLOAT_EQ(BoardY("EN", "Ones"), c.onesAfter);
    EXPECT_EQ(TextAt("TargetEN/Count/Flash/Tens"), c.flashTens);
    EXPECT_EQ(TextAt("TargetEN/Count/Flash/Ones"), c.flashOnes);
    road->sceneObject().Destroy();
    StepSeconds(0.1f);
  }
}

TEST_F(NightRoadTest, ShowsTheNextMarkInTheWordingsLanguage) {
  struct Case {
    LANGUAGE language;
    int remaining, rewardId;
    std::vector<std::string> shown, hidden;
  };
  // The mark picks the panel: an item id the reward, kStoryMark the story, kGoalMark the goal.
  // With nothing remaining and no reward, the goal shows without the count.
  for (const Case& c : {
           Case{LANGUAGE::ENGLISH, 2, 20002, {"TargetEN", "RewardEN"}, {"TargetJP", "RewardJP", "GoalEN", "StoryEN"}},
           Case{LANGUAGE::ENGLISH, 3, StageBlock::kStoryMark, {"TargetEN", "StoryEN"}, {"RewardEN", "GoalEN"}},
           Case{LANGUAGE::ENGLISH, 0, 0, {"GoalEN"}, {"TargetEN", "RewardEN", "StoryEN"}},
           Case{LANGUAGE::JAPANESE,
                1,
                StageBlock::kGoalMark,
                {"TargetJP", "GoalJP"},
                {"TargetEN", "GoalEN", "RewardJP"}},
       }) {
    SCOPED_TRACE(c.rewardId);
    UseLanguage(c.language);
    Run(Strip(c.remaining, c.rewardId));
    StepSeconds(3);
    for (const std::string& panel : c.shown) EXPECT_TRUE(IsShown(panel)) << panel;
    for (const std::string& panel : c.hidden) EXPECT_FALSE(IsShown(panel)) << panel;
    road->sceneObject().Destroy();
    StepSeconds(0.1f);
  }
}

TEST_F(NightRoadTest, WalksToTheNextStageOpensItAndEndsOnATapAfterTheWalk) {
  Run(Strip(2));
  StepSeconds(1.5f);
  // Objects count from 1 and slots from 0: Stage1 and Stage2 are the two blank slots, Stage3 is
  // slots[2], and Stage5 is slots[4], which holds the prize.
  EXPECT_FALSE(IsShown("Stage1"));
  EXPECT_FALSE(IsShown("Stage2"));
  EXPECT_EQ(TextAt("Stage3/Number"), "1");
  EXPECT_TRUE(IsShown("Stage5/PuzzleProgressRewardEffectJR"));
  Tap(Vector2(345, 300));  // during the walk: nothing
  StepSeconds(1);
  Shot("night_road");
  EXPECT_EQ(finished, 0);
  EXPECT_FLOAT_EQ(Find("Strip/StageBase")->transform().localPosition().x, -250);
  Tap(Vector2(345, 300));
  StepSeconds(0.1f);
  EXPECT_EQ(finished, 1);

  int returned = 0;
  // The return reports to its own callback and must not raise finished a second time.
  road->ReturnStart([&] { ++returned; });
  StepSeconds(1);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(finished, 1);
}

TEST(StageStripTest, TheSpecialModeCountsOnFromItsClears) {
  const auto numbers = [](const StageStrip& strip) {
    std::vector<std::pair<int, bool>> shown;
    for (const Slot& slot : strip.slots) shown.emplace_back(slot.number, slot.cleared);
    return shown;
  };
  using Shown = std::vector<std::pair<int, bool>>;
  // Index 2 holds clears + 1, and the numbers before it stop at 0: with no clears, index 0 shows 0
  // and not -1.
  EXPECT_EQ(numbers(StageStrip::OfJorvelMode(0)),
            (Shown{{0, true}, {0, true}, {1, true}, {2, false}, {3, false}, {4, false}}));
  EXPECT_EQ(numbers(StageStrip::OfJorvelMode(5)),
            (Shown{{4, true}, {5, true}, {6, true}, {7, false}, {8, false}, {9, false}}));
  EXPECT_TRUE(StageStrip::OfJorvelMode(5).jorvelMode);
  EXPECT_EQ(StageStrip::OfJorvelMode(5).rewardId, 0);
}

}  // namespace
}  // namespace jorvel
