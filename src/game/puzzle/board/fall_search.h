// Where a piece can fall: cell by cell along the gravity of the cells that it covers, through warps and across
// pass-through cells, never diagonally.
#pragma once

#include "game/puzzle/board/puzzle_board.h"

namespace jorvel {

class FallSearch {
 public:
  using Steps = std::vector<Define::Puzzle::MoveInfo>;

  // `piece` is in nobody's way; it may be null.
  FallSearch(const PuzzleBoard& board, PO_SIZE size, const PuzzleObject* piece)
      : mBoard(board), mSize(size), mPiece(piece) {}

  // Replaces `steps` with the whole fall from `pos`. On a ring it stops before a cell that it has been in.
  void SearchMoveTarget(Vector2Int pos, bool collectable, Steps& steps) const;
  // The piece that a fall from `pos` ends on, if any.
  const PuzzleObject* GetFallBlockPO(Vector2Int pos) const;
  // The step that the background asks for, whatever is in the way.
  Define::Puzzle::MoveInfo NextStep(Vector2Int pos) const;

 private:
  bool HitCheckForFall(Vector2Int pos, bool collectable, Steps& steps) const;
  bool CrossThroughCells(Define::Puzzle::MoveInfo step, Steps& steps) const;
  bool IsBlocked(Vector2Int pos, bool ignoreBgObject) const;

  GRAVITY_DIR GetGravityDirFromBgObjects(Vector2Int pos) const;
  bool IsIncludeThroughFromBgObjects(Vector2Int pos) const;
  bool CanCollectFallFromBgObjects(Vector2Int pos, GRAVITY_DIR dir) const;
  // The number of the first warp, when the whole leading edge lies on entrances.
  std::optional<int> CanWarpFromBgObjects(Vector2Int pos, GRAVITY_DIR dir) const;
  CellRange LeadingEdge(Vector2Int pos, GRAVITY_DIR dir) const;

  const PuzzleBoard& mBoard;
  PO_SIZE mSize;
  const PuzzleObject* mPiece;
};

}  // namespace jorvel
