/*
 * Charges the player for a picked booster and turns it into a blast on the board. Spend does the
 * bookkeeping in one go, while BoosterExecute waits for the partner's gesture and then branches on
 * the booster's id. Each branch builds a blast with its own trigger and crush numbers and hands it
 * to the game, with delays that keep the crush in step with the effect on screen.
 */
#include "game/puzzle/flow/boosters.h"

#include "game/actionlog/action_log_manager.h"
#include "game/events/missions/mission_manager.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel::Boosters {
namespace {

constexpr float kPartnerGesture = 0.5f;
constexpr Vector2Int kMiddle = PuzzleBoard::mFieldSize / 2;
constexpr int kTopRow = PuzzleBoard::mFieldSize.y - 1;

// The times below are those of the effects' animations.
Blast NewBlast(float delay, float fallWait) {
  return {.trigger = PuzzleUtil::GetTriggerUniqueNumber(),
          .crush = PuzzleUtil::GetCrushUniqueNumber(),
          .delay = delay,
          .fallWait = fallWait};
}

void Show(PuzzleGame& game, AddressableKeyEnum effect, Vector2Int cell, AddressableKeyEnum sound) {
  game.Presenter().PlayBoosterEffect(effect, PuzzleBoard::GetDefaultCoords(cell), sound);
}

// Searches upwards from the bottom and stops at the first cell that can hold a piece. A column
// without one counts as starting at row 0.
int LowestPlayableRow(const PuzzleBoard& board, int column) {
  for (int row = 0; row <= kTopRow; ++row) {
    if (board.IsPlacableBG({column, row})) return row;
  }
  return 0;
}

void PointCrushCoroutine(PuzzleGame& game, Vector2Int target) {
  Show(game, AddressableKeyEnum::Ef_PuzzleItem01_PointCrash, target, AddressableKeyEnum::JV_SE_116);
  game.CrushSPEffect(NewBlast(1.4f, 0.85f), target);
}

void SideCrushCoroutine(PuzzleGame& game, Vector2Int target) {
  constexpr float kPerCell = 0.098f;
  // The effect is centred on the board and covers the row, so only the target's row matters. The
  // crush itself starts from column 0.
  Show(game, AddressableKeyEnum::Ef_PuzzleItem02_SideCrash, {kMiddle.x, target.y}, AddressableKeyEnum::JV_SE_117);
  game.CrushSP_StripeH(NewBlast(0.25f, 2), {0, target.y}, kPerCell);
}

void FallCrushCoroutine(PuzzleGame& game, Vector2Int target) {
  constexpr float kPerCell = 0.075f;
  // The delay below grows by 100 / 1324, about 0.076 seconds, for each row that the floor is
  // higher, which is close to kPerCell. Floor 0 gives 601 / 1324, about 0.45 seconds, and floor 3
  // gives 901 / 1324, about 0.68.
  const int floor = LowestPlayableRow(game.Board(), target.x);
  Show(game, AddressableKeyEnum::Ef_PuzzleItem03_FallCrash, {target.x, floor}, AddressableKeyEnum::JV_SE_118);
  // The effect starts a fixed height above the floor, so the higher that is, the later it reaches the top row.
  const float delay = static_cast<float>(1501 + 100 * (floor - 9)) / 1324;
  game.CrushSP_StripeV(NewBlast(delay, 4.0f / 3), {target.x, kTopRow}, kPerCell);
}

void ColorCrushCroutine(PuzzleGame& game, const PuzzleObject& target) {
  if (target.IsColor()) game.CrushSP_ColorAll(NewBlast(0, 0), target.Kind(), false);
}

Task<> AllCrushCroutine(Ref<PuzzleGame> game) {
  Completion<> blast;
  game->Presenter().PlayBoosterAllCrushEffect(blast);
  // The wait for the clip takes the place of a delay, so the blast after it has none.
  co_await blast;
  game->CrushSP_RirivoBallxRirivoBall(NewBlast(0, 0.5f), kMiddle);
}

}  // namespace

void Spend(const BoosterChoice& choice) {
  Data::UserData& save = Data::UserData::Instance();
  Data::User::Item& items = *save.mItem;
  const Define::Item::Id stock = items.GetBoosterItemId(choice.mUseBoosterId);
  const int64_t deadline = items.GetEarliestItemDeadline(stock);
  // Filled in before the item is taken, because the count, the deadline and the time of receipt
  // must describe the stock that still includes it. With 3 in stock, num_before is 3, and
  // num_after, read once UseBooster has run, is 2.
  ActionLog::ItemUse use{.item_id = stock,
                         .item_num = 1,
                         .num_before = items.GetItemNum(stock),
                         .source = ActionLog::UseSource::Play,
                         .source_id1 = std::to_string(save.mPlayer->mCurrentCityID),
                         .get_id = items.GetItemGetTime(stock, 1).at(0),
                         .stage = {.ev_id = 1},
                         .rem_time = deadline == Data::User::Item::kNoDeadline ? -1 : deadline};

  items.UseBooster(choice.mUseBoosterId, 1);
  MissionManager::Instance().UsePuzzleBooster(1);
  PuzzleGame::puzzleLog().AddUseItem(choice.mUseBoosterItemId, 1);
  // Comes after the stock and the missions have changed, so that one save covers both.
  UserDataManager::Instance().Save();

  use.num_after = items.GetItemNum(stock);
  ActionLogManager::Send_item_uses(use, true);
}

// The choice is taken by value, so it stays the same across the waits even if the game's own copy
// changes. The target is only a pointer, and its piece must outlive the gesture.
Task<> BoosterExecute(Ref<PuzzleGame> game, BoosterChoice choice) {
  game->Presenter().PartnerItemUseAnime();
  co_await WaitSeconds(kPartnerGesture);

  using enum Define::Item::BoosterId;
  // Null for a booster that needs no target, so only the first four cases may follow it.
  const PuzzleObject* target = choice.mUseBoosterTargetPO;
  switch (choice.mUseBoosterId) {
    case BoosterPointCrush: co_return PointCrushCoroutine(*game, target->mBoardPos);
    case BoosterSideCrush: co_return SideCrushCoroutine(*game, target->mBoardPos);
    case BoosterFallCrush: co_return FallCrushCoroutine(*game, target->mBoardPos);
    case BoosterColorCrush: co_return ColorCrushCroutine(*game, *target);
    case BoosterAllCrush: co_return co_await AllCrushCroutine(game);
    default: co_return;
  }
}

}  // namespace jorvel::Boosters
