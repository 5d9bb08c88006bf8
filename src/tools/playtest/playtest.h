// Many plays of many stages, shared out among worker processes, each with a game of its own.
#pragma once

#include "tools/playtest/bot_plays.h"

namespace jorvel {

// A worker process failed; it has said why.
class WorkerFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StageTally {
  StageVariant variant;
  int displayId = 0;
  int plays = 0;
  int wins = 0;
  int threeStars = 0;
  int stuck = 0;
  // Of the wins, in no order.
  std::vector<int> winningScores;
};

struct PlaytestOptions {
  // Display numbers, both included.
  int firstStage = 1;
  int lastStage = 60;
  int plays = 200;
  uint32_t seed = 1;
  int workers = 1;
};

// Day and night of each stage whose display number is in range, in order. Throws std::runtime_error when the range
// holds no stage, and WorkerFailed when a worker fails.
std::vector<StageTally> RunPlaytest(const PlaytestOptions& options);

// The seed of one play: the same whatever the number of workers.
uint32_t SeedOfPlay(uint32_t seed, const StageVariant& variant, int play);

}  // namespace jorvel
