// The boosters of the bar: the one that the player has picked, its target, its price and what it does to the board.
#pragma once

#include "engine/async/task.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class PuzzleGame;
class PuzzleObject;

struct BoosterChoice {
  Define::Item::BoosterId mUseBoosterId = Define::Item::BoosterId::BoosterPointCrush;
  Define::Item::Id mUseBoosterItemId = Define::Item::Id::FreeBoosterPointCrush;
  // The player has confirmed it.
  bool mUseBoosterDecide = false;
  const PuzzleObject* mUseBoosterTargetPO = nullptr;

  // The others are confirmed by a tap anywhere on the board.
  bool NeedsTarget() const {
    return mUseBoosterId >= Define::Item::BoosterId::BoosterPointCrush &&
           mUseBoosterId <= Define::Item::BoosterId::BoosterColorCrush;
  }
};

namespace Boosters {

// Takes one from the stock, saves, and tells the missions and the log.
void Spend(const BoosterChoice& choice);
// Ends when the blast is under way. The shuffle booster does nothing here: its work is a state of the game.
Task<> BoosterExecute(Ref<PuzzleGame> game, BoosterChoice choice);

}  // namespace Boosters
}  // namespace jorvel
