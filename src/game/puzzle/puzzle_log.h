// What the player used in one play, and which bonuses applied: the action log reports it when the play ends.
#pragma once

#include <cstdint>

#include "engine/base/ordered_map.h"

namespace jorvel {

namespace Define::Item {
enum class Id : int32_t;
}

struct PuzzleLog {
  // The offer-linked assist ran.
  bool engine = false;
  int engine_id = 0;
  int boostrush_level = 0;
  bool puzzleitem_doubleup = false;
  int puzzleitem_doubleup_addnum = 0;
  bool moviebonus = false;
  bool infinyty_ririvoball = false;
  bool infinyty_fennickdouble = false;
  int64_t infinyty_heart = 0;
  bool bonus_skip = false;
  OrderedMap<Define::Item::Id, int> useItems;

  void AddUseItem(Define::Item::Id id, int adder) { useItems[id] += adder; }
};

}  // namespace jorvel
