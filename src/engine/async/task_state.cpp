/*
 * Moves a coroutine between running, waiting and finished. BeginWait hands out a Resumer bound to
 * one numbered wait, and Resume runs the coroutine on until it waits again or ends. Stop and
 * Cancel pass down through mChildren, the tasks adopted for the current wait.
 */
#include "engine/async/task_state.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/async/scheduler.h"

namespace jorvel {

std::shared_ptr<TaskState> Resumer::Waiter() const {
  std::shared_ptr<TaskState> task = mTask.lock();
  // A Resumer from wait 3 finds mWait at 4 once the task waits again, so a late or repeated call
  // cannot end the wrong wait.
  const bool waiting = task && task->mStatus == TaskState::Status::Waiting && task->mWait == mWait && !task->mStopped;
  return waiting ? task : nullptr;
}

void Resumer::Resume(std::exception_ptr error) const {
  if (const std::shared_ptr<TaskState> task = Waiter()) {
    task->mWaitError = std::move(error);
    task->Resume();
  }
}

void Resumer::Adopt(std::shared_ptr<TaskState> child) const {
  if (const std::shared_ptr<TaskState> task = Waiter()) task->mChildren.push_back(std::move(child));
}

Resumer TaskState::BeginWait(std::source_location where) {
  mStatus = Status::Waiting;
  mWaitLocation = where;
  return {weak_from_this(), ++mWait};
}

void TaskState::EndWait() {
  mStatus = Status::Running;
  // Cleared before either throw, so that no child carries over into the next wait.
  mChildren.clear();
  if (mCancelled) throw Cancelled();
  if (mWaitError) std::rethrow_exception(std::exchange(mWaitError, nullptr));
}

void TaskState::Finish() {
  mStatus = Status::Finished;
  mFrame = nullptr;
  mTokens.Dispose();
}

// The caller holds a reference, because the coroutine drops its own when it ends.
void TaskState::Resume() {
  mFrame.resume();
  if (!IsFinished()) return;
  if (const auto onFinish = std::exchange(mOnFinish, nullptr)) onFinish();
}

void TaskState::Stop() {
  if (IsFinished()) return;
  MarkStopped();
  // A coroutine cannot be destroyed under its own feet: it goes on to its next wait and is swept up there.
  if (IsOnStack()) return Engine::Get<Scheduler>().Keep(shared_from_this());
  DestroyFrame();
}

void TaskState::MarkStopped() {
  mStopped = true;
  for (const auto& child : mChildren) child->MarkStopped();
}

bool TaskState::IsOnStack() const {
  // A waiting task counts too while a child runs, since that child's end may resume it further up
  // the same stack.
  return mStatus == Status::Running || std::ranges::any_of(mChildren, &TaskState::IsOnStack);
}

void TaskState::DestroyFrame() {
  const std::shared_ptr<TaskState> self = shared_from_this();
  // Copied out because Finish clears mFrame. With the status already Finished, a Stop called from
  // a local's destructor returns at once.
  const std::coroutine_handle<> frame = mFrame;
  Finish();
  // A stopped task does not report its end.
  mOnFinish = nullptr;
  mChildren.clear();
  if (frame) frame.destroy();
}

void TaskState::Cancel() {
  if (IsFinished() || mStopped || std::exchange(mCancelled, true)) return;
  const std::shared_ptr<TaskState> self = shared_from_this();
  // The innermost task is cancelled first, and each that ends resumes the one that waits for it.
  for (const auto& child : std::vector(mChildren)) child->Cancel();
  if (!IsFinished() && !mStopped && !IsOnStack()) Resume();
}

void TaskState::CancelOn(const CancellationToken& token) {
  // The weak pointer keeps the subscription from holding the task alive.
  mTokens += token.OnCancel([weak = weak_from_this()] {
    if (const auto task = weak.lock()) task->Cancel();
  });
}

void TaskState::ListWaits(std::vector<std::string>& waits) const {
  if (mStatus != Status::Waiting || mStopped) return;
  // If a child adds an entry, this task's own line is left out, so only the innermost waits are
  // listed.
  const size_t before = waits.size();
  for (const auto& child : mChildren) child->ListWaits(waits);
  const std::filesystem::path file = mWaitLocation.file_name();
  if (waits.size() == before && file.parent_path().filename() != "async") {
    waits.push_back(fmt::format("{}:{}", file.filename().string(), mWaitLocation.line()));
  }
}

}  // namespace jorvel
