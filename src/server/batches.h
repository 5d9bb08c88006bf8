// Jobs that threads hand in, run in batches, one batch at a time, by one of those threads: the first caller that finds
// no batch running runs all that wait, its own among them, and then wakes their callers; a job that comes meanwhile
// waits for the next batch. So the jobs that come together share one wait, as the writes of one commit share the
// disk's.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/on_exit.h"

namespace jorvel::server {

template <class Work>
class Batches {
 public:
  struct Job {
    const Work& work;
    // What it threw.
    std::exception_ptr failure;
    // Whether its batch is done with it, well or with `failure`. Only the batch that runs it reads or sets this.
    bool settled = false;
    // Whether its caller may go; under the mutex.
    bool done = false;
  };
  // Runs the jobs of one batch and settles each. Should it throw, each job that it did not settle fails with that.
  using Runner = std::function<void(const std::vector<Job*>&)>;

  explicit Batches(Runner runner) : mRunner(std::move(runner)) {}

  // Returns once a batch has settled `work`, and throws what it failed with.
  void Run(const Work& work) {
    Job job{.work = work};
    std::unique_lock lock(mMutex);
    mWaiting.push_back(&job);
    while (!job.done) {
      if (mRunning) {
        mBatchDone.wait(lock);
      } else {
        RunWaiting(lock);
      }
    }
    if (job.failure) std::rethrow_exception(job.failure);
  }

  // How many jobs wait for the next batch.
  size_t Waiting() const {
    const std::lock_guard lock(mMutex);
    return mWaiting.size();
  }

 private:
  // With `lock` let go meanwhile. However the batch ends, its turn is given up and its callers are woken.
  void RunWaiting(std::unique_lock<std::mutex>& lock) {
    mRunning = true;
    const std::vector<Job*> batch = std::exchange(mWaiting, {});
    const OnExit giveUpTurn([&] {
      lock.lock();
      mRunning = false;
      for (Job* job : batch) job->done = true;
      mBatchDone.notify_all();
    });
    lock.unlock();
    try {
      mRunner(batch);
    } catch (...) {
      for (Job* job : batch) {
        if (!job->settled) job->failure = std::current_exception();
      }
    }
  }

  const Runner mRunner;
  mutable std::mutex mMutex;
  std::condition_variable mBatchDone;
  std::vector<Job*> mWaiting;
  bool mRunning = false;
};

}  // namespace jorvel::server
