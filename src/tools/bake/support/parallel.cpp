#include "tools/bake/support/parallel.h"

#include <atomic>
#include <future>

namespace jorvel {
namespace {

// Below zero for a moment when a waiting thread wakes.
std::atomic<int> gIdleProcessors = static_cast<int>(std::thread::hardware_concurrency()) - 1;

bool TakeProcessor() {
  if (gIdleProcessors-- > 0) return true;
  ++gIdleProcessors;
  return false;
}

struct Loop {
  // Recruits before each item, since a processor may have come free meanwhile.
  void Run() {
    std::vector<std::future<void>> helpers;
    for (size_t index = next++; index < count; index = next++) {
      if (next < count && TakeProcessor()) {
        helpers.push_back(std::async(std::launch::async, [this] { Help(); }));
      }
      try {
        body(index);
      } catch (...) {
        if (!failed.test_and_set()) failure = std::current_exception();
      }
    }
    // A thread that only waits lends its processor to others.
    if (helpers.empty()) return;
    ++gIdleProcessors;
    helpers.clear();
    --gIdleProcessors;
  }

  void Help() {
    Run();
    ++gIdleProcessors;
  }

  const size_t count;
  const std::function<void(size_t)>& body;
  std::atomic<size_t> next = 0;
  std::atomic_flag failed;
  std::exception_ptr failure;
};

}  // namespace

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
  Loop loop{.count = count, .body = body};
  loop.Run();
  if (loop.failure) std::rethrow_exception(loop.failure);
}

}  // namespace jorvel
