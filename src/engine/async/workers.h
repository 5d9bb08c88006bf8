// Runs work on other threads and hands its result back on the main loop, at the start of a later frame.
// A job must own what it uses: it may touch no scene object, Ref or system. Jobs that were begun are finished before
// the engine goes.
#pragma once

#include "engine/async/completion.h"

namespace jorvel {

enum class Lane {
  Any,
  // One job at a time, in the order they began: for writes that must not overtake each other.
  Serial,
};

namespace detail {
void QueueJob(Lane lane, std::function<void()> work, std::function<void(std::exception_ptr)> done);
}

// Awaiting the completion gives what `job` returns, or throws what it throws. The job runs whether or not it is
// awaited.
template <std::invocable Job>
auto RunOnWorker(Job job, Lane lane = Lane::Any) {
  using Result = std::invoke_result_t<Job&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
  const auto result = std::make_shared<std::optional<Stored>>();
  Completion<Result> completion;
  detail::QueueJob(
      lane,
      [result, job = std::move(job)]() mutable {
        if constexpr (std::is_void_v<Result>) {
          job();
          result->emplace();
        } else {
          result->emplace(job());
        }
      },
      [result, completion](std::exception_ptr error) {
        error ? completion.Fail(error) : completion.Set(std::move(**result));
      });
  return completion;
}

}  // namespace jorvel
