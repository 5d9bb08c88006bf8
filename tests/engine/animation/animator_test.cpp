/*
 * Builds small object trees with animators described in YAML, steps the engine, and compares the
 * arm's pose, the events heard and the steps that the agenda calls for with values worked out by
 * hand. Sixty frames make a second, so half of a one-second clip is 30 steps. Start replaces the
 * fixture's controller and references, and tests that call it in a loop destroy the previous
 * object themselves. The later tests also read the agenda before a step, to check that a step it
 * lets pass would have changed nothing.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_check.h"
#include "engine/animation/quiet_behaviour.h"
#include "engine/animation/starting_animators.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/agenda.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Stands on the animated object and records each clip event in the order it arrives, then passes
// it on to a reaction that a test may set.
class ClipListener : public Component {
 public:
  // Binds the event name used in clips: "Hear half" calls Hear with "half".
  static void Describe(ComponentFields<ClipListener>& f) { f.ClipEvent("Hear", &ClipListener::Hear); }

  void Hear(std::string what) {
    heard.push_back(what);
    onHeard(what);
  }

  std::vector<std::string> heard;
  // Called for each event, set or not. It runs after the event is recorded, and may destroy the
  // object that this listener belongs to.
  Callback<std::string> onHeard;
};
REGISTER_COMPONENT(ClipListener);

// Takes a request as the animation that now plays.
class TakeRequest : public StateBehaviour {
  // Clearing the request makes a condition such as "Request == 2" false again. Otherwise it would
  // still hold after the state is entered, and a second request for the same state could not be
  // told from the first.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
    animator.SetInteger("Playing", animator.GetInteger("Request"));
    animator.SetInteger("Request", 0);
  }
};
// Registered as quiet, because it acts only on entering a state: a controller with it can still
// rest between steps, unlike one with CountFrames below.
REGISTER_QUIET_STATE_BEHAVIOUR(TakeRequest);

class AnimatorTest : public PrefabTest {
 protected:
  // The arm's rest pose is the base of the numbers in the tests: "x" replaces its 10, while
  // "move.x" is added to it, so a move of 50 shows as 60.
  void Start(const std::string& controller) {
    Define(AnimatorController::kKind, "Controller", controller);
    const Ref<SceneObject> root = Build(R"(
      Animator: {controller: Controller}
      ClipListener: {}
      children: {Arm: {at: [10, 20], scale: 2, size: [30, 40], children: {Hand: {}}}})");
    mAnimator = root->GetComponent<Animator>();
    mListener = root->GetComponent<ClipListener>();
    mArm = root->transform().Find("Arm");
  }
  // Passes the whole time in a single engine step, with real time moved on by as much, so that one
  // step can cross several events or the end of a clip.
  void LongStep(float seconds) { mEngine->Step(seconds, Time::realTime() + seconds); }
  bool IsIn(std::string_view state) const { return mAnimator->GetCurrentStateInfo().IsName(state); }
  float ArmX() const { return mArm->anchoredPosition().x; }

  // These refer to the object of the latest Start.
  Ref<Animator> mAnimator;
  Ref<ClipListener> mListener;
  Ref<Transform> mArm;
};

// 0xCBF43926 is the well-known CRC-32 check value of the digits 1 to 9, so this pins the hash to
// that algorithm. The value is above the largest int32_t, hence the cast to a negative number.
static_assert(AnimatorHash("123456789") == static_cast<int32_t>(0xCBF43926));

TEST_F(AnimatorTest, TracksDriveOnlyWhatTheyName) {
  Start(R"(
    states:
      Wave:
        length: 60f
        tracks:
          Arm: {move.x: {0: 0, end: 100}, grow: {0: 1, 1 InQuad: 5}, width: 7, rotation: {0: 0, 100%: 180}}
          Arm/Hand, Hat?: {active: {0: true, 0.4: false}})");
  StepFrames(1);
  // Both axes are moved by hand after the first step. The track takes x back, but y stays at -5
  // because no track names it.
  mArm->SetAnchoredPosition({0, -5});
  StepFrames(29);
  EXPECT_NEAR(ArmX(), 60, 0.01f);
  EXPECT_EQ(mArm->anchoredPosition().y, -5);
  // InQuad gives a quarter of the way at half time, so grow is 1 + 4 * 0.25 = 2, and the arm's own
  // scale of 2 makes it 4. Width likewise leaves the height of 40 alone.
  EXPECT_NEAR(mArm->localScale().y, 4, 0.01f);
  EXPECT_EQ(mArm->sizeDelta(), Vector2(7, 40));
  EXPECT_NEAR(mArm->localEulerAngles().z, 90, 0.01f);
  EXPECT_FALSE(mArm->Find("Hand")->sceneObject().activeSelf());

  // At 120 steps the clip, which does not loop, still holds its last key, 10 + 100, while its
  // normalized time goes on counting to 2.
  StepFrames(90);
  EXPECT_EQ(ArmX(), 110);
  EXPECT_FLOAT_EQ(mAnimator->GetCurrentStateInfo().normalizedTime, 2);
}

TEST_F(AnimatorTest, DrivesColoursSpritesAndFills) {
  for (const char* name : {"One", "Two"}) mAssets.Add(name, Sprite::Create(std::make_shared<Texture>(Bitmap(2, 2))));
  Build(R"(
    Animator:
      clip:
        length: 1
        tracks:
          Icon, Piece: {color: {0: "#000", end: "#F00"}, alpha: 0.5, sprite: [One, Two]}
          Icon: {fillAmount: {0: 0, end: 1}}
    children: {Icon: {Image: {}, CanvasGroup: {}}, Piece: {SpriteRenderer: {}}})");
  StepFrames(15);
  // Two sprites share the second equally: a quarter of the way in, the first shows, and at the end
  // the second.
  EXPECT_EQ(At<Image>("Icon")->sprite(), mAssets.Find<Sprite>("One"));
  EXPECT_NEAR(At<Image>("Icon")->fillAmount(), 0.25f, 0.001f);
  StepFrames(45);
  EXPECT_EQ(At<SpriteRenderer>("Piece")->sprite(), mAssets.Find<Sprite>("Two"));
  // Alpha goes to the colour of a sprite renderer, but to the canvas group where there is one, so
  // the icon's own colour keeps its alpha of 1 below.
  EXPECT_EQ(At<SpriteRenderer>("Piece")->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(At<Image>("Icon")->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(At<CanvasGroup>("Icon")->alpha(), 0.5f);
}

TEST_F(AnimatorTest, WhatAStateDoesNotDriveFadesBackToRestUnlessItIsKept) {
  // The first state listed is the one that plays at the start, so one step puts the arm at 110.
  Start("states: {Out: {tracks: {Arm: {x: 110}}}, Rest: {}, Hold: {keepPose: true}}");
  StepFrames();
  mAnimator->Play("Hold");
  StepFrames(2);
  EXPECT_EQ(ArmX(), 110);
  mAnimator->CrossFade("Base Layer.Rest", 1);
  // Half of the one-second fade from 110 to the rest position of 10 gives 60. The 31 steps after
  // it go one past the fade's end.
  StepFrames(30);
  EXPECT_NEAR(ArmX(), 60, 0.01f);
  EXPECT_TRUE(mAnimator->IsInTransition());
  StepFrames(31);
  EXPECT_EQ(ArmX(), 10);
}

TEST_F(AnimatorTest, NoEventIsMissedOrRepeated) {
  Start(R"(
    states:
      Loop: {length: 1, loop: true, events: {0: Hear start, 0.5: Hear half}}
      Once: {length: 1, events: {0.5: Hear half, end: Hear end}, next: Done}
      Done: {})");
  // The same event is added twice, but is heard once in each pass of the clip's end.
  for (int i = 0; i < 2; ++i) mAnimator->GetCurrentClip()->AddEvent({1, "Hear", "added"});
  // 1.7 s crosses 0, 0.5, the end at 1, the start of the second loop at the same moment, and 1.5.
  // The 0.1 s after it crosses nothing, so it must add no event.
  LongStep(1.7f);
  LongStep(0.1f);
  EXPECT_THAT(std::exchange(mListener->heard, {}), ElementsAre("start", "half", "added", "start", "half"));

  mAnimator->Play("Once");
  // However long the step, the clip's events are sent once and the state is left only in the next
  // step, so that its end can still be seen.
  LongStep(50);
  EXPECT_THAT(std::exchange(mListener->heard, {}), ElementsAre("half", "end"));
  EXPECT_TRUE(IsIn("Once"));
  StepFrames();
  EXPECT_TRUE(IsIn("Done"));

  mAnimator->Play("Once");
  StepFrames();
  // Jumps to the end of the state that already plays. The event at 0.5, passed over by the jump,
  // is still sent, and the five steps after it send nothing twice.
  mAnimator->Play(mAnimator->GetCurrentStateInfo().fullPathHash, 0, 1);
  StepFrames(5);
  EXPECT_THAT(mListener->heard, ElementsAre("half", "end"));
}

TEST_F(AnimatorTest, ARequestIsTakenBeforeTheFirstFrameAndMayBeRepeated) {
  Start(R"(
    parameters: {Request: 0, Playing: 0}
    behaviours: TakeRequest
    states:
      Idle: {when: Request == 1}
      Hit: {when: Request == 2, length: 1, next: Idle})");
  // Set before any step, so Hit is entered at once and the request is taken there.
  mAnimator->SetInteger("Request", 2);
  StepFrames(50);
  EXPECT_EQ(mAnimator->GetInteger(AnimatorHash("Playing")), 2);
  // Asked again at step 50, Hit starts over: at step 100 it still plays, though its first run
  // would have ended at 60. The new run ends about step 111, and entering Idle copies the cleared
  // request, 0, into Playing.
  mAnimator->SetInteger("Request", 2);
  StepFrames(50);
  EXPECT_TRUE(IsIn("Hit"));
  StepFrames(11);
  EXPECT_TRUE(IsIn("Idle"));
  EXPECT_EQ(mAnimator->GetInteger("Playing"), 0);
}

TEST_F(AnimatorTest, TransitionsWaitForTheirConditionsAndTellObservers) {
  Start(R"(
    parameters: {Tired: false}
    states:
      Walk: {length: 1, loop: true, to: {Stop: {when: Halt, after: 1}}}
      Stop: {}
      Doze: {when: Tired, length: 1, to: {Walk: not Tired}})");
  std::vector<std::string> told;
  // The observer reads the current clip, so the entered state must already be in place when it is
  // told. Both observers are added before the first step, or the first "+Walk" would be missed.
  mAnimator->onStateEnter.Add([&](AnimatorStateInfo) { told.push_back("+" + mAnimator->GetCurrentClip()->name()); });
  mAnimator->onStateExit.Add([&](AnimatorStateInfo state) { told.emplace_back(state.IsName("Walk") ? "-Walk" : "-"); });
  StepFrames(90);
  // Set at step 90, halfway through the second loop. "after: 1" holds the transition back to that
  // loop's end at step 120, so step 115 is still in Walk and step 125 is not. Taking the
  // transition uses up the trigger.
  mAnimator->SetTrigger("Halt");
  StepFrames(25);
  EXPECT_TRUE(IsIn("Walk"));
  StepFrames(10);
  EXPECT_FALSE(mAnimator->GetBool("Halt"));
  mAnimator->SetBool("Tired", true);
  StepFrames(10);
  mAnimator->SetBool("Tired", false);
  StepFrames(100);
  // Each exit is told before the entry that follows it; a bare "-" stands for leaving a state
  // other than Walk.
  EXPECT_THAT(told, ElementsAre("+Walk", "-Walk", "+Stop", "-", "+Doze", "-", "+Walk"));
}

// Whatever holds clips still hears of each animator that begins to run, once, before its first step: one that it
// disables then shows nothing of its clip, and one enabled again is heard of again.
TEST_F(AnimatorTest, EachAnimatorThatBeginsIsToldOfOnceBeforeItsFirstStep) {
  Start("states: {Move: {tracks: {Arm: {x: {0: 0, 1: 60}}}}}");
  int told = 0;
  bool hold = true;
  const Subscription holding = AnimatorsStarting().Add([&](Animator& animator) {
    ++told;
    if (hold) animator.SetEnabled(false);
  });
  // Going off and on again before the first step must not count as a second beginning.
  mAnimator->sceneObject().SetActive(false);
  mAnimator->sceneObject().SetActive(true);
  StepFrames(5);
  EXPECT_EQ(told, 1);
  // The arm is at its rest position and not at the clip's first key, 0: not even the first pose
  // was applied.
  EXPECT_EQ(ArmX(), 10);
  hold = false;
  mAnimator->SetEnabled(true);
  StepFrames(30);
  EXPECT_EQ(told, 2);
  EXPECT_NEAR(ArmX(), 30, 1);
  // The handler refers to local variables, so it has to be gone before they are.
  holding.Dispose();
}

TEST_F(AnimatorTest, DisablingPausesAndDeactivatingResets) {
  Start("states: {Rest: {}, Move: {tracks: {Arm: {x: {0: 0, 1: 60}}}}}");
  mAnimator->SetSpeed(0);
  // Begins at half of the clip, whose length is that of its last key, 1 s. At speed 0 it stays at
  // 30.
  mAnimator->Play("Move", 0, 0.5f);
  StepFrames(5);
  EXPECT_EQ(ArmX(), 30);
  mAnimator->SetSpeed(2);
  mAnimator->SetEnabled(false);
  StepFrames(5);
  mAnimator->SetEnabled(true);
  // The five disabled steps do not count. Five more at speed 2 move the arm by 10, from 30 to 40.
  StepFrames(5);
  EXPECT_NEAR(ArmX(), 40, 0.01f);

  // Deactivating ends the wait, so code that awaits it is not left hanging, and the animator
  // begins again in Rest, its first state.
  const Task<> playing = mAnimator->PlayUntilFinished("Move");
  mAnimator->sceneObject().SetActive(false);
  mAnimator->sceneObject().SetActive(true);
  StepFrames(2);
  EXPECT_TRUE(playing.Ready());
  EXPECT_EQ(ArmX(), 10);

  Time::SetTimeScale(0);
  // With the game's time stopped, the wait below can only finish because the animator follows
  // unscaled time.
  mAnimator->SetUnscaledTime(true);
  Finish(mAnimator->PlayUntilFinished("Move"));
  EXPECT_EQ(ArmX(), 60);
}

// Holds count, and stand apart from the animator's own enabling: its code may disable and enable it while it is held
// without moving it or being heard of as beginning, and what it last asked for holds once the last hold goes.
TEST_F(AnimatorTest, AHeldAnimatorStandsStillUntilItsLastHoldGoesAndThenDoesWhatItsOwnCodeLastAsked) {
  Start("states: {Move: {tracks: {Arm: {x: {0: 0, 1: 60}}}}}");
  int told = 0;
  const Subscription telling = AnimatorsStarting().Add([&](Animator&) { ++told; });
  StepFrames(1);
  const int toldBefore = told;
  mAnimator->Hold();
  mAnimator->Hold();
  const float heldAt = ArmX();
  mAnimator->SetEnabled(false);
  mAnimator->SetEnabled(true);
  StepFrames(10);
  EXPECT_EQ(ArmX(), heldAt);
  // A held animator asks for no step at all, so the loop may rest.
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
  // One of two holds goes, and the arm must still stand. Only the second release lets it move, at
  // one unit a step, and counts as one beginning.
  mAnimator->Release();
  StepFrames(10);
  EXPECT_EQ(ArmX(), heldAt);
  EXPECT_EQ(told, toldBefore);
  mAnimator->Release();
  StepFrames(10);
  EXPECT_EQ(told, toldBefore + 1);
  EXPECT_NEAR(ArmX(), heldAt + 10, 1);
  // Disabled while held, it stays still at the release; a release too many is nothing.
  mAnimator->Hold();
  mAnimator->SetEnabled(false);
  mAnimator->Release();
  mAnimator->Release();
  const float disabledAt = ArmX();
  StepFrames(10);
  EXPECT_EQ(ArmX(), disabledAt);
  EXPECT_FALSE(mAnimator->isHeld());
  // The surplus release must leave nothing behind that keeps the animator from starting again.
  mAnimator->SetEnabled(true);
  StepFrames(10);
  EXPECT_GT(ArmX(), disabledAt);
  telling.Dispose();
}

// Each reaction runs inside the first event's handler, and the object is destroyed there too. "b"
// is due at the same moment as "a" and is still delivered, while "late", at 0.2, is not, although
// the step covers the whole clip.
TEST_F(AnimatorTest, AHandlerMayLeaveTheStateSwapTheControllerOrDestroyTheObject) {
  const Callback<> reactions[] = {[this] { mAnimator->Play("Other"); }, [this] { mAnimator->SetController(nullptr); },
                                  [this] { mAnimator->sceneObject().SetActive(false); }};
  for (const Callback<>& react : reactions) {
    Start("states: {First: {length: 1, events: {0.1: [Hear a, Hear b], 0.2: Hear late}}, Other: {}}");
    std::vector<std::string> heard;
    mListener->onHeard = [&](std::string what) {
      heard.push_back(what);
      react();
      mAnimator->sceneObject().Destroy();
    };
    LongStep(1);
    EXPECT_THAT(heard, ElementsAre("a", "b"));
  }
}

TEST_F(AnimatorTest, ALaterLayerDrawsOverAnEarlierOneAndOneClipNeedsNoController) {
  // Both layers name x, and the later one wins with 5; y is driven by the first layer alone and
  // reaches 60.
  Start(R"(
    states: {Slide: {tracks: {Arm: {position: {0: [0, 0], 1: [60, 60]}}}}}
    layers: {Pin: {states: {Pinned: {tracks: {Arm: {x: 5}}}}}})");
  StepFrames(60);
  EXPECT_EQ(mArm->anchoredPosition(), Vector2(5, 60));

  // A single clip becomes a state named by the last part of its path, "Bob". The track path "." is
  // the animator's own object.
  Define(AnimationClip::kKind, "kit/Bob", "tracks: {.: {y: 9}}");
  const Ref<SceneObject> copy = Clone(*Build("Animator: {clip: kit/Bob}"));
  StepFrames();
  EXPECT_EQ(copy->transform().localPosition().y, 9);
  EXPECT_TRUE(copy->GetComponent<Animator>()->HasState("Bob"));
}

TEST_F(AnimatorTest, AClipOfFewerFramesThanTheGameChangesOnlyInTheStepsThatBeginItsFramesAndEndsOnItsLastKeys) {
  struct Case {
    const char* state;
    float frameRate;
    int steps;
    // Of its end, when it has one.
    int endStep;
    // Of the arm, which rests at 10, after that many steps of the clip.
    std::function<float(int)> x;
  };
  // The arm's rest position plus the part of the loop that has passed: after 15 steps, 10 + 120 *
  // 0.25 = 40.
  const auto looping = [](int step) { return 10 + 120 * std::fmod(static_cast<float>(step) / 60, 1.0f); };
  const Case cases[] = {
      {"{length: 1, frameRate: 12, loop: true, tracks: {Arm: {move.x: {0: 0, end: 120}}}}", 12, 130, 0, looping},
      {"{length: 1, loop: true, tracks: {Arm: {move.x: {0: 0, end: 120}}}}", 60, 30, 0, looping},
      // 16.8 frames long, so that the end falls between two of them.
      {"{length: 0.7, frameRate: 24, tracks: {Arm: {move.x: {0: 0, end: 70}}}}", 24, 50, 42,
       [](int step) { return 10 + std::min(100 * static_cast<float>(step) / 60, 70.0f); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.state);
    Start(fmt::format("states: {{Only: {}}}", test.state));
    // The clip's frames are counted from the game's frame count and not from the start of the
    // state: at 12 a second, a new one begins whenever that count reaches a multiple of 5.
    const auto ownFrame = [&](int64_t step) { return std::floor(static_cast<float>(step) * test.frameRate / 60); };
    int changes = 0;
    for (int step = 1; step <= test.steps; ++step) {
      const float before = ArmX();
      StepFrames();
      const int64_t frame = Time::frameCount();
      // The first step, the end and the steps after it show their pose whichever clip frame they
      // fall in.
      if (step == 1 || (test.endStep && step >= test.endStep) || ownFrame(frame) != ownFrame(frame - 1)) {
        // The pose is that of the step's exact time, not rounded down to the start of the clip's
        // frame.
        ASSERT_NEAR(ArmX(), test.x(step), 0.01f) << "after " << step << " steps";
      } else {
        ASSERT_EQ(ArmX(), before) << "after " << step << " steps";
      }
      changes += ArmX() != before;
    }
    // Every step at the game's rate; twelve a second at twelve frames a second.
    const int moving = test.endStep ? test.endStep : test.steps;
    // Steps after the end do not move the arm, so the third case counts 42 of its 50 steps: 42 *
    // 24 / 60 = 16.8 changes.
    EXPECT_NEAR(changes, static_cast<float>(moving) * test.frameRate / 60, 2);
    mAnimator->sceneObject().Destroy();
  }
}

TEST_F(AnimatorTest, AFadeBetweenClipsOfFewerFramesShowsItsBlendOnlyInTheStepsThatBeginTheirFrames) {
  struct Case {
    const char* swayRate;
    // Of the 12 steps from the request, in which the arm moves, and in which the agenda may leave the layer unstepped.
    int moving;
    int resting;
  };
  const Case cases[] = {
      // The fade's 7.2 steps show a blend in the two that begin a frame, and its end in the next.
      {"frameRate: 20, ", 3, 9},
      // From a clip at the game's rate, every step of the fade; then the entered clip holds still.
      {"", 7, 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.swayRate);
    Start(fmt::format(R"(
      parameters: {{Go: false}}
      fade: 0.12
      states:
        Sway: {{length: 1, {}loop: true, tracks: {{Arm: {{x: {{0: 0, end: 30}}}}}}, to: {{Lean: Go}}}}
        Lean: {{length: 1, frameRate: 20, loop: true, tracks: {{Arm: {{x: 60}}}}}})",
                      test.swayRate));
    StepFrames(20);
    mAnimator->SetBool("Go", true);
    // This step takes the request, so the 12 counted below begin with the fade already under way.
    StepFrames();
    int moving = 0;
    int resting = 0;
    for (int step = 0; step < 12; ++step) {
      // Has to be read before the step it speaks of. One and a half steps lies midway between work
      // due in the next step and in the one after, so rounding cannot tip the answer.
      const bool rests = Agenda::Get().SecondsToWork() > 1.5 * Engine::kFixedStep;
      const float before = ArmX();
      StepFrames();
      const int64_t frame = Time::frameCount();
      if (ArmX() == before) {
        // Counts a still step only if the agenda had foretold it. As moving and resting add up to
        // 12 in both cases, no still step was asked for in vain.
        resting += rests;
        continue;
      }
      ASSERT_FALSE(rests) << "after " << step << " steps";
      ++moving;
      // Integer division gives the clip's own frame, which changes every third game frame at 20 a
      // second. The case with an empty rate is left out, since its fade shows in every step.
      if (*test.swayRate) ASSERT_NE(frame * 20 / 60, (frame - 1) * 20 / 60) << "after " << step << " steps";
    }
    EXPECT_EQ(ArmX(), 60);
    EXPECT_EQ(moving, test.moving);
    EXPECT_EQ(resting, test.resting);
    mAnimator->sceneObject().Destroy();
  }
}

// Calls out in every frame of its state.
class CountFrames : public StateBehaviour {
  // Does nothing, yet has to be called in every frame. That alone keeps the animator from resting,
  // as the 0 in its case below shows.
  void OnStateUpdate(Animator&, const AnimatorStateInfo&) override {}
};
REGISTER_STATE_BEHAVIOUR(CountFrames);

TEST_F(AnimatorTest, TheAgendaHearsOfEachStepThatShowsANewPoseSendsAnEventOrCallsABehaviourAndOfNoOther) {
  struct Case {
    const char* controller;
    // Of 240 steps, how many may pass unstepped.
    int restingSteps;
  };
  const Case cases[] = {
      {"states: {Only: {length: 1, frameRate: 12, loop: true, tracks: {Arm: {move.x: {0: 0, end: 120}}}}}", 191},
      {"states: {Only: {length: 1, loop: true, tracks: {Arm: {move.x: {0: 0, end: 120}}}}}", 0},
      // Still for the last three quarters of each loop.
      {"states: {Only: {length: 1, loop: true, tracks: {Arm: {x: {0: 0, 0.25: 10, end: 10}}}}}", 172},
      // Still between the keys that it jumps at, each shown in the step that passes it.
      {"states: {Only: {length: 1, loop: true, tracks: {Arm: {x: {0: 0, 0.2583 Step: 10, 0.5083 Step: 20, 0.7583 Step: "
       "0}}}}}",
       219},
      {"states: {Only: {length: 1, loop: true, tracks: {Arm: {x: 5}}, events: {0.5: Hear half}}}", 231},
      {"states: {Only: {length: 1, frameRate: 10, loop: true, tracks: {Arm: {x: 5}}}}", 239},
      {"states: {Only: {length: 0.5, tracks: {Arm: {move.x: {0: 0, end: 30}}}, events: {end: Hear end}}}", 210},
      {"states: {Only: {length: 1, loop: true, tracks: {Arm: {x: 5}}, behaviours: CountFrames}}", 0},
      {"parameters: {Request: 0, Playing: 0}\nbehaviours: TakeRequest\nstates: {Only: {length: 1, loop: true, tracks: "
       "{Arm: {x: 5}}}}",
       239},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.controller);
    Start(test.controller);
    // The first step enters the state and is not counted, which leaves 239 steps that could rest
    // at most.
    StepFrames();
    int resting = 0;
    for (int step = 1; step < 240;) {
      const double due = Agenda::Get().SecondsToWork();
      // The step that falls due is itself not quiet: work due in 5 steps leaves 4 before it. Work
      // due at once gives -1, and the loop below is skipped.
      const int quiet = std::isinf(due) ? 240 - step : static_cast<int>(std::lround(due / Engine::kFixedStep)) - 1;
      const float x = ArmX();
      const size_t heard = mListener->heard.size();
      // The quiet steps are run all the same, to prove that leaving them out would have lost
      // neither a pose nor an event.
      for (int i = 0; i < quiet && step < 240; ++i, ++step, ++resting) {
        StepFrames();
        ASSERT_EQ(ArmX(), x) << "after " << step << " steps";
        ASSERT_EQ(mListener->heard.size(), heard) << "after " << step << " steps";
      }
      StepFrames();
      ++step;
    }
    // For the first case, a clip at 12 frames a second begins 48 frames in these steps, and 239 -
    // 48 = 191.
    EXPECT_EQ(resting, test.restingSteps);
    mAnimator->sceneObject().Destroy();
    StepFrames();
  }
}

TEST_F(AnimatorTest, AnAnimatorAtRestIsDueAsSoonAsItIsAskedForSomething) {
  Start(R"(
    parameters: {Go: false}
    states:
      Still: {length: 1, loop: true, tracks: {Arm: {x: 5}}, to: {Slide: Go}}
      Slide: {length: 1, tracks: {Arm: {x: {0: 0, end: 60}}}})");
  const std::function<void()> asks[] = {
      [this] { mAnimator->SetBool("Go", true); },
      [this] { mAnimator->Play("Slide"); },
      [this] { mAnimator->CrossFade("Slide", 0.2f); },
      [this] { mAnimator->onStateUpdate.Add(mAnimator, [](AnimatorStateInfo) {}); },
      [this] {
        mAnimator->SetEnabled(false);
        mAnimator->SetEnabled(true);
      },
  };
  for (const auto& ask : asks) {
    // Every request starts from the same rest: a constant track in a loop, with nothing left for
    // the agenda.
    mAnimator->Play("Still");
    StepFrames(2);
    ASSERT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
    ask();
    // No step lies between the request and this check, so the request itself has to wake the
    // animator.
    EXPECT_EQ(Agenda::Get().SecondsToWork(), 0);
    // Undoes what the request left behind. A Go still set would lead out of Still, and a listener
    // for updates would keep the animator from resting in the next round.
    mAnimator->SetBool("Go", false);
    mAnimator->onStateUpdate.Clear();
  }
}

TEST_F(AnimatorTest, BadContentIsNamed) {
  const std::pair<const char*, const char*> cases[] = {{"{next: Nowhere}", "unknown state 'Nowhere'"},
                                                       {"{when: Count > 2}", "unknown parameter 'Count'"},
                                                       {"{behaviours: Dance}", "unknown state behaviour"},
                                                       {"{clip: Missing}", "unknown clip"},
                                                       {"{lenght: 1}", "lenght"},
                                                       {"{tracks: {.: {colour: 1}}}", "'colour' is not a property"},
                                                       {"{tracks: {.: {x: {end: 1}}}}", "needs a 'length'"},
                                                       {"{tracks: {.: {scale: {0: 1, 1: [1, 1, 1]}}}}", "same axes"},
                                                       {"{length: 1, events: {2: Hear}}", "after the clip's end"}};
  for (const auto& [state, message] : cases) {
    // Parsed outside the checked call, so that the error can only come from loading the
    // controller.
    const Value source = ParseYaml(fmt::format("states: {{Only: {}}}", state));
    EXPECT_THAT([&] { AnimatorController::Load(source, mAssets); },
                testing::ThrowsMessage<ValueError>(HasSubstr(message)));
  }

  // These faults depend on the objects that the controller is used with. Arm exists, Hat is
  // optional by its "?", and so only Leg is reported; the listener's Hear counts as a fault as
  // well, since no clip sends it.
  Start("states: {Only: {tracks: {'Arm, Leg, Hat?': {x: 1}}, events: {0: Shout}}}");
  EXPECT_THAT(FindAnimatorFaults(mAnimator->sceneObject()),
              ElementsAre("Controller.yaml:1: Root has no child 'Leg'", HasSubstr("no handler for the event 'Shout'"),
                          HasSubstr("waits for the event 'Hear'")));
}

}  // namespace
}  // namespace jorvel
