// Runs work on other threads and hands its result back on the main loop, at the start of a later frame.
// A job must own what it uses: it may touch no scene object, Ref or system. What it owns is let go on the main loop,
// with its result, so it may hold an asset that its last other holder drops meanwhile. Jobs that were begun are
// finished before the engine goes.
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

// Whether the workers are there to take a job from this thread: not before the first, nor once the engine is going,
// nor on any thread but the one whose frames finish the jobs. For destructors, which should not start them, and may
// run on a worker that held the last of something.
bool WorkersTakeJobsHere();

// Awaiting the completion gives what `job` returns, or throws what it throws. The job runs whether or not it is
// awaited.
template <std::invocable Job>
auto RunOnWorker(Job job, Lane lane = Lane::Any) {
  using Result = std::invoke_result_t<Job&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
  struct Held {
    Job job;
    std::optional<Stored> result;
  };
  // Owned by the answer, which the main loop holds and lets go, so that what the job owns goes there too: the worker
  // would otherwise drop the job after it has run, and with it the last hold on a texture, say, as the frames go on.
  const auto held = std::make_shared<Held>(Held{std::move(job), std::nullopt});
  Completion<Result> completion;
  detail::QueueJob(
      lane,
      [&held = *held] {
        if constexpr (std::is_void_v<Result>) {
          held.job();
          held.result.emplace();
        } else {
          held.result.emplace(held.job());
        }
      },
      [held, completion](std::exception_ptr error) {
        error ? completion.Fail(error) : completion.Set(std::move(*held->result));
      });
  return completion;
}

// A block of this size or more is mapped for itself (the application tells the allocator so) and goes back to the
// system as it is freed, 0.2 to 0.6 ms a megabyte, which a frame of the main thread should not pay: such blocks are let
// go on a worker.
constexpr size_t kLargeBlockBytes = size_t{1} << 20;

// Lets go of `held` on a worker, one job at a time, so that such jobs do not crowd out others. Where the workers take
// no job from this thread, it is let go here.
template <typename Held>
void LetGoOnWorker(Held held) {
  if (!WorkersTakeJobsHere()) return;
  // Moved out inside the job: what the job itself holds is let go on the main loop.
  RunOnWorker([held = std::move(held)]() mutable { [[maybe_unused]] const Held gone = std::move(held); }, Lane::Serial);
}

}  // namespace jorvel
