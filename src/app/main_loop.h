// Runs the engine against the real clocks in a window, until the window is closed or the game asks to quit.
#pragma once

namespace jorvel {

class Engine;
class Window;

// Turns the time that has passed into whole steps of 1/60 s, whatever the display's rate.
class StepPacer {
 public:
  // After a stall the game slows down rather than rushing through more than this.
  static constexpr int kMaxStepsAtOnce = 5;

  int StepsDue(double now, int atMost = kMaxStepsAtOnce);
  double SecondsToNextStep(double now) const { return mNextStep - now; }

 private:
  double mNextStep = 0;
};

// What the loop needs of the window and the clock. The game's is the window; a test gives it one on a clock of its own.
class LoopHost {
 public:
  virtual ~LoopHost() = default;

  // Seconds from a clock that runs on through pauses and system sleep.
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;
  // Sleeps until there is something to pump, or for that long.
  virtual void WaitForEvents(double seconds) = 0;
  virtual void PumpEvents() = 0;
  virtual void Present() = 0;
  virtual bool closeRequested() const = 0;
  virtual bool isMinimised() const = 0;
};

// The longest that the loop sleeps while nothing is due, so that anything that fails to say when it is due shows late
// by no more than this.
inline constexpr double kLongestRestSeconds = 1;

// Unix seconds, from the system's clock.
double SystemWallClock();

// The game's first step, taken before the loop: the window that will show it may still be in the making.
void StepFirstFrame(Engine& engine);

// Steps the engine at 60 a second and shows each new picture. While no frame would have work, it sleeps until input
// comes or something is due, and then steps the frames that have passed, before it takes the input in.
void RunMainLoop(Engine& engine, LoopHost& host);
void RunMainLoop(Engine& engine, Window& window);

}  // namespace jorvel
