/*
 * Drives a CityObject through mode changes and checks when a change is refused, what it ends and
 * what a suspend stops. Part's City routine waits on a flag that the tests set, so a test decides
 * how long the part stays busy. Setting the flag is not enough: the routine goes on once frames
 * are stepped.
 */
#include "game/city/map/city_object.h"

#include "support/engine_test.h"

namespace jorvel {
namespace {

using Mode = CityObject::StateMode;
using testing::ElementsAre;
using testing::Pair;

// A part that overrides City with a routine that stays busy until released.
struct Part : CityObject {
  using CityObject::AddTweenForSuspend;
  using CityObject::IsStability;
  using CityObject::OnStateExit;
  using CityObject::SetCanChangeMode;
  using CityObject::SetupSuspendMode;
  using CityObject::StateDisposable;
  using CityObject::SuspendCancelToken;

  Task<> OnCity_Enter() override {
    ++cityEntries;
    co_await WaitUntil([this] { return released; });
    // Readiness is reported after the wait, so that an unforced change is refused until then.
    SetCanChangeMode(true);
    SetStability();
  }

  int cityEntries = 0;
  bool released = false;
};

class CityObjectTest : public EngineTest {
 protected:
  Ref<Part> mPart = Make<Part>();
};

TEST_F(CityObjectTest, ABusyPartRefusesAnUnforcedChangeUntilItsRoutineEnds) {
  mPart->ChangeMode(Mode::City, false);
  EXPECT_EQ(mPart->Mode(), Mode{});
  EXPECT_EQ(mPart->cityEntries, 0);

  mPart->ChangeMode(Mode::City, true);
  EXPECT_EQ(mPart->Mode(), Mode::City);
  EXPECT_EQ(mPart->cityEntries, 1);
  mPart->ChangeMode(Mode::StoryDemo, false);
  EXPECT_EQ(mPart->Mode(), Mode::City);

  mPart->released = true;
  StepFrames();
  EXPECT_TRUE(mPart->CanChangeMode());
  // The part is ready by now, so it is this flag alone that makes it refuse.
  mPart->IsDestroyDebugContents = true;
  mPart->ChangeMode(Mode::StoryDemo, false);
  EXPECT_EQ(mPart->Mode(), Mode::City);
  mPart->IsDestroyDebugContents = false;

  mPart->ChangeMode(Mode::StoryDemo, false);
  EXPECT_EQ(mPart->Mode(), Mode::StoryDemo);
  EXPECT_EQ(mPart->PrevMode(), Mode::City);
  // A mode that the part does not override makes it ready at once.
  EXPECT_TRUE(mPart->CanChangeMode());
  EXPECT_TRUE(mPart->IsStability());
}

TEST_F(CityObjectTest, AChangeToTheSameModeRunsItAgainAndEndsWhatLivedInTheMode) {
  std::vector<std::pair<Mode, Mode>> exits;
  mPart->OnStateExit().Subscribe([&](std::pair<Mode, Mode> change) { exits.push_back(change); });
  mPart->released = true;
  mPart->ChangeMode(Mode::City, true);
  const Subscription held = Subscription::Begin();
  // Added after the change to City, as a change ends whatever the mode held before it.
  mPart->StateDisposable() += held;
  StepFrames();
  EXPECT_TRUE(held.IsActive());

  mPart->ChangeMode(Mode::City, false);
  EXPECT_FALSE(held.IsActive());
  EXPECT_EQ(mPart->cityEntries, 2);
  // The first entry counts as an exit too, from the zero mode.
  EXPECT_THAT(exits, ElementsAre(Pair(Mode{}, Mode::City), Pair(Mode::City, Mode::City)));
}

TEST_F(CityObjectTest, ASuspendStopsOnlyTheTweensRegisteredSinceItsSetUp) {
  // The routine is never released here, so the readiness checked at the end comes from the
  // suspend.
  mPart->ChangeMode(Mode::City, true);
  const Tween forgotten = mPart->transform().TweenMove({0, 10, 0}, 5);
  // Registered before SetupSuspendMode, which starts the list of tweens afresh.
  mPart->AddTweenForSuspend(forgotten);
  mPart->SetupSuspendMode();
  const CancellationToken token = mPart->SuspendCancelToken;
  const Tween stopped = mPart->transform().TweenMove({10, 0, 0}, 5);
  mPart->AddTweenForSuspend(stopped);
  StepFrames();

  mPart->SuspendLandingMode();
  EXPECT_TRUE(token.IsCancelled());
  EXPECT_FALSE(stopped.isActive());
  // Stopped on its way, not run to its end.
  EXPECT_FALSE(stopped.isComplete());
  EXPECT_TRUE(forgotten.isActive());
  EXPECT_TRUE(mPart->CanChangeMode());
  EXPECT_TRUE(mPart->IsStability());
}

}  // namespace
}  // namespace jorvel
