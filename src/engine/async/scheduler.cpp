#include "engine/async/scheduler.h"

#include <fmt/format.h>

#include <limits>
#include <map>

#include "engine/base/type_name.h"
#include "engine/scene/time.h"

namespace jorvel {

void Scheduler::ResumeWaiters(Phase phase) {
  std::vector<Waiter>& waiters = mWaiters[static_cast<int>(phase)];
  if (waiters.empty()) return;
  mDue.swap(waiters);
  std::erase_if(mDue, TryResume);
  waiters.insert(waiters.begin(), std::make_move_iterator(mDue.begin()), std::make_move_iterator(mDue.end()));
  mDue.clear();
}

// Returns whether the wait is over.
bool Scheduler::TryResume(const Waiter& waiter) {
  if (!waiter.resumer.IsWaiting()) return true;
  if (Time::frameCount() < waiter.firstFrame) return false;
  std::exception_ptr error;
  try {
    if (!Ends(waiter)) return false;
  } catch (...) {
    error = std::current_exception();
  }
  waiter.resumer.Resume(error);
  return true;
}

void Scheduler::Sweep() {
  // By index, because the destructors of a task's locals may start or stop others.
  for (size_t i = 0; i < mTasks.size(); ++i) {
    if (mTasks[i]->IsStopped() && !mTasks[i]->IsFinished()) mTasks[i]->DestroyFrame();
  }
  std::erase_if(mTasks, [](const auto& task) { return task->IsFinished(); });
}

void Scheduler::StopEverything() {
  while (!mTasks.empty()) {
    for (const auto& task : std::exchange(mTasks, {})) task->DestroyFrame();
  }
  for (auto& waiters : mWaiters) waiters.clear();
}

bool Scheduler::Ends(const Waiter& waiter) {
  if (!waiter.until || waiter.until()) return true;
  if (waiter.timeless && Time::realTime() >= waiter.lookAgainAt) return true;
  return waiter.pointlessWithout && !waiter.pointlessWithout->IsActive();
}

double Scheduler::SecondsToWork() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const std::vector<Waiter>& waiters : mWaiters) {
    for (const Waiter& waiter : waiters) {
      if (!waiter.resumer.IsWaiting()) return 0;
      if (const TimePassed* time = waiter.until.target<TimePassed>()) {
        soonest = std::min(soonest, time->SecondsLeft());
      } else if (!IsIdle(waiter)) {
        return 0;
      } else {
        soonest = std::min(soonest, waiter.lookAgainAt - Time::realTime());
      }
    }
  }
  return soonest;
}

// A wait for a timeless condition that does not hold has nothing to do until some work changes it, and that work's
// frame asks it again. One that throws is due, so that its task hears of it.
bool Scheduler::IsIdle(const Waiter& waiter) {
  if (!waiter.timeless) return false;
  try {
    return !Ends(waiter);
  } catch (...) {
    return false;
  }
}

void Scheduler::ListWork(std::vector<std::string>& work) const {
  std::map<std::string, int> conditions;
  int frames = 0;
  for (const std::vector<Waiter>& waiters : mWaiters) {
    for (const Waiter& waiter : waiters) {
      if (!waiter.resumer.IsWaiting() || waiter.until.target<TimePassed>() || IsIdle(waiter)) continue;
      // A condition's class is its lambda's, which the compiler names after the function that wrote it.
      if (waiter.until) {
        ++conditions[TypeName(waiter.until.target_type())];
      } else {
        ++frames;
      }
    }
  }
  for (const auto& [name, count] : conditions) work.push_back(count == 1 ? name : fmt::format("{} x{}", name, count));
  if (frames > 0) work.push_back(fmt::format("{} waiting for a frame", frames));
}

std::vector<std::string> Scheduler::ListWaits() const {
  std::vector<std::string> waits;
  for (const auto& task : mTasks) task->ListWaits(waits);
  return waits;
}

}  // namespace jorvel
