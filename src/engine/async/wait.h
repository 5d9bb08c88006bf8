// The waits for frames, time and conditions. Unless a phase is named, a task goes on just after the components'
// Update, and never in the frame in which it began to wait.
#pragma once

#include <functional>

#include "engine/async/task.h"
#include "engine/scene/engine.h"

namespace jorvel {

struct [[nodiscard]] Wait {
  Phase phase = Phase::Update;
  int frames = 1;
  // Looked at once a frame; none means that the frames alone count.
  std::function<bool()> until;
  bool endsAtOnceIfTrue = false;

  bool Ready() const { return endsAtOnceIfTrue && until(); }
  // Hands the condition on to the scheduler.
  void Suspend(const Resumer& resumer);
  void Result() const {}
};

inline Wait NextFrame(Phase phase = Phase::Update) { return {.phase = phase}; }
inline Wait WaitFrames(int frames) { return {.frames = std::max(frames, 1)}; }
// The next time that the phase runs, which may be in this frame.
inline Wait WaitForPhase(Phase phase) { return {.phase = phase, .frames = 0}; }
inline Wait EndOfFrame() { return WaitForPhase(Phase::EndOfFrame); }

// Scaled time, which stands still at time scale 0.
Wait WaitSeconds(float seconds);
Wait WaitRealSeconds(double seconds);

// No wait at all when the condition holds already.
inline Wait WaitUntil(std::function<bool()> condition, Phase phase = Phase::Update) {
  return {.phase = phase, .until = std::move(condition), .endsAtOnceIfTrue = true};
}

template <std::predicate Condition>
Wait WaitWhile(Condition condition, Phase phase = Phase::Update) {
  return WaitUntil([condition = std::move(condition)]() mutable { return !condition(); }, phase);
}

}  // namespace jorvel
