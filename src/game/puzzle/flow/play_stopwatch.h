// Measures a play in real seconds, without those that the app spends in the background.
#pragma once

#include <optional>

#include "engine/scene/time.h"

namespace jorvel {

class PlayStopwatch {
 public:
  void Restart() {
    mBanked = 0;
    mStartedAt = Time::realTime();
  }
  void Start() { mStartedAt = mStartedAt.value_or(Time::realTime()); }
  void Stop() {
    mBanked = Seconds();
    mStartedAt.reset();
  }
  double Seconds() const { return mBanked + (mStartedAt ? Time::realTime() - *mStartedAt : 0); }

 private:
  double mBanked = 0;
  std::optional<double> mStartedAt;
};

}  // namespace jorvel
