// What the action log's structured texts are made from. The puzzle and the schedules fill these in.
#pragma once

#include <span>

#include "game/puzzle/puzzle_log.h"

namespace jorvel {

// A view of the counters that the puzzle keeps under the same names.
struct PuzzleCounters {
  // By PO_KIND.
  std::span<const int> mCrushNums;
  std::span<const int> mMakeSPNums_forLog;
  std::span<const int> mCrushNums_forLog;
  // By PO_FORM.
  std::span<const int> mMakeSPFormNums_forLog;
  std::span<const int> mCrushFormNums_forLog;
  // By PO_SPMIXKIND.
  std::span<const int> mTotalSPMixCrushNum;
  int mMakeBonusMissileNum_forLog = 0;
  int mShuffleCount_Organic = 0;
};

struct CampaignSchedules {
  // In Unix seconds. Empty for a campaign that is not scheduled.
  struct Period {
    int64_t ValidAt = 0;
    int64_t InvalidAt = 0;

    bool Contains(int64_t time) const { return ValidAt <= time && time < InvalidAt; }
  };

  Period boostRush;
  Period presentCarnival;
};

}  // namespace jorvel
