// Tweens change a value over time. One starts playing when it is made, and is set up by chaining:
//
//   co_await transform().TweenScale(1, 0.2f).Ease(Ease::OutBack).Delay(0.1f);
//
// Every tween has a target and is gone with it, without a callback. It goes on while the target is inactive.
// Any callback may kill, restart or complete any tween, and destroy any target.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/callback.h"
#include "engine/async/task.h"
#include "engine/base/math.h"
#include "engine/tween/ease.h"

namespace jorvel {

class Timeline;
template <class T>
class Curve;

enum class LoopType {
  Restart,
  Yoyo,         // Every second loop plays backwards.
  Incremental,  // Each loop starts where the one before ended. A sequence restarts instead.
};

enum class RotateMode {
  Shortest,  // Each angle goes the shorter way round.
  Full,      // From the present angle, taken in [0, 360), to the very number given: -720 is two turns.
};

// A handle, cheap to copy; dropping it does not stop the tween. Once the tween is gone, every call does nothing.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;
  explicit Tween(std::shared_ptr<Timeline> timeline) : mTimeline(std::move(timeline)) {}

  // The default is OutQuad; for sequences, jumps, punches and shakes it is Linear.
  Tween Ease(jorvel::Ease ease) const;
  // The curve is stretched over the tween's duration.
  Tween Ease(const Curve<float>& curve) const;
  // The start value is read when the delay is over.
  Tween Delay(float seconds) const;
  // `count` plays in all, or `kForever`.
  Tween Loops(int count, LoopType type = LoopType::Restart) const;
  // The value given is an offset from the start value.
  Tween Relative(bool relative = true) const;
  // Jumps to the value given at once, and plays from there back to the present value. Comes after `Relative`.
  Tween From() const;
  // Ignores the time scale.
  Tween Unscaled(bool unscaled = true) const;
  Tween Id(int id) const;

  // Each replaces the callback that was set before.
  Tween OnStart(Callback<> callback) const;
  Tween OnUpdate(Callback<> callback) const;
  Tween OnLoop(Callback<> callback) const;  // At the end of each loop.
  Tween OnComplete(Callback<> callback) const;
  Tween OnKill(Callback<> callback) const;  // Also follows completion.

  void Pause() const;
  void Play() const;
  // Plays again from the same start value, the delay included.
  void Restart() const;
  // Jumps to the end and calls `OnComplete`. An endless tween has no end, and plays on.
  void Complete() const;
  void Kill(bool complete = false) const;

  bool isActive() const;
  bool isPlaying() const;
  // It played to its end; this stays true once it is gone.
  bool isComplete() const;
  // With the delay and all loops.
  float duration() const;
  std::optional<int> id() const;

  // `co_await tween` goes on in the tween phase in which the tween is complete or gone; never inside `Kill`.
  bool Ready() const { return !isActive() || isComplete(); }
  void Suspend(const Resumer& resumer) const;
  void Result() const {}

 protected:
  friend class Sequence;

  std::shared_ptr<Timeline> mTimeline;
};

// Plays tweens and callbacks on one time line. A tween that is added belongs to the sequence from then on: it is not
// found by target or id, and only its sequence's pause and time scale count.
class Sequence : public Tween {
 public:
  // Without a target, the sequence lasts as long as the target of any of its tweens.
  explicit Sequence(Object* target);

  Sequence Append(const Tween& tween) const;
  // Starts together with what was appended last.
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float time, const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(Callback<> callback) const;
  Sequence InsertCallback(float time, Callback<> callback) const;
};

// The tweens that were found by one search:  Tweens::Of(transform()).Kill();
class Tweens {
 public:
  static Tweens Of(Ref<const Object> target);
  static Tweens WithId(int id);
  static Tweens All();

  void Pause() const;
  void Play() const;
  void Restart() const;
  void Complete() const;
  void Kill(bool complete = false) const;

  bool isAnyPlaying() const;
  size_t size() const { return mTweens.size(); }
  bool empty() const { return mTweens.empty(); }

 private:
  template <class Predicate>
  static Tweens Where(Predicate matches);

  std::vector<Tween> mTweens;
};

// Calls back after a time. It is a tween, so it can be killed or made `Unscaled`.
Tween DelayedCall(Object* target, float seconds, Callback<> callback);

}  // namespace jorvel
