#include "app/main_loop.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "engine/base/log.h"
#include "engine/render/window.h"
#include "engine/scene/agenda.h"
#include "engine/scene/time.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

constexpr float kMinimisedPollSeconds = 0.5f;
// Sooner than this, the next frame is stepped as usual.
constexpr double kShortestRestSeconds = 2 * Engine::kFixedStep;
constexpr int kMostStepsAfterRest = static_cast<int>(kLongestRestSeconds / Engine::kFixedStep) + 2;

// Unlike the steady clock, this one runs on while the system sleeps.
double SecondsSinceBoot() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WindowHost final : public LoopHost {
 public:
  explicit WindowHost(Window& window) : mWindow(window) {}

  double Now() override { return SecondsSinceBoot(); }
  void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
  void WaitForEvents(double seconds) override { mWindow.WaitForEvents(static_cast<float>(seconds)); }
  void PumpEvents() override { mWindow.PumpEvents(); }
  void Present() override {
    mWindow.Present();
    // Behind the first picture, not in front of it.
    if (!std::exchange(mShownFirst, true)) mWindow.WarmUp();
  }
  bool closeRequested() const override { return mWindow.closeRequested(); }
  bool isMinimised() const override { return mWindow.isMinimised(); }

 private:
  Window& mWindow;
  bool mShownFirst = false;
};

class MainLoop {
 public:
  MainLoop(Engine& engine, LoopHost& host) : mEngine(engine), mHost(host), mStart(host.Now() - Time::realTime()) {}

  void Run() {
    while (!mHost.closeRequested() && !mEngine.quitRequested()) {
      mHost.PumpEvents();
      mEngine.SetPaused(mHost.isMinimised(), Now());
      if (mEngine.paused()) {
        mHost.WaitForEvents(kMinimisedPollSeconds);
        continue;
      }
      const int steps = mPacer.StepsDue(Now());
      if (steps == 0) {
        mHost.Sleep(mPacer.SecondsToNextStep(Now()));
        continue;
      }
      Step(steps);
      mHost.Present();
      RestWhileNothingIsDue();
    }
  }

 private:
  double Now() const { return mHost.Now() - mStart; }

  void Step(int steps) {
    Time::SetWallClock(SystemWallClock() - (Now() - Time::realTime()));
    for (int i = 0; i < steps; ++i) mEngine.Step(Engine::kFixedStep, Now());
  }

  // The frames that pass meanwhile would change nothing, so they are stepped only on waking, all at once, before
  // whatever woke the loop is pumped in: the game's time is as if they had run, and the input lands in a frame of its
  // own moment. The next frame, stepped as usual, shows what they did.
  void RestWhileNothingIsDue() {
    const double due = Agenda::Get().SecondsToWork();
    if (due < kShortestRestSeconds) {
      LogWork();
      return;
    }
    mHost.WaitForEvents(std::min(due, kLongestRestSeconds));
    Step(mPacer.StepsDue(Now(), kMostStepsAfterRest));
  }

  void LogWork() {
    if (!mLogsWork || Now() < mNextWorkLog) return;
    mNextWorkLog = Now() + 1;
    Log::Info("Awake for: {}", fmt::join(Agenda::Get().ListWork(), "; "));
  }

  Engine& mEngine;
  LoopHost& mHost;
  const double mStart;
  const bool mLogsWork = Settings::Current().logWork;
  double mNextWorkLog = 0;
  StepPacer mPacer;
};

}  // namespace

int StepPacer::StepsDue(double now, int atMost) {
  // On a 60 Hz display, a frame that comes a hair early would otherwise get no step and the next one two.
  constexpr double kEarlyAllowance = Engine::kFixedStep / 4;
  int steps = 0;
  for (; mNextStep <= now + kEarlyAllowance && steps < atMost; ++steps) mNextStep += Engine::kFixedStep;
  if (mNextStep <= now) mNextStep = now + Engine::kFixedStep;
  return steps;
}

double SystemWallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void StepFirstFrame(Engine& engine) { engine.Step(Engine::kFixedStep, Engine::kFixedStep); }

void RunMainLoop(Engine& engine, LoopHost& host) { MainLoop(engine, host).Run(); }

void RunMainLoop(Engine& engine, Window& window) {
  WindowHost host(window);
  RunMainLoop(engine, host);
}

}  // namespace jorvel
