// What the action log's structured texts are made from. The puzzle and the schedules fill these in.
#pragma once

#include <span>

#include "engine/base/ordered_map.h"

namespace jorvel {

namespace Define::Item {
enum class Id : int32_t;
}

// The bonuses and boosters of one play.
struct PuzzleLog {
  int engine_id = 0;
  int boostrush_level = 0;
  bool puzzleitem_doubleup = false;
  int puzzleitem_doubleup_addnum = 0;
  bool moviebonus = false;
  bool infinyty_ririvoball = false;
  bool infinyty_fennickdouble = false;
  int64_t infinyty_heart = 0;
  bool bonus_skip = false;
  // In the order of their first use.
  OrderedMap<Define::Item::Id, int> useItems;

  void AddUseItem(Define::Item::Id item, int count) { useItems[item] += count; }
};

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
