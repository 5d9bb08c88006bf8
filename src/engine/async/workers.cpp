#include "engine/async/workers.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "engine/scene/agenda.h"

namespace jorvel {
namespace {

// The thread whose frames queue and finish the jobs, while the workers are there: no other may queue one.
std::atomic<std::thread::id> gJobsThread;

class ThreadPool {
 public:
  explicit ThreadPool(size_t threadLimit) : mThreadLimit(threadLimit) {}

  std::future<void> Run(std::function<void()> work) {
    std::scoped_lock lock(mMutex);
    std::future<void> finished = mQueue.emplace_back(std::move(work)).get_future();
    if (mThreads.size() < mThreadLimit) mThreads.emplace_back([this](std::stop_token stop) { Serve(stop); });
    mWake.notify_one();
    return finished;
  }

 private:
  // Asked to stop, a thread still empties the queue.
  void Serve(const std::stop_token& stop) {
    std::unique_lock lock(mMutex);
    while (mWake.wait(lock, stop, [this] { return !mQueue.empty(); })) {
      std::packaged_task<void()> job = std::move(mQueue.front());
      mQueue.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  size_t mThreadLimit;
  std::mutex mMutex;
  std::condition_variable_any mWake;
  std::deque<std::packaged_task<void()>> mQueue;
  std::vector<std::jthread> mThreads;
};

class Workers : public System {
 public:
  // A job's end is seen only as the frames look for it.
  Workers() {
    Agenda::Get().Add("worker jobs", [this] { return mOpen.empty() ? Agenda::kNothing : 0; });
    gJobsThread = std::this_thread::get_id();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() override { gJobsThread = std::thread::id(); }

  void Queue(Lane lane, std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    mOpen.push_back({(lane == Lane::Serial ? mSerial : mAny).Run(std::move(work)), std::move(done)});
  }

  void WaitForAll() const {
    for (const Job& job : mOpen) job.finished.wait();
  }

  void Run(Phase phase) override {
    if (phase != Phase::Completions || mOpen.empty()) return;
    if (Engine::Current().deterministic()) WaitForAll();
    for (Job& job : TakeFinished()) {
      std::exception_ptr error;
      try {
        job.finished.get();
      } catch (...) {
        error = std::current_exception();
      }
      job.done(error);
    }
  }

 private:
  static constexpr size_t kThreads = 3;

  struct Job {
    std::future<void> finished;
    std::function<void(std::exception_ptr)> done;
  };

  // Looks at the newest first, so that a serial job is never taken without those before it.
  std::deque<Job> TakeFinished() {
    std::deque<Job> finished;
    for (size_t i = mOpen.size(); i-- > 0;) {
      if (mOpen[i].finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
      finished.push_front(std::move(mOpen[i]));
      mOpen.erase(mOpen.begin() + i);
    }
    return finished;
  }

  std::vector<Job> mOpen;
  ThreadPool mAny{kThreads};
  ThreadPool mSerial{1};
};

}  // namespace

void detail::QueueJob(Lane lane, std::function<void()> work, std::function<void(std::exception_ptr)> done) {
  Engine::Get<Workers>().Queue(lane, std::move(work), std::move(done));
}

bool WorkersTakeJobsHere() { return gJobsThread.load() == std::this_thread::get_id(); }

}  // namespace jorvel
