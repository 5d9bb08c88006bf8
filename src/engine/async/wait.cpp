#include "engine/async/wait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/async/scheduler.h"
#include "engine/async/timeless_wait.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Thirty steps of 1/60 s must count as half a second, however they round.
constexpr double kTimeSlack = 1e-5;

}  // namespace

void Wait::Suspend(const Resumer& resumer) {
  Engine::Get<Scheduler>().Add(
      phase, {.resumer = resumer, .firstFrame = Time::frameCount() + frames, .until = std::move(until)});
}

static_assert(kHeldInPlace<TimePassed>);

bool TimePassed::operator()() const { return (real ? Time::realTime() : Time::time()) >= end; }

double TimePassed::SecondsLeft() const {
  if (real) return end - Time::realTime();
  const double left = end - Time::time();
  if (left <= 0) return 0;
  return Time::timeScale() > 0 ? left / Time::timeScale() : std::numeric_limits<double>::infinity();
}

Wait WaitSeconds(float seconds) { return {.until = TimePassed{.end = Time::time() + seconds - kTimeSlack}}; }

bool TimelessWait::Ready() const { return condition() || Time::realTime() >= lookAgainAt; }

void TimelessWait::Suspend(const Resumer& resumer) {
  Engine::Get<Scheduler>().Add(phase, {.resumer = resumer,
                                       .firstFrame = Time::frameCount() + 1,
                                       .until = std::move(condition),
                                       .timeless = true,
                                       .lookAgainAt = lookAgainAt});
}

TimelessWait WaitUntilTimeless(std::function<bool()> condition, Phase phase) {
  return {.condition = std::move(condition), .phase = phase};
}

TimelessWait WaitUntilTimeless(std::function<bool()> condition, double lookAgainInRealSeconds, Phase phase) {
  // The frame's clock stands still while it runs, so a time that has come already would end every such wait at once:
  // a caller that waits again, as a wait for the clock's next second does when made a hair before it, would never let
  // the frame end. The time ends a wait from the next frame on.
  const double now = Time::realTime();
  return {.condition = std::move(condition),
          .lookAgainAt = std::max(now + lookAgainInRealSeconds - kTimeSlack,
                                  std::nextafter(now, std::numeric_limits<double>::infinity())),
          .phase = phase};
}

Wait WaitRealSeconds(double seconds) {
  return {.until = TimePassed{.end = Time::realTime() + seconds - kTimeSlack, .real = true}};
}

}  // namespace jorvel
