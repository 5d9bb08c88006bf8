/*
 * Rates every tap that the board offers and takes the best. ChooseTap goes through the pieces,
 * WorthOfTapping rates the tap on one of them, and for an ordinary link it adds up WorthOfCrushing
 * over the members, which pays extra for open goals on, beside and beneath a piece.
 */
#include "tools/playtest/bot.h"

#include "game/puzzle/puzzle_util.h"

namespace jorvel {
namespace {

// In plain pieces.
constexpr int kGoalWorth = 3;
constexpr int kSpecialWorth = 12;
// For a piece that stands between a doll and its way out.
constexpr int kUnderDollWorth = 2;

constexpr Vector2Int kSides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool IsWanted(const PuzzleGame& game, const PuzzleObject* piece) {
  const auto goal = piece ? PuzzleUtil::GetPointablePOConditionKind(piece->Kind()) : std::nullopt;
  return goal && game.HasGoal(*goal) && game.Counters().Remaining(*goal) > 0;
}

bool IsDoll(const PuzzleObject* piece) {
  return piece && Define::Puzzle::IsBetween(piece->Kind(), PO_KIND::DOLL_A, PO_KIND::DOLL_C_X2Y2);
}

// Whether a wanted doll stands higher in the same column, so that clearing the cell lets it down.
bool IsUnderWantedDoll(const PuzzleGame& game, Vector2Int cell) {
  for (Vector2Int above = cell + Vector2Int(0, 1); PuzzleBoard::IsInField(above); above.y++) {
    const PuzzleObject* piece = game.Board().GetPuzzleObject(above);
    // The nearest doll above settles it; one higher up is not looked at.
    if (IsDoll(piece)) return IsWanted(game, piece);
  }
  return false;
}

int WorthOfCrushing(const PuzzleGame& game, const PuzzleObject& piece) {
  // A plain piece that is itself wanted and lies under a wanted doll comes to 1 + 3 + 2 = 6.
  int worth = piece.IsSP() ? kSpecialWorth : 1;
  if (IsWanted(game, &piece)) worth += kGoalWorth;
  if (IsWanted(game, game.Board().GetUpperOverlayPuzzleObject(piece.mBoardPos))) worth += kGoalWorth;
  if (IsUnderWantedDoll(game, piece.mBoardPos)) worth += kUnderDollWorth;
  for (const Vector2Int& step : kSides) {
    const PuzzleObject* beside = game.Board().GetPuzzleObject(piece.mBoardPos + step);
    // Counted for each member that touches it, so one wanted neighbour beside two members adds 6
    // to the link.
    if (IsWanted(game, beside) && !beside->IsColor() && !IsDoll(beside)) worth += kGoalWorth;
  }
  return worth;
}

// 0 for a tap that would do nothing.
int WorthOfTapping(const PuzzleGame& game, const PuzzleObject& piece) {
  if (!game.Board().IsClickableOverlay(piece.mBoardPos)) return 0;
  if (piece.IsSPKind() && PuzzleLinks::IsCanCrushSPPO(&piece)) {
    const PieceList* mix = game.Links().GetSPMixPOLink(piece);
    // A mix of two is worth 24, a special piece alone 12; goals do not enter into it.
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
    // A tap names a cell, so a piece that the board does not give back for its own cell could not
    // be reached by it.
    if (game.Board().GetPuzzleObject(piece->mBoardPos) != piece) continue;
    if (game.Scripts().AwaitsTap() && !game.Scripts().Allows(*piece)) continue;
    // Starting from 0 with a strict comparison, a useless tap is never chosen, and of equal ones
    // the first stays.
    if (const int worth = WorthOfTapping(game, *piece); worth > best) {
      best = worth;
      choice = piece->mBoardPos;
    }
  }
  return choice;
}

}  // namespace jorvel
