/*
 * Follows a piece's fall over the board without moving anything. SearchMoveTarget calls
 * HitCheckForFall again and again, each time from where the last step ended; that takes the raw
 * step from NextStep, checks it, and leaves pass-through cells to CrossThroughCells.
 * GetFallBlockPO walks on its own and records no steps. For large pieces, gravity is decided over
 * all covered cells, warps and collection over the leading edge. The board is held by reference
 * and must outlive the search.
 */
#include "game/puzzle/board/fall_search.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

template <class Test>
bool AllBackgrounds(const PuzzleBoard& board, CellRange range, Test test) {
  for (int x = range.min.x; x <= range.max.x; ++x) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      const PuzzleBgObject* bg = board.GetPuzzleBgObject({x, y});
      // A cell without a background fails the test, so callers may use the backgrounds in the
      // range once this returns true.
      if (!bg || !std::invoke(test, *bg)) return false;
    }
  }
  return true;
}

}  // namespace

void FallSearch::SearchMoveTarget(Vector2Int pos, bool collectable, Steps& steps) const {
  steps.clear();
  // `planned` is the length before the latest check, so a step that closes a ring is dropped
  // whole, with all cells of a crossing. On A, B, C, D and back to A, the fall ends at D.
  for (size_t planned = 0; HitCheckForFall(pos, collectable, steps); planned = steps.size()) {
    pos = steps.back().distpos;
    if (std::ranges::find(steps, pos, &MoveInfo::startpos) != steps.end()) {
      steps.resize(planned);
      return;
    }
  }
}

const PuzzleObject* FallSearch::GetFallBlockPO(Vector2Int pos) const {
  if (!mBoard.IsThroughOverlay(pos, mSize, false)) return nullptr;
  pos = NextStep(pos).distpos;
  // The limit ends the walk on a ring. Only the first step can warp; from here on gravity alone
  // leads.
  for (int walked = 0; walked < PuzzleBoard::kCellCount; ++walked) {
    if (IsBlocked(pos, true)) return mBoard.GetPuzzleObjectInSize(pos, PO_LAYER::NORMAL, mSize, mPiece);
    if (!mBoard.IsCanThroughBG(pos, mSize)) break;
    pos += GravityTbl[GetGravityDirFromBgObjects(pos)];
  }
  return nullptr;
}

MoveInfo FallSearch::NextStep(Vector2Int pos) const {
  const GRAVITY_DIR dir = GetGravityDirFromBgObjects(pos);
  const std::optional<int> warp = CanWarpFromBgObjects(pos, dir);
  const PuzzleBgObject* exit = warp ? mBoard.GetWarpInfo(*warp).warpOutBgObj : nullptr;
  // An entrance whose exit is not on the board acts as an ordinary cell.
  if (!exit) return {.startpos = pos, .distpos = pos + GravityTbl[dir], .grvdir = dir};

  // A large piece comes out with its trailing edge on the exit.
  const Vector2Int overhang = glm::min(GravityTbl[dir], 0) * (CellsOf(mSize) - 1);
  // A piece two cells wide that leaves to the left stands one cell left of the exit, with its
  // right column on it; to the right it starts on the exit itself.
  return {.startpos = pos, .distpos = exit->mBoardPos + overhang, .grvdir = dir, .warp = true, .warpindex = *warp};
}

// Appends the next step, or the whole way across pass-through cells. False when the piece cannot go on.
bool FallSearch::HitCheckForFall(Vector2Int pos, bool collectable, Steps& steps) const {
  if (!mBoard.IsThroughOverlay(pos, mSize, false)) return false;
  MoveInfo step = NextStep(pos);
  step.collectable = collectable && CanCollectFallFromBgObjects(step.distpos, step.grvdir);
  // Collection is settled first: a collected step is neither treated as a crossing nor blocked by
  // the background.
  if (!step.collectable && IsIncludeThroughFromBgObjects(step.distpos)) return CrossThroughCells(step, steps);
  // Fall points lie outside the playable cells.
  if (IsBlocked(step.distpos, step.collectable)) return false;
  steps.push_back(step);
  return true;
}

