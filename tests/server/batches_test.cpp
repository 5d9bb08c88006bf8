// Jobs run in batches: whatever a batch throws, its callers hear of it and the next batch runs.
#include "server/batches.h"

#include <future>
#include <thread>

namespace jorvel::server {
namespace {

using Work = std::function<void()>;

// Far longer than a job here takes.
constexpr auto kPatience = std::chrono::seconds(30);

struct Escaped : std::runtime_error {
  Escaped() : std::runtime_error("out of the batch") {}
};

// Runs each job and settles it; what a job throws leaves the batch, as a fault of the runner's own would.
void RunEach(const std::vector<Batches<Work>::Job*>& batch) {
  for (Batches<Work>::Job* job : batch) {
    job->work();
    job->settled = true;
  }
}

void WaitUntil(const std::function<bool()>& holds) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!holds() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
}

// What a batch throws fails each job that it had not settled, the one that threw and those after it; the jobs that it
// settled before keep their outcome, and a later job runs.
TEST(BatchesTest, WhatABatchThrowsFailsItsUnsettledJobsAndTheNextBatchRuns) {
  Batches<Work> batches(RunEach);
  const Work fine = [] {};
  const Work escapes = [] { throw Escaped(); };
  std::vector<std::future<void>> callers;
  const Work holdsTheTurn = [&] {
    // Each queues behind the one before, so that the next batch holds them in this order.
    for (const Work* work : {&fine, &escapes, &fine}) {
      const size_t waiting = callers.size() + 1;
      callers.push_back(std::async(std::launch::async, [&batches, work] { batches.Run(*work); }));
      WaitUntil([&] { return batches.Waiting() == waiting; });
    }
  };
  batches.Run(holdsTheTurn);

  for (std::future<void>& caller : callers) ASSERT_EQ(caller.wait_for(kPatience), std::future_status::ready);
  EXPECT_NO_THROW(callers[0].get());
  EXPECT_THROW(callers[1].get(), Escaped);
  EXPECT_THROW(callers[2].get(), Escaped) << "never run";

  auto later = std::async(std::launch::async, [&] { batches.Run(fine); });
  ASSERT_EQ(later.wait_for(kPatience), std::future_status::ready) << "the turn was given up";
  EXPECT_NO_THROW(later.get());
}

}  // namespace
}  // namespace jorvel::server
