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

  int StepsDue(double now);
  double SecondsToNextStep(double now) const { return mNextStep - now; }

 private:
  double mNextStep = 0;
};

// Unix seconds, from the system's clock.
double SystemWallClock();

void RunMainLoop(Engine& engine, Window& window);

}  // namespace jorvel