bool FallSearch::CrossThroughCells(MoveInfo step, Steps& steps) const {
  // All or nothing: if the piece cannot come down on the far side, the steps added here are
  // removed and it stays before the gap. A ring of pass-through cells runs into the limit and ends
  // the same way.
  const size_t planned = steps.size();
  for (int crossed = 0; crossed < PuzzleBoard::kCellCount; ++crossed) {
    const Vector2Int pos = step.distpos;
    if (IsBlocked(pos, true) || !mBoard.IsCanThroughBG(pos, mSize)) break;
    steps.push_back(step);
    if (!IsIncludeThroughFromBgObjects(pos)) return true;
    const GRAVITY_DIR dir = GetGravityDirFromBgObjects(pos);
    step = {.startpos = pos, .distpos = pos + GravityTbl[dir], .grvdir = dir};
  }
  steps.resize(planned);
  return false;
}

bool FallSearch::IsBlocked(Vector2Int pos, bool ignoreBgObject) const {
  return !mBoard.IsPlacable(pos, PO_LAYER::NORMAL, mSize, mPiece, ignoreBgObject) ||
         !PuzzleBoard::IsInField(pos, mSize) || !mBoard.IsThroughOverlay(pos, mSize, ignoreBgObject);
}

// Sideways wins over up, and up over down.
GRAVITY_DIR FallSearch::GetGravityDirFromBgObjects(Vector2Int pos) const {
  using enum GRAVITY_DIR;
  if (mSize == PO_SIZE::X1Y1) return mBoard.GetGravityDir(pos);
  EnumArray<GRAVITY_DIR, int> pulls{};
  AllCells(pos, mSize, [&](Vector2Int cell) {
    ++pulls[mBoard.GetGravityDir(cell)];
    return true;
  });
  // One sideways cell outvotes three that pull down. Between left and right the larger count wins,
  // and a tie goes right.
  if (pulls[L] > 0 || pulls[R] > 0) return pulls[L] > pulls[R] ? L : R;
  return pulls[U] > 0 ? U : D;
}

bool FallSearch::IsIncludeThroughFromBgObjects(Vector2Int pos) const {
  // One pass-through cell under the piece is enough; a cell without a background does not count as
  // one.
  return !AllCells(pos, mSize, [&](Vector2Int cell) {
    const PuzzleBgObject* bg = mBoard.GetPuzzleBgObject(cell);
    return !bg || !bg->mIsThrough;
  });
}

bool FallSearch::CanCollectFallFromBgObjects(Vector2Int pos, GRAVITY_DIR dir) const {
  return AllBackgrounds(mBoard, LeadingEdge(pos, dir), &PuzzleBgObject::IsCollectable);
}

std::optional<int> FallSearch::CanWarpFromBgObjects(Vector2Int pos, GRAVITY_DIR dir) const {
  const CellRange edge = LeadingEdge(pos, dir);
  if (!AllBackgrounds(mBoard, edge, &PuzzleBgObject::IsWarpIn)) return std::nullopt;
  // On entrances with different numbers, the lowest or leftmost cell of the edge decides.
  return mBoard.GetPuzzleBgObject(edge.min)->mWarpIndex;
}

CellRange FallSearch::LeadingEdge(Vector2Int pos, GRAVITY_DIR dir) const {
  // `pos` is the lower left cell. For a 2 x 2 piece at (3, 5), the edge is (3, 5) to (4, 5) going
  // down and (4, 5) to (4, 6) going right.
  CellRange edge{pos, pos + CellsOf(mSize) - 1};
  switch (dir) {
    case GRAVITY_DIR::L: edge.max.x = edge.min.x; break;
    case GRAVITY_DIR::R: edge.min.x = edge.max.x; break;
    case GRAVITY_DIR::U: edge.min.y = edge.max.y; break;
    default: edge.max.y = edge.min.y; break;
  }
  return edge;
}

}  // namespace jorvel
