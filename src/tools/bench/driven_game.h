// A new game that the driver plays on the virtual clock, as jorvel-drive plays it: seeded, with its window's graphics
// context open, and closed and opened again by `relaunch` with the clock running on.
#pragma once

#include <optional>
#include <ostream>

#include "app/application.h"
#include "tools/drive/driver.h"

namespace jorvel {

class DrivenGame {
 public:
  static constexpr double kFirstWallClock = 1.8e9;

  // The driver writes its answers to `answers`. The game opens at that wall clock, in Unix seconds.
  explicit DrivenGame(std::ostream& answers, double wallClock = kFirstWallClock);

  Driver& driver() { return *mDriver; }

 private:
  void Launch(double wallClock);

  std::optional<Application> mApplication;
  std::optional<Driver> mDriver;
};

}  // namespace jorvel
