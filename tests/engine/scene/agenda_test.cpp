#include "engine/scene/agenda.h"

#include "engine/async/observable.h"
#include "engine/async/timeless_wait.h"
#include "engine/async/workers.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/scene/updates.h"
#include "support/allocations.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

struct Spinner : Component {
  void Update() override { transform().SetLocalEulerAngles({0, 0, static_cast<float>(Time::frameCount())}); }
};

// Counts its updates, and rests after each until woken.
struct Napper : Component {
  void Update() override {
    ++updates;
    RestUpdates(*this);
  }
  int updates = 0;
};

// Writes its name into a shared log at each update, and rests or watches when told to.
struct Caller : Component {
  void Update() override {
    log->push_back(sceneObject().name());
    if (rests) RestUpdates(*this);
    if (watches) WatchUpdates(*this);
  }
  std::vector<std::string>* log = nullptr;
  bool rests = false;
  bool watches = false;
};

class AgendaTest : public PrefabTest {
 protected:
  ~AgendaTest() override { mEngine.reset(); }

  static double Due() { return Agenda::Get().SecondsToWork(); }

  Ref<Component> mOwner = Make<Component>("Owner");
};

TEST_F(AgendaTest, NothingIsDueOnceTheFirstFrameHasStartedWhatWasMade) {
  EXPECT_EQ(Due(), 0);
  StepFrames();
  EXPECT_EQ(Due(), Agenda::kNothing);
}

TEST_F(AgendaTest, WaitsForTimeAreDueAtTheirEndInRealSecondsAndAnyOtherWaitAtOnce) {
  StepFrames();
  mOwner->StartRoutine(WaitSeconds(2));
  EXPECT_NEAR(Due(), 2, 1e-3);
  // Scaled time at half speed takes twice as long, and at none for ever, while real time still counts.
  Time::SetTimeScale(0.5f);
  StepFrames();
  EXPECT_NEAR(Due(), 2 * (2 - 0.5 / 60), 1e-3);
  Time::SetTimeScale(0);
  StepFrames();
  EXPECT_EQ(Due(), Agenda::kNothing);
  mOwner->StartRoutine(WaitRealSeconds(3));
  StepSeconds(0.5);
  EXPECT_NEAR(Due(), 2.5, 0.02);
  Time::SetTimeScale(1);

  bool flag = false;
  mOwner->StartRoutine(WaitUntil([&] { return flag; }));
  EXPECT_EQ(Due(), 0);
  flag = true;
  StepSeconds(3);
  EXPECT_EQ(Due(), Agenda::kNothing);
}

TEST_F(AgendaTest, AWaitForATimelessConditionIsDueOnlyOnceItHolds) {
  StepFrames();
  int count = 0;
  bool resumed = false;
  mOwner->StartRoutine([&]() -> Task<> {
    co_await WaitUntilTimeless([&] { return count == 2; });
    resumed = true;
  });
  StepSeconds(1);
  EXPECT_EQ(Due(), Agenda::kNothing);
  EXPECT_TRUE(Agenda::Get().ListWork().empty());
  count = 1;
  EXPECT_EQ(Due(), Agenda::kNothing);
  // Made true after a frame, by work that keeps no frame of its own busy.
  count = 2;
  EXPECT_EQ(Due(), 0);
  EXPECT_FALSE(resumed);
  StepFrames();
  EXPECT_TRUE(resumed);
  EXPECT_EQ(Due(), Agenda::kNothing);
}

// Conditions are the game's to write, and may cost: they are asked only when nothing else has work.
TEST_F(AgendaTest, ATimelessConditionIsNotAskedWhileOtherWorkKeepsTheNextFrameBusy) {
  StepFrames();
  int asked = 0;
  mOwner->StartRoutine([&]() -> Task<> { co_await WaitUntilTimeless([&] { return ++asked < 0; }); });
  StepFrames();
  mOwner->transform().TweenLocalMoveX(10, 0.5f);
  asked = 0;
  EXPECT_EQ(Due(), 0);
  EXPECT_EQ(asked, 0);
  StepSeconds(0.6);
  asked = 0;
  EXPECT_EQ(Due(), Agenda::kNothing);
  EXPECT_EQ(asked, 1);
}

