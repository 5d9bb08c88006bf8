// `Task<T>` is the one coroutine type. Calling a coroutine runs it at once, up to its first wait.
//
// A task belongs to whoever holds it, and stops when it is dropped: await it, or hand it to a component's
// StartRoutine or StartTask. Take its parameters by value. A lambda that is a coroutine is never called directly but
// passed to a starter, which keeps its captures alive.
#pragma once

#include <optional>
#include <variant>

#include "engine/async/task_state.h"

namespace jorvel {

// What a task can `co_await`. Suspend is called only when Ready said no, and must not resume from inside.
// Result gives the value of the wait, if it has one.
template <class T>
concept Awaitable = requires(T& wait, Resumer resumer) {
  { wait.Ready() } -> std::same_as<bool>;
  wait.Suspend(resumer);
  wait.Result();
};

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskResult : TaskState {
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

template <class Wait>
struct Awaiter {
  Wait& wait;
  TaskState& task;
  std::source_location where;

  bool await_ready() {
    if (!task.IsCancelled()) return !task.IsStopped() && wait.Ready() && !task.IsStopped();
    if constexpr (requires { wait.CancelAwaited(); }) wait.CancelAwaited();
    return !task.IsStopped();
  }
  void await_suspend(std::coroutine_handle<>) {
    const Resumer resumer = task.BeginWait(where);
    if (!task.IsStopped()) wait.Suspend(resumer);
  }
  auto await_resume() {
    task.EndWait();
    return wait.Result();
  }
};

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept {
    state->Finish();
    return {};
  }
  void unhandled_exception() { state->Fail(std::current_exception()); }

  template <Awaitable Wait>
  auto await_transform(Wait&& wait, std::source_location where = std::source_location::current()) {
    return Awaiter<std::remove_reference_t<Wait>>{wait, *state, where};
  }
};

template <class T>
struct Promise : PromiseBase<T> {
  Task<T> get_return_object();
  void return_value(T value) { this->state->value.emplace(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Task<> get_return_object();
  void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;

  // Holds nothing, and counts as finished.
  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskResult<T>> state) : mState(std::move(state)) {}
  Task(Task&&) noexcept = default;
  Task& operator=(Task other) noexcept {
    mState.swap(other.mState);
    return *this;
  }
  ~Task() {
    if (mState) mState->Stop();
  }

  bool Ready() const { return !mState || mState->IsFinished(); }
  void Suspend(const Resumer& resumer) {
    resumer.Adopt(mState);
    mState->SetOnFinish([resumer] { resumer.Resume(); });
  }
  // Of a finished task: what it returned, once, or what it threw.
  T Result() {
    if (mState && mState->error()) std::rethrow_exception(mState->error());
    if constexpr (!std::is_void_v<T>) return std::move(mState->value.value());
  }
  void CancelAwaited() {
    if (mState) mState->Cancel();
  }

  std::shared_ptr<TaskState> state() const { return mState; }
  std::shared_ptr<TaskState> Release() { return std::move(mState); }

 private:
  std::shared_ptr<detail::TaskResult<T>> mState;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
  this->state->Begin(std::coroutine_handle<Promise>::from_promise(*this));
  return Task<T>(this->state);
}

inline Task<> detail::Promise<void>::get_return_object() {
  state->Begin(std::coroutine_handle<Promise>::from_promise(*this));
  return Task<>(state);
}

// The handle of a task that was started and left to run. Dropping it changes nothing.
class Routine {
 public:
  Routine() = default;
  explicit Routine(std::weak_ptr<TaskState> state) : mState(std::move(state)) {}

  bool IsRunning() const;
  // Ends it silently. From inside the routine itself, it ends at its next wait.
  void Stop() const;
  // Makes its wait throw Cancelled.
  void Cancel() const;

  // Awaiting the handle waits until the routine has ended in any way, looking once a frame.
  bool Ready() const { return !IsRunning(); }
  void Suspend(const Resumer& resumer) const;
  void Result() const {}

 private:
  std::weak_ptr<TaskState> mState;
};

// A task from anything that can be awaited, or from a lambda that returns such a thing.
template <class T>
Task<T> AsTask(Task<T> task) {
  return task;
}

template <Awaitable Wait>
auto AsTask(Wait wait) -> Task<decltype(wait.Result())> {
  co_return co_await wait;
}

template <std::invocable Closure>
  requires(!Awaitable<Closure>)
auto AsTask(Closure closure) -> Task<decltype(closure().Result())> {
  co_return co_await closure();
}

// `work`, made to throw Cancelled when the token is cancelled. The task that awaits this may catch that and go on.
template <class Work>
auto WithCancellation(const CancellationToken& token, Work work) {
  auto task = AsTask(std::move(work));
  if (task.state()) task.state()->CancelOn(token);
  return task;
}

// Lets a task run until it ends or the engine does; for work that belongs to no component. What it throws is logged,
// with the path of `owner` if given.
Routine Detach(Task<> task, const Object* owner = nullptr);

template <class Work>
Routine Detach(Work work) {
  return Detach(AsTask(std::move(work)), nullptr);
}

// Ends when all have ended, and then throws the first error if there was one.
Task<> WhenAll(std::vector<Task<>> tasks);
// Ends when one has ended, gives its index or throws its error, and stops the others.
Task<int> WhenAny(std::vector<Task<>> tasks);

namespace detail {

template <class Work>
Task<> IgnoreResult(Work work) {
  co_await AsTask(std::move(work));
}

template <class... Work>
std::vector<Task<>> TaskList(Work... work) {
  std::vector<Task<>> tasks;
  (tasks.push_back(IgnoreResult(std::move(work))), ...);
  return tasks;
}

}  // namespace detail

template <class... Work>
Task<> WhenAll(Work... work) {
  return WhenAll(detail::TaskList(std::move(work)...));
}

template <class... Work>
Task<int> WhenAny(Work... work) {
  return WhenAny(detail::TaskList(std::move(work)...));
}

}  // namespace jorvel
