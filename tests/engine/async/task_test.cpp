#include <future>
#include <thread>

#include "engine/async/observable.h"
#include "engine/async/workers.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

class TaskTest : public EngineTest {
 protected:
  ~TaskTest() override { mEngine.reset(); }

  Task<int> Answer(std::string name, float seconds) {
    mTrace.push_back(name + " began");
    try {
      co_await WaitSeconds(seconds);
    } catch (const Cancelled&) {
      mTrace.push_back(name + " cancelled");
      throw;
    }
    co_return 42;
  }

  Ref<Component> mOwner = Make<Component>("Owner");
  std::vector<std::string> mTrace;
};

TEST_F(TaskTest, RunsAtOnceAndResumesOnTheRightFrame) {
  Task<int> task = Answer("a", 0.5f);
  EXPECT_THAT(mTrace, ElementsAre("a began"));
  StepFrames(29);
  EXPECT_FALSE(task.Ready());
  StepFrames();
  ASSERT_TRUE(task.Ready());
  EXPECT_EQ(task.Result(), 42);
  EXPECT_TRUE(AsTask(WaitUntil([] { return true; })).Ready());
}

// A wait's condition goes on to the scheduler as it was made: one too large to be held in place is allocated once, as
// the wait is made, and not again as the task begins to wait.
TEST_F(TaskTest, AWaitHandsItsConditionOnRatherThanCopyingIt) {
  if (!AllocationCount::kCounted) GTEST_SKIP() << "a sanitizer brings its own allocator";
  bool first = false;
  bool second = false;
  bool third = false;
  int ends = 0;
  mOwner->StartRoutine([&]() -> Task<> {
    for (;;) {
      co_await WaitUntil([&first, &second, &third] { return first || second || third; });
      ++ends;
      first = false;
      co_await NextFrame();
    }
  });
  StepFrames(2);
  const AllocationCount count;
  for (int round = 0; round < 5; ++round) {
    first = true;
    StepFrames(2);
  }
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(count.made(), 5);
}

TEST_F(TaskTest, TimeScaleZeroStopsOnlyScaledTime) {
  Time::SetTimeScale(0);
  EXPECT_EQ(Finish(WhenAny(WaitSeconds(0.1f), WaitRealSeconds(1))), 1);
}

TEST_F(TaskTest, DeactivationStopsRoutinesButNotTasks) {
  const auto work = [this]() -> Task<> { mTrace.push_back(std::to_string(co_await Answer("a", 1))); };
  const Routine routine = mOwner->StartRoutine(work);
  mOwner->StartTask(work);
  mOwner->sceneObject().SetActive(false);
  EXPECT_FALSE(routine.IsRunning());
  StepSeconds(2);
  EXPECT_THAT(mTrace, ElementsAre("a began", "a began", "42"));
}

TEST_F(TaskTest, CancellingUnwindsFromTheInsideOut) {
  const CancellationSource source;
  mOwner->StartTask(source.token(), [this]() -> Task<> {
    try {
      co_await WhenAll(Answer("a", 1), Answer("b", 2));
    } catch (const Cancelled&) {
      mTrace.push_back("outer cancelled");
    }
    co_await Answer("c", 0);
    mTrace.push_back("went on");
  });
  source.Cancel();
  EXPECT_THAT(mTrace, ElementsAre("a began", "b began", "a cancelled", "b cancelled", "outer cancelled", "c began",
                                  "c cancelled"));
}

TEST_F(TaskTest, AnInnerCancellationCanBeRecoveredFrom) {
  const CancellationSource source;
  Task<int> task = AsTask([&]() -> Task<int> {
    try {
      co_await WithCancellation(source.token(), Answer("a", 9));
    } catch (const Cancelled&) {
    }
    co_return co_await Answer("b", 1);
  });
  source.Cancel();
  EXPECT_EQ(Finish(std::move(task)), 42);
}

TEST_F(TaskTest, DestructionCancelsTasksWhileRefsAreStillAlive) {
  const Ref<SceneObject> other = SceneObject::Create("Other");
  mOwner->StartTask([&]() -> Task<> {
    try {
      co_await WaitSeconds(9);
    } catch (const Cancelled&) {
      mTrace.push_back(other->name());
    }
  });
  other->Destroy();
  mOwner->sceneObject().Destroy();
  StepFrames();
  EXPECT_THAT(mTrace, ElementsAre("Other"));
  EXPECT_FALSE(other);
}

TEST_F(TaskTest, ARoutineMayStopItselfOrDestroyItsOwner) {
  Routine routine;
  const auto inner = [&](std::string word) -> Task<> {
    co_await NextFrame();
    routine.Stop();
    mOwner->sceneObject().Destroy();
    mTrace.push_back(word);
    co_await WaitUntil([] { return true; });
    mTrace.push_back("after the stop");
  };
  routine = mOwner->StartRoutine([&, word = std::string(40, 'x')]() -> Task<> {
    co_await inner(word);
    mTrace.push_back("outer went on");
  });
  StepFrames(3);
  EXPECT_THAT(mTrace, ElementsAre(std::string(40, 'x')));
  EXPECT_FALSE(mOwner);
}

TEST_F(TaskTest, AnErrorIsLoggedWithTheOwnersPathAndTheFrameGoesOn) {
  ExpectLoggedError("Owner: Use of an empty reference to jorvel::Transform");
  mOwner->StartRoutine(WaitUntil([] { return Time::frameCount() > 0 && Ref<Transform>()->isRect(); }));
  EXPECT_EQ(Finish(Answer("a", 0.1f)), 42);
}

