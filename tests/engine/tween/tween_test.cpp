/*
 * Starts tweens on one object, steps the engine by frames, 60 to the second, and compares the
 * object's state and the notes that callbacks leave. MoveX makes its tween linear, so that
 * expected positions are plain shares of the distance, and Note records the order of callbacks.
 * Tweens are reached by their handle, their target or their id, and a sequence gives the tweens it
 * takes in their place in time.
 */
#include "support/engine_test.h"

#include "engine/tween/curve.h"
#include "engine/tween/value_tween.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

class TweenTest : public EngineTest {
 protected:
  Tween MoveX(float to, float duration) { return mObject->TweenLocalMoveX(to, duration).Ease(Ease::Linear); }
  float X() const { return mObject->localPosition().x; }
  Callback<> Note(std::string what) {
    return [this, what] { mNotes.push_back(what); };
  }

  Ref<Transform> mObject = SceneObject::Create("Object")->transform();
  std::vector<std::string> mNotes;
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsOnTime) {
  const Tween tween = mObject->TweenLocalMove({100, 0, 0}, 1).Delay(0.5f);
  tween.OnStart(Note("start")).OnComplete(Note("complete")).OnKill(Note("kill"));
  StepFrames(20);
  mObject->SetLocalPosition({20, 0, 0});
  StepFrames(40);
  // Of the 60 frames so far, 30 went to the delay and 30 are half the tween. It starts from 20,
  // read after the delay, and the default ease is 0.75 of the way at half time: 20 + 0.75 * 80 =
  // 80.
  EXPECT_NEAR(X(), 80, 0.01f);
  StepFrames(29);
  EXPECT_TRUE(tween.isPlaying());
  StepFrames(1);
  EXPECT_EQ(X(), 100);
  EXPECT_THAT(mNotes, ElementsAre("start", "complete", "kill"));
  EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenTest, SettingsShapeTheWay) {
  // Each starts at 10 and is given 30 over one second; the values are those after 0, 0.5, 1.25 and 3 seconds.
  const std::pair<std::function<void(Tween)>, std::array<float, 4>> cases[] = {
      {[](Tween t) { t.Relative(); }, {10, 25, 40, 40}},
      {[](Tween t) { t.From(); }, {30, 20, 10, 10}},
      {[](Tween t) { t.Relative().From(); }, {40, 25, 10, 10}},
      {[](Tween t) { t.Loops(2); }, {10, 20, 15, 30}},
      {[](Tween t) { t.Loops(2, LoopType::Yoyo); }, {10, 20, 25, 10}},
      {[](Tween t) { t.Loops(2, LoopType::Incremental); }, {10, 20, 35, 50}},
      {[](Tween t) { t.Loops(Tween::kForever, LoopType::Yoyo); }, {10, 20, 25, 30}},
      {[](Tween t) { t.Ease(AnimationCurve{{0, 0}, {1, 2}, {2, 1}}); }, {10, 50, 30, 30}},
  };
  // At 1.25 seconds a second run is a quarter done: from 10 again it is at 15, backwards from 30
  // at 25, and incrementally from 30 at 35. The curve is stretched over the tween, so its middle
  // key of 2 falls at 0.5 seconds: 10 + 2 * 20 = 50.
  for (const auto& [setUp, expected] : cases) {
    mObject->SetLocalPosition({10, 0, 0});
    setUp(MoveX(30, 1));
    std::vector<float> seen{X()};
    for (const int frames : {30, 45, 105}) {
      StepFrames(frames);
      seen.push_back(X());
    }
    EXPECT_THAT(seen, testing::Pointwise(testing::FloatNear(0.01f), expected));
    // Without this the endless loop would go on moving the object in the next case.
    Tweens::Of(mObject).Kill();
  }
}

TEST_F(TweenTest, IsControlledByTargetOrIdAndObeysTheTimeScale) {
  MoveX(60, 1).Id(7).OnComplete(Note("moved"));
  mObject->TweenScale(2, 1).Unscaled().OnComplete(Note("scaled"));
  StepFrames(10);
  Tweens::WithId(7).Pause();
  StepFrames(10);
  Tweens::WithId(7).Play();
  Time::SetTimeScale(0);
  StepFrames(40);
  // Ten frames moved it 10 of 60; the pause and then the time scale of 0 hold it there. The
  // unscaled tween has had 10 + 10 + 40 frames, its full second.
  EXPECT_NEAR(X(), 10, 0.01f);
  EXPECT_THAT(mNotes, ElementsAre("scaled"));

  Tweens::WithId(7).Restart();
  EXPECT_EQ(X(), 0);
  Tweens::Of(mObject).Kill(true);
  EXPECT_EQ(X(), 60);
  EXPECT_THAT(mNotes, ElementsAre("scaled", "moved"));
  EXPECT_TRUE(Tweens::All().empty());
}

TEST_F(TweenTest, ASequencePlaysItsPartsInOrderAndALongStepMissesNoCallback) {
  // One round takes 3 seconds, with the move to 30 beginning at second 2. Frame 150 is thus
  // halfway from 10 to 30, at 20, and frame 210 is half a second into round two, at 5.
  Sequence(nullptr)
      .AppendCallback(Note("begin"))
      .Append(MoveX(10, 1).OnComplete(Note("out")))
      .Join(mObject->TweenScale(3, 0.5f))
      .AppendInterval(1)
      .Append(MoveX(30, 1))
      .InsertCallback(1.5f, Note("rest"))
      .Loops(3)
      .OnComplete(Note("end"));
  StepFrames(150);
  EXPECT_NEAR(X(), 20, 0.01f);
  EXPECT_EQ(mObject->localScale().x, 3);
  StepFrames(60);
  EXPECT_NEAR(X(), 5, 0.01f);
  // A single step from 3.5 seconds to past the end at 9 must still call what lies between, in
  // order.
  mEngine->Step(100, 100);
  EXPECT_EQ(X(), 30);
  EXPECT_THAT(mNotes, ElementsAre("begin", "out", "rest", "begin", "out", "rest", "begin", "out", "rest", "end"));
}