// Each comes again and again while the game rests, and allocates nothing once it runs.
TEST_F(AgendaTest, WaitsThatComeAgainAndAgainAllocateNothing) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "a sanitizer brings its own allocator";
  StepFrames();
  int ends = 0;
  bool never = false;
  const struct {
    const char* what;
    std::function<void(Component&)> start;
  } cases[] = {
      {"a wait for time",
       [&](Component& owner) {
         owner.StartRoutine([&]() -> Task<> {
           for (;;) {
             co_await WaitSeconds(0.1f);
             ++ends;
           }
         });
       }},
      {"a timeless wait that looks again",
       [&](Component& owner) {
         owner.StartRoutine([&]() -> Task<> {
           for (;;) {
             co_await WaitUntilTimeless([&never] { return never; }, 0.1);
             ++ends;
           }
         });
       }},
      {"an interval", [&](Component& owner) { Interval(0.1f).Subscribe(&owner, [&] { ++ends; }); }},
  };
  {
    // The count itself sees what is allocated (kept, so that the compiler cannot leave the allocation out).
    const AllocationCount count;
    void* volatile kept = ::operator new(8);
    ::operator delete(kept);
    EXPECT_EQ(count.made(), 1);
  }
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const Ref<Component> owner = Make<Component>(test.what);
    test.start(*owner);
    StepSeconds(0.5);
    ends = 0;
    const AllocationCount count;
    StepSeconds(1);
    EXPECT_GE(ends, 9);
    EXPECT_EQ(count.made(), 0);
    owner->sceneObject().Destroy();
    StepFrames();
  }
}

// A flag that an update raises for one frame, as the back key's press is: heard in that frame, after the updates, and
// in no other; while it is down, nothing is due.
TEST_F(AgendaTest, TheFramesInWhichATimelessConditionHoldsAreHeardThenAndKeepNoOtherBusy) {
  const Ref<Caller> raiser = Make<Caller>("Raiser");
  std::vector<std::string> log;
  raiser->log = &log;
  raiser->rests = true;
  bool raised = false;
  int64_t heardIn = -1;
  const Ref<Component> listener = Make<Component>("Listener");
  EveryFrameOfWhere(listener, [&] { return raised; }).Subscribe(listener, [&] {
    heardIn = Time::frameCount();
    log.push_back("heard");
  });
  StepSeconds(1);
  EXPECT_EQ(Due(), Agenda::kNothing);
  EXPECT_EQ(heardIn, -1);

  for (int round = 0; round < 2; ++round) {
    log.clear();
    // Up for one frame that runs for another reason, as GameMain's sample of the key is.
    raiser->log = &log;
    WakeUpdates(*raiser);
    raised = true;
    StepFrames();
    EXPECT_EQ(heardIn, Time::frameCount());
    EXPECT_THAT(log, testing::ElementsAre("Raiser", "heard"));
    raised = false;
    StepFrames();
    EXPECT_EQ(Due(), Agenda::kNothing);
    EXPECT_EQ(log.size(), 2);
  }

  // Not while its object is inactive, and never again once the listener is gone.
  listener->sceneObject().SetActive(false);
  raised = true;
  StepFrames(2);
  EXPECT_EQ(log.size(), 2);
  listener->sceneObject().SetActive(true);
  StepFrames();
  EXPECT_EQ(log.size(), 3);
  raised = false;
  listener->sceneObject().Destroy();
  StepFrames();
  raised = true;
  StepFrames(2);
  EXPECT_EQ(log.size(), 3);
  EXPECT_EQ(Due(), Agenda::kNothing);
}

