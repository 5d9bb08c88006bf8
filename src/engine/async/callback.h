// A stored function that is safe to call when it is empty, and that goes quiet when its owner is gone:
//
//   api.GetMails(Bind(this, [this](const Mails& mails) { Show(mails); }));
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "engine/scene/ref.h"

namespace jorvel {

// Logs an exception as an error, with the path of `where` if given. Cancelled is no error.
void ReportException(const std::exception_ptr& exception, const Object* where);

// Runs `work`, and reports what it throws instead of passing it on.
template <class Work>
void Guarded(const Object* where, Work&& work) {
  try {
    work();
  } catch (...) {
    ReportException(std::current_exception(), where);
  }
}

template <class Function>
struct Bound {
  Ref<const Object> owner;
  mutable Function function;

  template <class... Args>
    requires std::invocable<Function&, Args...>
  void operator()(Args&&... args) const {
    static_assert(std::is_void_v<std::invoke_result_t<Function&, Args...>>, "Start a coroutine with StartRoutine");
    if (owner) function(std::forward<Args>(args)...);
  }
};

template <class Function>
Bound<Function> Bind(Ref<const Object> owner, Function function) {
  return {owner, std::move(function)};
}

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  template <std::invocable<Args...> Function>
    requires(!std::same_as<Function, Callback>)
  Callback(Function function) {
    if constexpr (requires { function.owner.id(); }) {
      if (!function.owner) return;
      mOwner = function.owner;
    }
    auto stored = std::make_shared<const std::function<void(Args...)>>(std::move(function));
    if (*stored) mFunction = std::move(stored);
  }

  explicit operator bool() const { return mFunction && (!mOwner.id().IsSet() || mOwner); }
  const Object* owner() const { return mOwner.get(); }

  void operator()(Args... args) const {
    // The copy keeps the function alive if it replaces this callback.
    if (const auto function = mFunction) (*function)(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<const std::function<void(Args...)>> mFunction;
  Ref<const Object> mOwner;
};

}  // namespace jorvel