TEST_F(TweenTest, AYoyoSequenceRetracesItsWay) {
  Sequence(nullptr).Append(MoveX(10, 1)).Append(MoveX(30, 1)).Loops(2, LoopType::Yoyo);
  for (const float expected : {5, 10, 20, 30, 20, 10, 5, 0}) {
    StepFrames(30);
    EXPECT_NEAR(X(), expected, 0.01f);
  }
}

TEST_F(TweenTest, CallbacksMayKillRestartAndDestroy) {
  Tween restarting;
  restarting = MoveX(10, 0.1f).OnComplete([&] {
    mNotes.emplace_back("again");
    // The first two endings restart the tween; the third empties the captured handle and kills the
    // tween from inside its own callback.
    mNotes.size() < 3 ? restarting.Restart() : std::exchange(restarting, {}).Kill();
  });
  StepSeconds(1);
  EXPECT_EQ(mNotes.size(), 3u);

  mNotes.clear();
  const Sequence killed(nullptr);
  killed.AppendCallback([killed] { killed.Kill(); }).AppendCallback(Note("late")).OnKill(Note("killed"));
  // Destroying the object during an update ends this endless sequence and also the tween below,
  // which then never notes its completion.
  Sequence(nullptr).Append(MoveX(0, 1).OnUpdate([this] { mObject->sceneObject().Destroy(); })).Loops(Tween::kForever);
  MoveX(5, 1).OnComplete(Note("orphan"));
  StepSeconds(2);
  EXPECT_THAT(mNotes, ElementsAre("killed"));
  EXPECT_TRUE(Tweens::All().empty());
}

TEST_F(TweenTest, AWaitEndsHoweverTheTweenDoesButNeverInsideKill) {
  Finish(MoveX(10, 0.5f));
  EXPECT_EQ(X(), 10);

  const Tween killed = MoveX(0, 100);
  const Task<> waitsForKilled = AsTask(killed);
  const Task<> waitsForOrphan = AsTask(mObject->TweenScale(0, 100));
  killed.Kill();
  // The wait must not end within Kill itself, only in the frames that follow.
  EXPECT_FALSE(waitsForKilled.Ready());
  mObject->sceneObject().Destroy();
  StepFrames(2);
  EXPECT_TRUE(waitsForKilled.Ready() && waitsForOrphan.Ready());
}

TEST_F(TweenTest, AThrowingCallbackOrSetterHarmsNoOtherTween) {
  ExpectLoggedError("broken");
  const Tween bad = TweenValue(nullptr, 0.0f, 1, 1, [](float) { throw std::runtime_error("broken"); });
  Finish(MoveX(10, 0.1f).OnStart([] { throw std::runtime_error("broken"); }));
  EXPECT_FALSE(bad.isActive());
  EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, TurnsTheShortWayOrInFull) {
  mObject->TweenLocalRotate({0, 0, 340}, 1).Ease(Ease::Linear);
  StepFrames(30);
  // From 0 the short way to 340 is 20 back, so halfway is -10, which reads as 350. In full, 10 of
  // 60 frames turn a sixth of -720, which is -120 and reads as 240.
  EXPECT_NEAR(mObject->localEulerAngles().z, 350, 0.01f);
  Tweens::Of(mObject).Kill();
  mObject->SetLocalEulerAngles({0, 0, 0});
  mObject->TweenLocalRotate({0, 0, -720}, 1, RotateMode::Full).Ease(Ease::Linear);
  StepFrames(10);
  EXPECT_NEAR(mObject->localEulerAngles().z, 240, 0.01f);
}

TEST_F(TweenTest, JumpsPathsPunchesAndShakesReachTheirHeightAndLand) {
  const Vector3 start(5, 5, 0);
  const std::tuple<std::function<Tween()>, float, Vector3> cases[] = {
      {[&] { return mObject->TweenLocalJump({50, 5, 0}, 20, 2, 1); }, 25, {50, 5, 0}},
      {[&] { return mObject->TweenLocalPath({{25, 45, 0}, {45, 5, 0}}, 1); }, 45, {45, 5, 0}},
      {[&] { return mObject->TweenPunchPosition({0, 10, 0}, 1, 3); }, 15, start},
      {[&] { return mObject->TweenShakePosition({4, 4, 0}, 2, 10, 90, false); }, 9, start},
  };
  // The tops are the starting height of 5 plus the strength, 5 + 20, 5 + 10 and 5 + 4, except for
  // the path, whose top is its highest point, 45.
  for (const auto& [make, top, end] : cases) {
    mObject->SetLocalPosition(start);
    float highest = 0;
    Finish(make().OnUpdate([&] { highest = std::max(highest, mObject->localPosition().y); }));
    EXPECT_NEAR(highest, top, 0.5f);
    EXPECT_EQ(mObject->localPosition(), end);
  }
}

}  // namespace
}  // namespace jorvel