// A routine that waits again and again for a moment that has come, or comes within the time's slack, as the header's
// hearts do when the resting loop wakes their frame a hair before a second turns, waits for the next frame each time
// rather than holding this one forever: the frame's clock does not move meanwhile.
TEST_F(AgendaTest, AWaitWhoseMomentHasComeEndsInTheNextFrameNotAtOnce) {
  StepFrames();
  std::vector<int64_t> frames;
  mOwner->StartRoutine([&]() -> Task<> {
    constexpr double kMoments[] = {0.0, 1e-7, -1.0};
    for (int i = 0; i < 100; ++i) {
      co_await WaitUntilTimeless([] { return false; }, kMoments[i % 3]);
      frames.push_back(Time::frameCount());
    }
  });
  const int64_t first = Time::frameCount();
  StepFrames(3);
  EXPECT_THAT(frames, testing::ElementsAre(first + 1, first + 2, first + 3));
}

TEST_F(AgendaTest, UpdatesTweensClipsFingersAndJobsHaveWorkEveryFrameUntilTheyEnd) {
  StepFrames();
  const struct {
    const char* what;
    std::function<void()> start;
    std::function<void()> end;
  } cases[] = {
      {"an update", [] { Make<Spinner>(); }, [] { SceneObject::Find("Object")->Destroy(); }},
      {"a tween", [this] { mOwner->transform().TweenLocalMoveX(10, 0.5f); }, [this] { StepSeconds(0.6); }},
      {"a clip", [this] { Build("Animator: {clip: {length: 1, loop: true, tracks: {.: {x: {0: 0, end: 10}}}}}"); },
       [] { SceneObject::Find("Root")->SetActive(false); }},
      {"a finger", [] { Input::Get().QueueTouchDown(1, {10, 10}); }, [] { Input::Get().QueueTouchUp(1, {10, 10}); }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    test.start();
    EXPECT_EQ(Due(), 0);
    StepFrames(3);
    EXPECT_EQ(Due(), 0);
    test.end();
    StepFrames(3);
    EXPECT_EQ(Due(), Agenda::kNothing);
  }

  // A job's result is taken by the next frame.
  [[maybe_unused]] const auto job = RunOnWorker([] {});
  EXPECT_EQ(Due(), 0);
  StepFrames();
  EXPECT_EQ(Due(), Agenda::kNothing);
}

TEST_F(AgendaTest, AComponentAtRestHasNoWorkUntilItIsWokenOrEnabledAgain) {
  const Ref<Napper> napper = Make<Napper>("Napper");
  StepFrames(3);
  EXPECT_EQ(napper->updates, 1);
  EXPECT_EQ(Due(), Agenda::kNothing);

  WakeUpdates(*napper);
  WakeUpdates(*napper);
  EXPECT_EQ(Due(), 0);
  StepFrames(3);
  EXPECT_EQ(napper->updates, 2);

  // Woken while off, it waits to be enabled; being enabled wakes it as well.
  napper->SetEnabled(false);
  WakeUpdates(*napper);
  EXPECT_EQ(Due(), Agenda::kNothing);
  StepFrames();
  napper->SetEnabled(true);
  StepFrames(3);
  EXPECT_EQ(napper->updates, 3);
  EXPECT_EQ(Due(), Agenda::kNothing);
}

TEST_F(AgendaTest, AComponentWokenFromRestKeepsItsPlaceInTheOrderOfUpdates) {
  std::vector<std::string> log;
  const Ref<Caller> first = Make<Caller>("First");
  const Ref<Caller> second = Make<Caller>("Second");
  first->log = second->log = &log;
  first->rests = true;
  StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"First", "Second", "Second", "Second"}));

  log.clear();
  WakeUpdates(*first);
  StepFrames();
  EXPECT_EQ(log, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(AgendaTest, AComponentThatWatchesUpdatesInEachFrameThatRunsButKeepsNoneBusy) {
  std::vector<std::string> log;
  const Ref<Caller> watcher = Make<Caller>("Watcher");
  watcher->log = &log;
  watcher->watches = true;
  StepFrames();
  EXPECT_EQ(Due(), Agenda::kNothing);

  mOwner->transform().TweenLocalMoveX(10, 0.05f);
  EXPECT_EQ(Due(), 0);
  log.clear();
  StepFrames(3);
  EXPECT_EQ(log.size(), 3);
  EXPECT_EQ(Due(), Agenda::kNothing);

  // Woken, its updates count again until it watches once more.
  watcher->watches = false;
  WakeUpdates(*watcher);
  StepFrames();
  EXPECT_EQ(Due(), 0);
  RestUpdates(*watcher);
  log.clear();
  StepFrames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(AgendaTest, InputActivityIsSentInEachFrameThatHasSomethingFromThePlayersHands) {
  StepFrames();
  int sent = 0;
  const Subscription subscription = Input::Get().activity().Add([&] { ++sent; });
  const struct {
    const char* what;
    std::function<void()> queue;
    int frames;
  } cases[] = {
      {"a tap, down and up", [] { Input::Get().QueueTap({10, 10}); }, 2},
      {"the back key, held and let go", [] { Input::Get().QueueBackKeyPress(); }, 2},
      {"a turn of the wheel", [] { Input::Get().QueueWheel({10, 10}, {0, 1}); }, 1},
      {"typing", [] { Input::Get().QueueText("a"); }, 1},
      {"nothing", [] {}, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    sent = 0;
    test.queue();
    StepFrames(4);
    EXPECT_EQ(sent, test.frames);
  }

  // What rests between the player's moves is woken in time for those frames' updates.
  const Ref<Napper> napper = Make<Napper>("Napper");
  WakeOnInput(*napper);
  StepFrames(2);
  EXPECT_EQ(napper->updates, 1);
  Input::Get().QueueTap({10, 10});
  StepFrames(4);
  EXPECT_EQ(napper->updates, 3);
}

TEST_F(AgendaTest, AnIntervalIsDueAtItsNextTickAndEndsWithItsSubscription) {
  StepFrames();
  int ticks = 0;
  Subscription subscription = Interval(2, Clock::Real).Subscribe([&] { ++ticks; });
  StepFrames();
  EXPECT_NEAR(Due(), 2 - 1.0 / 60, 1e-3);
  StepSeconds(2);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(Due(), 2 - 1.0 / 60, 0.02);

  // Nobody hears it any more: the next frame that runs ends the wait, long before its time.
  subscription.Dispose();
  StepFrames();
  EXPECT_EQ(Due(), Agenda::kNothing);
  EXPECT_EQ(ticks, 1);
}

TEST_F(AgendaTest, TheListOfWorkNamesWhatKeepsTheNextFrameBusy) {
  StepFrames();
  EXPECT_TRUE(Agenda::Get().ListWork().empty());
  Make<Spinner>();
  Make<Spinner>();
  bool flag = false;
  mOwner->StartRoutine(WaitUntil([&] { return flag; }));
  mOwner->StartRoutine(WaitSeconds(5));
  mOwner->transform().TweenLocalMoveX(10, 0.5f);
  StepFrames();

  const std::vector<std::string> work = Agenda::Get().ListWork();
  ASSERT_EQ(work.size(), 3) << testing::PrintToString(work);
  EXPECT_THAT(work[0], testing::MatchesRegex("waits \\(.*TheListOfWorkNamesWhatKeepsTheNextFrameBusy.*TestBody.*\\)"));
  EXPECT_EQ(work[1], "components (jorvel::(anonymous namespace)::Spinner x2)");
  EXPECT_EQ(work[2], "tweens (Owner)");
}

}  // namespace
}  // namespace jorvel
