/*
 * Picks the board cell whose tap is worth most on the board as it stands, without looking a move
 * ahead. ChooseTap scores the pieces one by one through WorthOfTapping, which rates a special
 * piece by its mix and any other by the sum of WorthOfCrushing over its link. The game is only
 * read, so making the tap is left to the caller.
 */
#include "tools/drive/bot.h"

#include "game/puzzle/puzzle_util.h"

namespace jorvel {
namespace {

// In plain pieces.
constexpr int kGoalWorth = 3;
constexpr int kSpecialWorth = 12;

bool IsWanted(const PuzzleGame& game, const PuzzleObject* piece) {
  const auto goal = piece ? PuzzleUtil::GetPointablePOConditionKind(piece->Kind()) : std::nullopt;
  return goal && game.HasGoal(*goal) && game.Counters().Remaining(*goal) > 0;
}

int WorthOfCrushing(const PuzzleGame& game, const PuzzleObject& piece) {
  int worth = piece.IsSP() ? kSpecialWorth : 1;
  if (IsWanted(game, &piece)) worth += kGoalWorth;
  // A wanted neighbour that is no colour piece counts once for each linked piece beside it. A
  // wanted plain piece next to one such neighbour is worth 1 + 3 + 3 = 7.
  for (const Vector2Int& step : {Vector2Int(1, 0), Vector2Int(-1, 0), Vector2Int(0, 1), Vector2Int(0, -1)}) {
    const PuzzleObject* beside = game.Board().GetPuzzleObject(piece.mBoardPos + step);
    if (IsWanted(game, beside) && !beside->IsColor()) worth += kGoalWorth;
  }
  return worth;
}

// 0 for a tap that would do nothing.
int WorthOfTapping(const PuzzleGame& game, const PuzzleObject& piece) {
  if (!game.Board().IsClickableOverlay(piece.mBoardPos)) return 0;
  if (piece.IsSPKind() && PuzzleLinks::IsCanCrushSPPO(&piece)) {
    const PieceList* mix = game.Links().GetSPMixPOLink(piece);
    return kSpecialWorth * (mix ? static_cast<int>(mix->size()) : 1);
  }
  if (!game.CanCrushPOForEvaluation(&piece)) return 0;
  int worth = 0;
  for (const PuzzleObject* member : *game.Links().GetPOLink(piece)) worth += WorthOfCrushing(game, *member);
  return worth;
}

}  // namespace

std::optional<Vector2Int> ChooseTap(const PuzzleGame& game) {
  std::optional<Vector2Int> choice;
  int best = 0;
  for (const PuzzleObject* piece : game.Pieces()) {
    if (game.Board().GetPuzzleObject(piece->mBoardPos) != piece) continue;
    if (game.Scripts().AwaitsTap() && !game.Scripts().Allows(*piece)) continue;
    // The first of equals stays, and worths of 0 alone leave no choice.
    if (const int worth = WorthOfTapping(game, *piece); worth > best) {
      best = worth;
      choice = piece->mBoardPos;
    }
  }
  return choice;
}

}  // namespace jorvel
