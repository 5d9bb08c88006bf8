// The small state machine of anything that is stepped. A change may be asked for at any time, and takes effect at the
// owner's next `Update`, which comes last in its frame step; `IsChanged` then holds for exactly one frame.
//
//   switch (mStatus.GetStatus()) {
//     case State::Load: if (loaded) mStatus.Change(State::Main); break;
//     case State::Main: if (mStatus.IsChanged()) Greet(); break;
//   }
//   mStatus.Update();
#pragma once

#include <cmath>
#include <optional>
#include <utility>

#include "engine/scene/time.h"

namespace jorvel {

template <class State>
class StatusManager {
 public:
  explicit StatusManager(State first) : nowStatus(first), nextStatus(first), prevStatus(first) {}

  // The last request wins. Asking for the current state changes nothing.
  void Change(State next, bool updateNow = false) {
    nextStatus = next;
    if (updateNow) Update();
  }

  void Update() {
    bChange = std::exchange(resetChanged, false) || nowStatus != nextStatus;
    if (!bChange) return;
    prevStatus = std::exchange(nowStatus, nextStatus);
    mEnteredAt = Time::realTime();
  }

  // Jumps to a state at once, and stops the stay time until the next change.
  // With `reportChange`, `IsChanged` holds from now and through the next `Update`.
  void Reset(State state, bool reportChange = false) {
    prevStatus = nowStatus;
    nowStatus = nextStatus = state;
    resetChanged = bChange = reportChange;
    mEnteredAt.reset();
  }

  bool IsChanged() const { return bChange; }
  State GetStatus() const { return nowStatus; }
  State GetPreStatus() const { return prevStatus; }
  State GetNextStatus() const { return nextStatus; }

  // Also keeps the next `Update` from reporting a `Reset` a second time.
  State GetStatusAndMarkUsed() {
    resetChanged = false;
    return nowStatus;
  }

  // In whole MILLISECONDS of real time.
  float GetStayTime() const {
    return mEnteredAt ? static_cast<float>(std::floor((Time::realTime() - *mEnteredAt) * 1000)) : 0;
  }

 private:
  State nowStatus;
  State nextStatus;
  State prevStatus;
  bool bChange = false;
  bool resetChanged = false;
  std::optional<double> mEnteredAt = Time::realTime();
};

}  // namespace jorvel
