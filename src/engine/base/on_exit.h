// Runs an action when the scope that holds it ends, however it ends: for a flag, a count or a turn that must be given
// back after work that may throw.
#pragma once

#include <concepts>
#include <utility>

namespace jorvel {

template <std::invocable Action>
class OnExit {
 public:
  explicit OnExit(Action action) : mAction(std::move(action)) {}
  ~OnExit() { mAction(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  Action mAction;
};

}  // namespace jorvel
