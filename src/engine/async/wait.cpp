#include "engine/async/wait.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/async/scheduler.h"
#include "engine/async/timeless_wait.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Thirty steps of 1/60 s must count as half a second, however they round.
constexpr double kTimeSlack = 1e-5;

}  // namespace

void Wait::Suspend(const Resumer& resumer) const {
  Engine::Get<Scheduler>().Add(phase, {resumer, Time::frameCount() + frames, until});
}

// What a std::function keeps in place rather than on the heap.
static_assert(std::is_trivially_copyable_v<TimePassed> && sizeof(TimePassed) <= 2 * sizeof(void*));

bool TimePassed::operator()() const { return (real ? Time::realTime() : Time::time()) >= end; }

double TimePassed::SecondsLeft() const {
  if (real) return end - Time::realTime();
  const double left = end - Time::time();
  if (left <= 0) return 0;
  return Time::timeScale() > 0 ? left / Time::timeScale() : std::numeric_limits<double>::infinity();
}

Wait WaitSeconds(float seconds) { return {.until = TimePassed{.end = Time::time() + seconds - kTimeSlack}}; }

bool TimelessCondition::operator()() const { return holds() || Time::realTime() >= lookAgainAt; }

Wait WaitUntilTimeless(std::function<bool()> condition, Phase phase) {
  return {.phase = phase, .until = TimelessCondition{std::move(condition)}, .endsAtOnceIfTrue = true};
}

// A moment that has come already, or comes within the slack, is looked at in the next frame, not at once: the clock
// stands still within a frame, and a routine that waits again for the same moment would never let the frame end.
Wait WaitUntilTimeless(std::function<bool()> condition, double lookAgainInRealSeconds, Phase phase) {
  const double now = Time::realTime();
  const double lookAgainAt =
      std::max(now + lookAgainInRealSeconds - kTimeSlack, std::nextafter(now, std::numeric_limits<double>::infinity()));
  return {.phase = phase, .until = TimelessCondition{std::move(condition), lookAgainAt}, .endsAtOnceIfTrue = true};
}

Wait WaitRealSeconds(double seconds) {
  return {.until = TimePassed{.end = Time::realTime() + seconds - kTimeSlack, .real = true}};
}

}  // namespace jorvel
