// What stands behind a `Tween` handle: the clock, the loops and the callbacks. A subclass shows the time within a loop.
#pragma once

#include <optional>

#include "engine/scene/ref.h"
#include "engine/tween/curve.h"
#include "engine/tween/tween.h"

namespace jorvel {

class Timeline {
 public:
  struct Callbacks {
    Callback<> start;
    Callback<> update;
    Callback<> loop;
    Callback<> complete;
    Callback<> kill;
  };

  Timeline(Object* target, float duration, Ease ease);
  virtual ~Timeline() = default;

  // For a timeline that plays by itself.
  void Advance(float seconds);
  void Restart();
  void Complete();
  void Kill();

  // For the sequence that holds it. `elapsed` includes the delay.
  void Seek(double elapsed);
  // Shows the start again, without a callback.
  void Rewind();

  // Ends it without a callback.
  virtual void Discard();
  virtual void SetRelative(bool) {}
  virtual void SwapEnds() {}
  virtual bool hasLostTarget() const { return mHasTarget && !mTarget; }

  bool hasTarget() const { return mHasTarget; }
  const Object* target() const { return mTarget.get(); }
  bool isDiscarded() const { return mDiscarded; }
  bool isActive() const { return !mDiscarded && !hasLostTarget(); }
  bool isComplete() const { return mComplete; }
  // With the delay and all loops; infinite for an endless one.
  double totalDuration() const;

  Ease ease;
  AnimationCurve easeCurve;  // Counts instead of `ease` when it has keys.
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool paused = false;
  bool keepAlive = false;
  bool nested = false;
  std::optional<int> id;
  // Shared, so that a callback survives being replaced or discarded while it runs. None until one is set.
  std::shared_ptr<const Callbacks> callbacks;
  std::vector<Resumer> waiters;

 protected:
  // Once, before the first `Show`.
  virtual void Begin() {}
  // `progress` is eased, and may leave 0 to 1. `repeats` counts the incremental loops that have passed.
  virtual void Show(float /*progress*/, int /*repeats*/) {}
  // Before a loop that restarts.
  virtual void Reset() {}
  virtual void ShowStart() { Show(0, 0); }

  // Changes whenever a callback takes over, by a kill, restart or completion; the step under way must then stop.
  unsigned run() const { return mRun; }
  bool IsInterrupted(unsigned runBefore) const { return mRun != runBefore || hasLostTarget(); }

  float mDuration;

 private:
  bool PassLoops(int loop);
  void ShowLoop(float share);
  // False when the step under way must stop.
  bool Notify(Callback<> Callbacks::* which);

  Ref<Object> mTarget;
  bool mHasTarget;
  bool mBegun = false;
  bool mStarted = false;
  bool mComplete = false;
  bool mDiscarded = false;
  unsigned mRun = 0;
  int mLoop = 0;
  double mElapsed = 0;
};

// Hands the timeline to the engine, which plays it from the next tween phase on.
Tween StartTimeline(std::shared_ptr<Timeline> timeline);

}  // namespace jorvel