TEST_F(TaskTest, WorkerJobsCompleteOnTheNextFrameInOrder) {
  for (const std::string name : {"a", "b", "c"}) {
    Detach([this, name]() -> Task<> { mTrace.push_back(co_await RunOnWorker([name] { return name; })); });
  }
  EXPECT_TRUE(mTrace.empty());
  StepFrames();
  EXPECT_THAT(mTrace, ElementsAre("a", "b", "c"));
  EXPECT_THROW(Finish(RunOnWorker([] { throw std::range_error("no"); })), std::range_error);
}

// What is let go on a worker is let go there when it comes from the thread whose frames finish the jobs, and where it
// is let go from elsewhere, a worker holding the last of a texture say, it goes at once: no other thread may queue a
// job.
TEST_F(TaskTest, WhatIsLetGoOnAWorkerGoesThereOnlyFromTheThreadThatFinishesTheJobs) {
  struct Held {
    std::shared_ptr<std::thread::id> goneOn = std::make_shared<std::thread::id>();
    Held() = default;
    Held(Held&& other) noexcept = default;
    Held& operator=(Held&&) = delete;
    ~Held() {
      if (goneOn && goneOn.use_count() == 2) *goneOn = std::this_thread::get_id();
    }
  };
  // Before the workers' first job they are not there, and nothing is let go on them.
  Held beforeTheWorkers;
  const std::shared_ptr<std::thread::id> before = beforeTheWorkers.goneOn;
  LetGoOnWorker(std::move(beforeTheWorkers));
  EXPECT_EQ(*before, std::this_thread::get_id());
  Finish(RunOnWorker([] {}));

  Held fromHere;
  const std::shared_ptr<std::thread::id> here = fromHere.goneOn;
  LetGoOnWorker(std::move(fromHere));
  StepFrames();
  EXPECT_NE(*here, std::thread::id());
  EXPECT_NE(*here, std::this_thread::get_id());

  std::shared_ptr<std::thread::id> there;
  std::thread::id other;
  std::thread([&] {
    Held fromElsewhere;
    there = fromElsewhere.goneOn;
    other = std::this_thread::get_id();
    LetGoOnWorker(std::move(fromElsewhere));
  }).join();
  EXPECT_EQ(*there, other);
}

// On the real clock a frame takes a job's answer as soon as it is there. What the job owns may by then be the last hold
// on it, a texture's say; it must go on the main loop, where its holders live, and not on the worker as that lets the
// finished job go. Many short jobs, each answered at once, give the worker every chance to be last.
class LiveWorkerTest : public EngineTest {
 protected:
  LiveWorkerTest() : EngineTest({.deterministic = false}) {}
};

TEST_F(LiveWorkerTest, WhatAJobOwnsIsLetGoOnTheMainLoop) {
  struct Owned {
    std::atomic<int>& offTheLoop;
    std::thread::id loop = std::this_thread::get_id();
    ~Owned() { offTheLoop += std::this_thread::get_id() == loop ? 0 : 1; }
  };
  std::atomic<int> offTheLoop = 0;
  for (int i = 0; i < 2000; ++i) {
    const Completion<int> answer = RunOnWorker([owned = std::make_shared<Owned>(offTheLoop), i] { return i; });
    while (!answer.Ready()) StepFrames();
  }
  EXPECT_EQ(offTheLoop.load(), 0);
}

TEST_F(TaskTest, AnEventMayBeChangedOrDestroyedByItsHandlers) {
  auto event = std::make_unique<Event<int>>();
  Subscription second;
  event->Add([&](int) {
    second.Dispose();
    event->Add([&](int) { mTrace.push_back("late"); });
    event.reset();
  });
  second = event->Add([&](int) { mTrace.push_back("second"); });
  event->Add(mOwner, [&](int value) { mTrace.push_back(std::to_string(value)); });
  event->Emit(7);
  EXPECT_THAT(mTrace, ElementsAre("7"));
}

TEST_F(TaskTest, ASubscriptionEndsWithItsOwnerEvenFromInside) {
  const Subject<int> numbers;
  std::vector<int> heard;
  numbers.Subscribe(mOwner, [&](int value) {
    heard.push_back(value);
    mOwner->sceneObject().Destroy();
  });
  numbers.OnNext(1);
  StepFrames();
  numbers.OnNext(2);
  EXPECT_THAT(heard, ElementsAre(1));
  EXPECT_FALSE(numbers.HasObservers());
}

TEST_F(TaskTest, OperatorsKeepTheirStatePerSubscription) {
  const Subject<int> numbers;
  const auto stream =
      numbers.DistinctUntilChanged().Skip(1).Take(2).Select([](int value) { return std::to_string(value); });
  for (int round = 0; round < 2; ++round) {
    stream.Subscribe(
        mOwner, [&](const std::string& text) { mTrace.push_back(text); }, [&] { mTrace.push_back("done"); });
    for (const int value : {1, 1, 2, 2, 3, 4}) numbers.OnNext(value);
  }
  EXPECT_THAT(mTrace, ElementsAre("2", "3", "done", "2", "3", "done"));
  EXPECT_FALSE(numbers.HasObservers());
}

TEST_F(TaskTest, TimedStreamsFollowTheFrames) {
  int value = 0;
  std::vector<int> changes;
  EveryValueChanged([&] { return value; }).Subscribe(mOwner, [&](int now) { changes.push_back(now); });
  Interval(1).TakeUntil(Timer(2.5f)).Subscribe(mOwner, [&] { ++value; });
  StepSeconds(5);
  EXPECT_THAT(changes, ElementsAre(0, 1, 2));
  EXPECT_EQ(Finish(Interval(1).Skip(1).Next()), 1);
}

}  // namespace
}  // namespace jorvel
