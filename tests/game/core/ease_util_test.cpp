/*
 * Holds the game's easing functions against the engine's curves, then plays an eased value over
 * frames and gathers what it sends. The curves are pure functions of start, end and time; the
 * asynchronous part needs the engine's clock, so its fixture steps frames and notes values and
 * completion.
 */
#include "game/core/values/ease_util.h"

#include <gmock/gmock.h>

#include "engine/base/enum_names.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using Kind = EaseUtil::Ease;
using testing::ElementsAre;

TEST(EaseUtil, EachKindPlaysTheStandardCurveOfItsName) {
  for (const EnumMember& member : EnumMembers<Kind>()) {
    const auto kind = static_cast<Kind>(member.value);
    std::string name(member.name);
    // The two enumerations differ in one word: a name ending in Sinus swaps its last two letters
    // for an e, ending in Sine, before the engine's curve is looked up.
    if (name.ends_with("Sinus")) name.replace(name.size() - 2, 2, "e");
    EXPECT_EQ(EaseUtil::Easing(kind, 0, 1, 0.3f), EvaluateEase(EnumFromName<Ease>(name).value(), 0.3f)) << name;
    // Time below 0 counts as 0, and time 1 gives the end value exactly.
    EXPECT_EQ(EaseUtil::Easing(kind, 0.1f, 0.7f, -0.5f), 0.1f);
    EXPECT_EQ(EaseUtil::Easing(kind, 0.1f, 0.7f, 1), 0.7f);
    // The opposite curve is the same one turned half round.
    EXPECT_NEAR(EaseUtil::Easing(EaseUtil::Reverse(kind), 1, 0, 0.7f), EaseUtil::Easing(kind, 0, 1, 0.3f), 1e-5)
        << name;
  }
  EXPECT_NEAR(EaseUtil::InOutBack(0, 1, 0.25f), -0.099682, 1e-6);
  // 1 - 2^(-10 * 0.5) = 1 - 1/32 = 0.96875.
  EXPECT_NEAR(EaseUtil::OutExpo(0, 1, 0.5f), 0.96875, 1e-6);
  EXPECT_EQ(EaseUtil::Linear(Vector2(0, 4), Vector2(2, 0), 0.5f), Vector2(1, 2));
}

// A kind without a curve holds the start value until time 1 and then jumps to the end; Reverse
// hands it back unchanged.
TEST(EaseUtil, KindsWithoutACurveStep) {
  EXPECT_EQ(EaseUtil::Easing(Kind{28}, 2, 3, 0.99f), 2);
  EXPECT_EQ(EaseUtil::Easing(Ease::OutBounce, 2, 3, 0.99f), 2);
  EXPECT_EQ(EaseUtil::Easing(Kind{-1}, 2, 3, 1), 3);
  EXPECT_EQ(EaseUtil::Reverse(Kind{-1}), Kind{-1});
  EXPECT_EQ(EaseUtil::Reverse(Ease::OutElastic), Ease::OutElastic);
  EXPECT_EQ(EaseUtil::Reverse(Ease::OutBack), Ease::InBack);
}

class EaseAsync : public EngineTest {
 protected:
  void Play(float seconds, bool ignoreTimeScale, CancellationToken token = {}) {
    EaseUtil::EaseAsync(Kind::Linear, 0, 5, seconds, ignoreTimeScale, token)
        .Subscribe(nullptr, [this](float value) { mValues.push_back(std::round(value)); }, [this] { mDone = true; });
  }

  std::vector<float> mValues;
  bool mDone = false;
};

TEST_F(EaseAsync, SendsAValueEachFrameEvenWhileTimeStandsStill) {
  Time::SetTimeScale(0);
  Play(2.5f * Engine::kFixedStep, true);
  EXPECT_THAT(mValues, ElementsAre(0));
  StepFrames(3);
  // One value comes on subscribing, then one a frame: 5 * 1/2.5 = 2, 5 * 2/2.5 = 4, and the third
  // frame passes the end and is held at 5.
  EXPECT_THAT(mValues, ElementsAre(0, 2, 4, 5));
  EXPECT_TRUE(mDone);
}

TEST_F(EaseAsync, WithoutADurationGivesOnlyTheEndValue) {
  Play(0, false);
  StepFrames();
  EXPECT_THAT(mValues, ElementsAre(5, 5));
  EXPECT_TRUE(mDone);
}

TEST_F(EaseAsync, CancellingEndsItWithoutCompletion) {
  const CancellationSource source;
  Play(0.1f, false, source.token());
  // Cancelled before a frame has stepped, so only the value sent on subscribing was heard.
  source.Cancel();
  StepSeconds(1);
  EXPECT_THAT(mValues, ElementsAre(0));
  EXPECT_FALSE(mDone);
}

}  // namespace
}  // namespace jorvel
