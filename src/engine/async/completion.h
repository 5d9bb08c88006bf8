// A result that arrives later, for awaiting something that answers by callback. Copies share one result, and a copy
// is itself the callback:
//
//   Completion<bool> answered;
//   dialog->Ask(answered);
//   if (co_await answered) ...
#pragma once

#include "engine/async/task.h"

namespace jorvel {

template <class T = void>
class Completion {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  // Only the first result counts. The tasks that wait go on inside this call.
  void Set(Stored value) const {
    if (Ready()) return;
    mState->value.emplace(std::move(value));
    ResumeAll();
  }
  void Set() const
    requires std::is_void_v<T>
  {
    Set(std::monostate());
  }
  void Fail(std::exception_ptr error) const {
    if (Ready()) return;
    mState->error = std::move(error);
    ResumeAll();
  }

  void operator()(Stored value) const { Set(std::move(value)); }
  // A completion without a value serves as a callback of any shape.
  void operator()(const auto&...) const
    requires std::is_void_v<T>
  {
    Set();
  }

  bool Ready() const { return mState->value || mState->error; }
  void Suspend(const Resumer& resumer) const { mState->waiters.push_back(resumer); }
  T Result() const {
    if (mState->error) std::rethrow_exception(mState->error);
    if constexpr (!std::is_void_v<T>) return mState->value.value();
  }

 private:
  struct State {
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<Resumer> waiters;
  };

  void ResumeAll() const {
    for (const Resumer& waiter : std::exchange(mState->waiters, {})) waiter.Resume();
  }

  std::shared_ptr<State> mState = std::make_shared<State>();
};

}  // namespace jorvel
