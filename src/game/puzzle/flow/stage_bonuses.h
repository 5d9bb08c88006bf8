// What a player brings onto the board: specials in place of plain pieces, moves and multipliers. The routines run in
// this order before the first move, and each ends at once when it has nothing to give.
#pragma once

#include "engine/async/task.h"
#include "game/master/shop/shop_item_datas.h"

namespace jorvel {

class PuzzleGame;

namespace StageBonuses {

// Offers to double the chosen boosters. True when that was bought.
Task<bool> PreBoosterDoubleUpCheckCoroutine(Ref<PuzzleGame> game);
Task<> PreBoosterCoroutine(Ref<PuzzleGame> game, bool doubleUp);
Task<> BoostRushBonusCoroutine(Ref<PuzzleGame> game);
Task<> MovieBonusCoroutine(Ref<PuzzleGame> game);

// Sends the specials that came with a continue on their way after `wait`. Gives the seconds until all have landed.
float PlaceBoughtItem(PuzzleGame& game, const ShopItemDatas::Item& item, float wait);

}  // namespace StageBonuses
}  // namespace jorvel
