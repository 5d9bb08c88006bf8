#include "app/main_loop.h"

#include <deque>

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

// A window on a clock of its own: sleeping moves the clock on, to the next event when one comes first.
class ClockedHost final : public LoopHost {
 public:
  struct Event {
    double at;
    std::function<void()> happen;
  };
  // What a present showed: when, after how many frames, and what the test looks at.
  struct Shown {
    double at;
    int64_t frames;
    int value;
  };

  ClockedHost(double end, std::function<int()> look) : mEnd(end), mLook(std::move(look)) {}

  void Add(double at, std::function<void()> happen) { mEvents.push_back({at, std::move(happen)}); }

  double Now() override { return mNow; }
  void Sleep(double seconds) override { mNow += seconds; }
  void WaitForEvents(double seconds) override {
    longestRest = std::max(longestRest, seconds);
    restedFor += seconds;
    const double until = mNow + seconds;
    mNow = mEvents.empty() ? until : std::clamp(mEvents.front().at, mNow, until);
  }
  void PumpEvents() override {
    while (!mEvents.empty() && mEvents.front().at <= mNow) {
      mEvents.front().happen();
      mEvents.pop_front();
    }
  }
  void Present() override { shown.push_back({mNow, Time::frameCount(), mLook()}); }
  bool closeRequested() const override { return mNow >= mEnd; }
  bool isMinimised() const override { return false; }

  // The first present that showed the value, or none.
  std::optional<Shown> FirstShowing(int value) const {
    const auto found = std::ranges::find(shown, value, &Shown::value);
    return found == shown.end() ? std::nullopt : std::optional(*found);
  }

  std::vector<Shown> shown;
  double longestRest = 0;
  double restedFor = 0;

 private:
  double mNow = 0;
  double mEnd;
  std::function<int()> mLook;
  std::deque<Event> mEvents;
};

class MainLoopTest : public EngineTest {
 protected:
  ~MainLoopTest() override { mEngine.reset(); }

  Ref<Component> mOwner = Make<Component>("Owner");
  int mValue = 0;
};

constexpr double kStep = Engine::kFixedStep;

TEST_F(MainLoopTest, WhileNothingIsDueItRestsYetEveryFrameOfTheTimeIsStepped) {
  ClockedHost host(10, [] { return 0; });
  RunMainLoop(*mEngine, host);
  // The loop ends with its last rest, a little after 10 s.
  EXPECT_NEAR(static_cast<double>(Time::frameCount()), host.Now() / kStep, 2);
  EXPECT_NEAR(Time::time(), host.Now(), 2 * kStep);
  // A few frames to start the owner, then a present a second at most.
  EXPECT_LE(host.shown.size(), 14u);
  EXPECT_GT(host.restedFor, 9.5);
  EXPECT_EQ(host.longestRest, kLongestRestSeconds);
}

TEST_F(MainLoopTest, WhatIsDueAtATimeOrComesFromTheWindowIsShownAtOnce) {
  struct Case {
    const char* what;
    // When the value becomes 1.
    double at;
    std::function<void(ClockedHost&)> arrange;
  };
  const Case cases[] = {
      {"a wait of the game's time", 2.5,
       [this](ClockedHost&) {
         mOwner->StartRoutine([this]() -> Task<> {
           co_await WaitSeconds(2.5f);
           mValue = 1;
         });
       }},
      {"a wait of real time", 3.7,
       [this](ClockedHost&) {
         mOwner->StartRoutine([this]() -> Task<> {
           co_await WaitRealSeconds(3.7);
           mValue = 1;
         });
       }},
      {"a tap", 3.3, [](ClockedHost& host) { host.Add(3.3, [] { Input::Get().QueueTap({10, 10}); }); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    mValue = 0;
    const int64_t startFrames = Time::frameCount();
    ClockedHost host(6, [this] { return mValue || Input::Get().touchCount() > 0 ? 1 : 0; });
    test.arrange(host);
    RunMainLoop(*mEngine, host);
    const std::optional<ClockedHost::Shown> shown = host.FirstShowing(1);
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->at, test.at);
    EXPECT_LE(shown->at, test.at + 2 * kStep);
    // Stepped up to its moment, not after it: a loop that starts late steps a few frames at once.
    EXPECT_NEAR(static_cast<double>(shown->frames - startFrames), shown->at / kStep, 6);
    // It slept before and after.
    EXPECT_LE(host.shown.size(), 20u);
  }
}

TEST_F(MainLoopTest, AClockThatTicksEverySecondIsShownAtEachTick) {
  ClockedHost host(5.5, [this] { return mValue; });
  mOwner->StartRoutine([this]() -> Task<> {
    while (true) {
      co_await WaitRealSeconds(1);
      ++mValue;
    }
  });
  RunMainLoop(*mEngine, host);
  for (int tick = 1; tick <= 5; ++tick) {
    const std::optional<ClockedHost::Shown> shown = host.FirstShowing(tick);
    ASSERT_TRUE(shown) << tick;
    EXPECT_NEAR(shown->at, tick, 2 * kStep) << tick;
  }
}

TEST_F(MainLoopTest, WhileSomethingMovesEveryFrameIsShown) {
  ClockedHost host(2, [] { return 0; });
  mOwner->transform().TweenLocalMoveX(100, 1);
  RunMainLoop(*mEngine, host);
  const auto moving = std::ranges::count_if(host.shown, [](const ClockedHost::Shown& shown) { return shown.at < 1; });
  EXPECT_NEAR(static_cast<double>(moving), 60, 2);
  EXPECT_LE(host.shown.size() - static_cast<size_t>(moving), 3u);
}

}  // namespace
}  // namespace jorvel
