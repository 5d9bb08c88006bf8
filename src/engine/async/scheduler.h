// Holds the tasks that run on their own, and resumes those that wait for a phase of the frame.
#pragma once

#include <array>
#include <functional>
#include <limits>

#include "engine/async/subscription.h"
#include "engine/async/task_state.h"
#include "engine/scene/engine.h"

namespace jorvel {

// The condition of a wait for time, which the scheduler can ask how long it has to run. Small and plain, so that the
// wait's function holds it without an allocation (wait.cpp checks): a board at rest allocates nothing.
struct TimePassed {
  double end = 0;
  bool real = false;

  bool operator()() const;
  // In real seconds; for scaled time, at the present time scale.
  double SecondsLeft() const;
};

class Scheduler : public System {
 public:
  // What ends a wait lives here beside the caller's condition rather than around it, so that a wait holds nothing on
  // the heap that its condition does not: a wait made again and again, as at rest, allocates nothing.
  struct Waiter {
    Resumer resumer;
    int64_t firstFrame = 0;
    // Looked at once a frame; none means that the frames alone count.
    std::function<bool()> until;
    // `until` is a condition that time alone cannot make true (engine/async/timeless_wait.h): the scheduler asks it
    // after each frame instead, and it keeps no frame busy. The wait ends also at `lookAgainAt`, in real time.
    bool timeless = false;
    double lookAgainAt = std::numeric_limits<double>::infinity();
    // A wait for time that also ends in any frame in which this has ended. That is looked at only in frames that run
    // for other reasons, so it suits what makes a wait pointless (its listener gone), not what must be answered at
    // once.
    std::optional<Subscription> pointlessWithout;
  };

  void Add(Phase phase, Waiter waiter) { mWaiters[static_cast<int>(phase)].push_back(std::move(waiter)); }
  // Keeps a task alive until it has finished, or has been stopped and swept.
  void Keep(std::shared_ptr<TaskState> task) { mTasks.push_back(std::move(task)); }

  // In the order in which they began to wait.
  void ResumeWaiters(Phase phase);
  // Destroys the tasks that were stopped while they ran. Only between frames.
  void Sweep();
  void StopEverything();

  // Until the first wait for time ends; 0 while any task waits for a frame, or for a condition that holds or that time
  // may change.
  double SecondsToWork() const;
  // Where the waits for a condition were written, and how many wait for a frame.
  void ListWork(std::vector<std::string>& work) const;

  // "file:line" of every wait, to show what a run that is stuck waits for.
  std::vector<std::string> ListWaits() const;

 private:
  static bool TryResume(const Waiter& waiter);
  // Whether it may end, as far as its condition goes.
  static bool Ends(const Waiter& waiter);
  static bool IsIdle(const Waiter& waiter);

  std::array<std::vector<Waiter>, kPhaseCount> mWaiters;
  std::vector<Waiter> mDue;
  std::vector<std::shared_ptr<TaskState>> mTasks;
};

}  // namespace jorvel
