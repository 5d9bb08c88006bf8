/*
 * Tasks are joined, or let run on their own, through one finish callback each. A detached task is
 * kept by the scheduler, while its `Routine` only watches it.
 */
#include "engine/async/task.h"

#include "engine/async/scheduler.h"
#include "engine/async/wait.h"

namespace jorvel {
namespace {

// Waits until `needed` of the tasks have finished.
struct SomeFinished {
  const std::vector<Task<>>& tasks;
  size_t needed;

  bool Ready() const { return static_cast<size_t>(std::ranges::count_if(tasks, &Task<>::Ready)) >= needed; }
  void Suspend(const Resumer& resumer) const {
    for (const Task<>& task : tasks) {
      if (task.Ready()) continue;
      resumer.Adopt(task.state());
      task.state()->SetOnFinish([this, resumer] {
        // IsWaiting comes first: with one needed of three, a later finisher may call this when the
        // wait, and `this` with it, is gone.
        if (resumer.IsWaiting() && Ready()) resumer.Resume();
      });
    }
  }
  void Result() const {}
  void CancelAwaited() const {
    for (const Task<>& task : tasks) {
      if (task.state()) task.state()->Cancel();
    }
  }
};

}  // namespace

bool Routine::IsRunning() const {
  const auto state = mState.lock();
  return state && !state->IsFinished() && !state->IsStopped();
}

void Routine::Stop() const {
  if (const auto state = mState.lock()) state->Stop();
}

void Routine::Cancel() const {
  if (const auto state = mState.lock()) state->Cancel();
}

void Routine::Suspend(const Resumer& resumer) const {
  WaitUntil([routine = *this] { return !routine.IsRunning(); }).Suspend(resumer);
}

Routine Detach(Task<> task, const Object* owner) {
  // Released, or `task` would stop it on going out of scope.
  const std::shared_ptr<TaskState> state = task.Release();
  if (!state) return {};
  // By reference, since the state holds this callback and owning it would be a cycle.
  const auto report = [&finished = *state, owner = Ref<const Object>(owner)] {
    if (finished.error()) ReportException(finished.error(), owner.get());
  };
  if (state->IsFinished()) {
    report();
    return {};
  }
  state->SetOnFinish(report);
  Engine::Get<Scheduler>().Keep(state);
  return Routine(state);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  co_await SomeFinished{tasks, tasks.size()};
  // In list order, not in time: if tasks 2 and then 0 fail, the error of 0 is thrown.
  for (Task<>& task : tasks) task.Result();
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs a task");
  co_await SomeFinished{tasks, 1};
  // The lowest index wins when several are ready. The others stop as `tasks` is destroyed.
  const auto first = std::ranges::find_if(tasks, &Task<>::Ready);
  first->Result();
  co_return static_cast<int>(first - tasks.begin());
}

}  // namespace jorvel
