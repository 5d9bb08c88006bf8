#include "engine/async/wait.h"

#include "engine/async/scheduler.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Thirty steps of 1/60 s must count as half a second, however they round.
constexpr double kTimeSlack = 1e-5;

}  // namespace

void Wait::Suspend(const Resumer& resumer) const {
  Engine::Get<Scheduler>().Add(phase, {resumer, Time::frameCount() + frames, until});
}

Wait WaitSeconds(float seconds) {
  return {.until = [end = Time::time() + seconds - kTimeSlack] { return Time::time() >= end; }};
}

Wait WaitRealSeconds(double seconds) {
  return {.until = [end = Time::realTime() + seconds - kTimeSlack] { return Time::realTime() >= end; }};
}

}  // namespace jorvel
