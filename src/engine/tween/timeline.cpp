/*
 * Drives one timeline from elapsed time to callbacks. Advance adds up the time of a timeline that
 * plays by itself, while a sequence calls Seek directly; Seek works out the loop and the share of
 * it, and ShowLoop eases that share for the subclass's Show. Callbacks may kill, restart or
 * complete the timeline in the middle of a step, so each such call raises mRun, and the step
 * compares it afterwards and stops.
 */
#include "engine/tween/timeline.h"

#include <limits>
#include <utility>

namespace jorvel {
namespace {

// Steps of 1/60 s do not add up exactly; without this a tween could end a frame late.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

// mHasTarget remembers that a target was given, which tells one that has gone from one that never
// was.
Timeline::Timeline(Object* target, float duration, Ease ease)
    : ease(ease), mDuration(std::max(0.0f, duration)), mTarget(target), mHasTarget(target != nullptr) {}

double Timeline::totalDuration() const {
  return loops < 0 ? std::numeric_limits<double>::infinity() : delay + double{mDuration} * loops;
}

void Timeline::Advance(float seconds) {
  // A step of no time is skipped, except for a timeline of zero length, which can finish without
  // any time passing.
  if (!paused && !mComplete && (seconds > 0 || totalDuration() == 0)) Seek(mElapsed + seconds);
}

void Timeline::Seek(double elapsed) {
  mElapsed = elapsed;
  const bool atEnd = elapsed + kTimeTolerance >= totalDuration();
  if (atEnd && mComplete) return;
  // Once started, going back into the delay still passes, so that the start gets shown.
  if (elapsed < delay && !atEnd && !mStarted) return;
  mComplete = false;
  if (!std::exchange(mStarted, true) && !Notify(&Callbacks::start)) return;
  // Follows the start callback, so Begin sees what that callback changed. Rewind clears mStarted
  // but not mBegun, so a second run calls the callback again but not Begin.
  if (!std::exchange(mBegun, true)) Begin();

  const double played = mDuration > 0 ? std::max(elapsed - delay, 0.0) / mDuration : 0;
  // With a delay of 1, a duration of 2 and 3 loops, an elapsed 4 gives played 1.5: loop 1 at share
  // 0.5. The end belongs to the last loop at share 1, not to a loop after it.
  const int loop = atEnd ? loops - 1 : static_cast<int>(played);
  if (loop != mLoop && !PassLoops(loop)) return;
  const unsigned runBefore = mRun;
  ShowLoop(atEnd ? 1 : static_cast<float>(played - loop));
  if (IsInterrupted(runBefore)) return;
  mComplete = atEnd;
  if (!Notify(&Callbacks::update) || !atEnd) return;

  // PassLoops reports the loops before the last; the last one is reported here, ahead of
  // `complete`.
  if (!Notify(&Callbacks::loop) || !Notify(&Callbacks::complete)) return;
  // A nested timeline stays alive because its sequence may rewind it.
  if (!keepAlive && !nested) Kill();
}

// Each loop that a step passes is played to its end, so that none of its callbacks is missed.
bool Timeline::PassLoops(int loop) {
  const unsigned runBefore = mRun;
  while (mLoop < loop) {
    ShowLoop(1);
    if (IsInterrupted(runBefore)) return false;
    ++mLoop;
    if (loopType != LoopType::Yoyo) Reset();
    if (!Notify(&Callbacks::loop)) return false;
  }
  // Going backwards skips the while loop and lands here directly, without loop callbacks.
  mLoop = loop;
  return true;
}

void Timeline::ShowLoop(float share) {
  // Mirrored before easing, so the way back retraces the way there: share 0.25 of loop 1 shows
  // what 0.75 showed in loop 0.
  if (loopType == LoopType::Yoyo && mLoop % 2 == 1) share = 1 - share;
  const float progress =
      easeCurve.empty() ? EvaluateEase(ease, share) : easeCurve.Evaluate(share * easeCurve.duration());
  Show(progress, loopType == LoopType::Incremental ? mLoop : 0);
}

bool Timeline::Notify(Callback<> Callbacks::* which) {
  if (!callbacks) return true;
  const unsigned runBefore = mRun;
  const std::shared_ptr<const Callbacks> held = callbacks;
  Guarded(target(), (*held).*which);
  return !IsInterrupted(runBefore);
}

void Timeline::Rewind() {
  ++mRun;
  mElapsed = 0;
  mLoop = 0;
  mComplete = false;
  // A timeline that has not shown anything yet leaves its target untouched.
  if (std::exchange(mStarted, false) && mBegun) ShowStart();
}

void Timeline::Restart() {
  paused = false;
  Rewind();
}

void Timeline::Complete() {
  if (mComplete || std::isinf(totalDuration())) return;
  // Stops a step under way if this is called from one of its callbacks; the Seek below takes over.
  ++mRun;
  Seek(totalDuration());
}

void Timeline::Kill() {
  if (mDiscarded) return;
  // Held here because Discard drops the set. Discarding first means that a Kill from within the
  // kill callback returns at once.
  const std::shared_ptr<const Callbacks> held = callbacks;
  Discard();
  if (held) Guarded(target(), held->kill);
}

void Timeline::Discard() {
  if (std::exchange(mDiscarded, true)) return;
  ++mRun;
  callbacks.reset();
}

}  // namespace jorvel
