/*
 * Steps two looping motions through frames and reads the transforms they leave: a bounce that
 * flattens, sinks and starts over, and a crossing that runs mirrored between two edges.
 */
#include "game/ui/effects/looping_motions.h"

#include "support/engine_test.h"

namespace jorvel {
namespace {

using LoopingMotionTest = EngineTest;

TEST_F(LoopingMotionTest, ABounderBouncesLowerRestsAndJumpsAgain) {
  const Ref<Bounder> ball = Make<Bounder>();
  ball->mSpantime = 1;
  ball->mBoundScalePer = 0.02f;
  std::vector<float> peaks{0};
  float flattest = 1;
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames();
    const float y = ball->transform().localPosition().y;
    peaks.back() = std::max(peaks.back(), y);
    // A frame at exactly zero ends the current bounce. Asking for a positive peak keeps frames
    // spent resting from adding empty entries.
    if (y == 0 && peaks.back() > 0) peaks.push_back(0);
    flattest = std::min(flattest, ball->transform().localScale().y);
  }
  ASSERT_GE(peaks.size(), 4);
  EXPECT_NEAR(peaks[0], 100, 10);
  EXPECT_LT(peaks[1], peaks[0] / 3);
  // A later peak equal to the first shows that the cycle began again at full height.
  EXPECT_FLOAT_EQ(*std::max_element(peaks.begin() + 2, peaks.end()), peaks[0]);
  EXPECT_LT(flattest, 0.8f);
}

TEST_F(LoopingMotionTest, AReversedCrossingRunsMirroredFromEdgeToEdge) {
  const Ref<CrossMoveObjectEffect> sky = Make<CrossMoveObjectEffect>();
  sky->transform().SetSizeDelta({400, 100});
  Transform& bird = SceneObject::Create("Bird", sky->transform())->transform();
  bird.SetSizeDelta({40, 40});
  sky->m_TargetObject = bird;
  sky->m_Pathes = {0.3f, 0.6f};
  sky->m_MoveReverseRatio = 1;
  sky->m_Duration = sky->m_LoopInterval = {1, 1};
  sky->m_LoopCount = 0;
  StepFrames(2);
  EXPECT_GT(bird.localPosition().x, 200);
  StepSeconds(2.5);
  // Just past the left edge: half of 400 plus half of the bird's 40 gives 220.
  EXPECT_FLOAT_EQ(bird.localPosition().x, -220);
  EXPECT_EQ(bird.localScale().x, -1);
}

}  // namespace
}  // namespace jorvel
