// What is behind a `Task`: its coroutine, whether it runs or waits, and the tasks that it waits for.
// Only those who write a new kind of wait need `Resumer`; the rest is the engine's own.
#pragma once

#include <coroutine>
#include <source_location>

#include "engine/async/cancellation.h"

namespace jorvel {

class TaskState;

// Continues a task from one particular wait. It does nothing once that wait is over or the task has been stopped.
class Resumer {
 public:
  Resumer() = default;
  Resumer(std::weak_ptr<TaskState> task, uint32_t wait) : mTask(std::move(task)), mWait(wait) {}

  bool IsWaiting() const { return Waiter() != nullptr; }
  // The task runs inside this call. With an error, its wait throws that.
  void Resume(std::exception_ptr error = nullptr) const;
  // For the length of this wait, stopping or cancelling the task does the same to `child`.
  void Adopt(std::shared_ptr<TaskState> child) const;

 private:
  std::shared_ptr<TaskState> Waiter() const;

  std::weak_ptr<TaskState> mTask;
  uint32_t mWait = 0;
};

class TaskState : public std::enable_shared_from_this<TaskState> {
 public:
  bool IsFinished() const { return mStatus == Status::Finished; }
  bool IsStopped() const { return mStopped; }
  bool IsCancelled() const { return mCancelled; }
  const std::exception_ptr& error() const { return mError; }

  // Ends the task where it stands, with no more of its code run but the destructors of its locals.
  void Stop();
  // Makes the task's wait, and every later one, throw Cancelled.
  void Cancel();
  void CancelOn(const CancellationToken& token);
  // Called once the task has returned or thrown and its locals are gone.
  void SetOnFinish(std::function<void()> action) { mOnFinish = std::move(action); }
  // Adds "file:line" of each wait that the task is held up by.
  void ListWaits(std::vector<std::string>& waits) const;

  // The coroutine's side.
  void Begin(std::coroutine_handle<> frame) { mFrame = frame; }
  Resumer BeginWait(std::source_location where);
  void EndWait();
  void Fail(std::exception_ptr error) { mError = std::move(error); }
  void Finish();

 private:
  friend class Resumer;
  friend class Scheduler;

  enum class Status { Running, Waiting, Finished };

  void Resume();
  void MarkStopped();
  bool IsOnStack() const;
  void DestroyFrame();

  std::coroutine_handle<> mFrame;
  Status mStatus = Status::Running;
  bool mStopped = false;
  bool mCancelled = false;
  uint32_t mWait = 0;
  std::source_location mWaitLocation;
  std::exception_ptr mWaitError;
  std::exception_ptr mError;
  std::vector<std::shared_ptr<TaskState>> mChildren;
  std::function<void()> mOnFinish;
  Subscriptions mTokens;
};

}  // namespace jorvel
