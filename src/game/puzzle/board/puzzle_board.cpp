/*
 * Holds the grid of background cells and pieces and answers questions about it. Reset stores the
 * background and rebuilds from it the lookup grid, the spawn points, the warp pairs and the
 * placable bounds, which for the most part point into mBackground. Pieces are then put and removed
 * through Fill, which marks the links dirty and raises the revision. Area questions go through
 * AllCells. Outside the field there is neither background nor piece, so a background test fails
 * there while a test for a free layer passes.
 */
#include "game/puzzle/board/puzzle_board.h"

#include <fmt/format.h>

#include "game/puzzle/board/fall_search.h"
#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

bool IsWarpNumber(int index) { return index >= 0 && index < PUZZLE_MAX_WARPIDX; }

// Gives the smallest range around the cells that count: (2, 3) and (5, 1) give (2, 1) to (5, 3).
// It is empty when none counts, so that callers can choose their own fallback.
template <class Filter>
std::optional<CellRange> BoundsOf(const BgObjects& background, Filter counts) {
  std::optional<CellRange> bounds;
  for (const PuzzleBgObject& bg : background) {
    if (!std::invoke(counts, bg)) continue;
    if (!bounds) bounds = {bg.mBoardPos, bg.mBoardPos};
    bounds = {glm::min(bounds->min, bg.mBoardPos), glm::max(bounds->max, bg.mBoardPos)};
  }
  return bounds;
}

// Each cell that passes the test lies in the field, which has 121 cells. The loop makes 122 tests,
// so a fall that passes them all has been in some cell twice and is going round.
bool FallsForEver(const PuzzleBoard& board, Vector2Int cell) {
  const FallSearch search(board, PO_SIZE::X1Y1, nullptr);
  for (int steps = 0; steps <= PuzzleBoard::kCellCount; ++steps) {
    if (!board.IsCanThroughBG(cell, PO_SIZE::X1Y1)) return false;
    cell = search.NextStep(cell).distpos;
  }
  return true;
}

}  // namespace

void PuzzleBoard::Reset(BgObjects background) {
  // The background moves in before any address is taken, because the tables below point into this
  // vector. It must not grow or be replaced without rebuilding them. The old pieces are only
  // forgotten here, not destroyed.
  mBackground = std::move(background);
  mBgObjArray = {};
  mPObjArray = {};
  mWarpInfoArray = {};
  mSpawnPoints.clear();
  for (PuzzleBgObject& bg : mBackground) {
    mBgObjArray.at(bg.mBoardPos.x).at(bg.mBoardPos.y) = &bg;
    if (bg.mKind == BG_KIND::SPAWNPOINT) mSpawnPoints.push_back(&bg);
    // A cell with a bad warp number stays on the board but joins no pair. If two cells claim the
    // same end of a warp, the later one in board order is kept.
    if (!IsWarpNumber(bg.mWarpIndex)) continue;
    if (bg.IsWarpIn()) mWarpInfoArray[bg.mWarpIndex].warpInBgObj = &bg;
    if (bg.IsWarpOut()) mWarpInfoArray[bg.mWarpIndex].warpOutBgObj = &bg;
  }
  mPlacableIdxArea = BoundsOf(mBackground, &PuzzleBgObject::mIsPlacable).value_or(CellRange{});
  mBoardDirty = true;
  ++mRevision;
}

// Builds a scratch board, so that the record is judged by the same lookups that a real board uses.
// The first fault found is the one reported.
std::optional<std::string> PuzzleBoard::FindFault(const BoardParameterData& record) {
  PuzzleBoard board;
  board.Reset(PuzzleBoardUtil::CreateBgObjs(record));
  if (std::ranges::none_of(board.mBackground, &PuzzleBgObject::mIsPlacable)) return "it has no playable cell";
  for (const PuzzleBgObject& bg : board.mBackground) {
    if (bg.mWarpKind == WARP_KIND::NONE) continue;
    // GetWarpInfo gives two null ends for such a number, so without this test the message would
    // blame a missing end.
    if (!IsWarpNumber(bg.mWarpIndex)) return fmt::format("warp {} is out of range", bg.mWarpIndex);
    const WarpInfo warp = board.GetWarpInfo(bg.mWarpIndex);
    if (!warp.warpInBgObj || !warp.warpOutBgObj) return fmt::format("warp {} has only one end", bg.mWarpIndex);
  }
  for (const PuzzleBgObject& bg : board.mBackground) {
    const Vector2Int cell = bg.mBoardPos;
    if (FallsForEver(board, cell)) return fmt::format("a piece at ({}, {}) would fall in a ring", cell.x, cell.y);
  }
  return std::nullopt;
}

Vector3 PuzzleBoard::GetDefaultCoords(Vector2Int cell) {
  // The halving is in whole numbers: 11 / 2 is 5, so cell (5, 5) lands on zero and (0, 0) lies
  // five cells to the left and below.
  return PuzzleUtil::WithDepth(mCellSize * Vector2(cell - mFieldSize / 2));
}

bool PuzzleBoard::IsInField(Vector2Int pos, PO_SIZE size) {
  // The area is a rectangle, so its two opposite corners are enough. Two by two cells at (10, 10)
  // reach to (11, 11) and fail.
  return IsInField(pos) && IsInField(pos + CellsOf(size) - 1);
}

GRAVITY_DIR PuzzleBoard::GetGravityDir(Vector2Int cell) const {
  const PuzzleBgObject* bg = GetPuzzleBgObject(cell);
  return bg ? bg->mGravityDir : GRAVITY_DIR::D;
}

bool PuzzleBoard::IsPlacableBG(Vector2Int pos, PO_SIZE size) const {
  return AllCells(pos, size, [&](Vector2Int cell) {
    const PuzzleBgObject* bg = GetPuzzleBgObject(cell);
    return bg && bg->mIsPlacable;
  });
}

// Wider than IsPlacableBG: it also accepts cells that a piece may cross without stopping there.
bool PuzzleBoard::IsCanThroughBG(Vector2Int pos, PO_SIZE size) const {
  return AllCells(pos, size, [&](Vector2Int cell) {
    const PuzzleBgObject* bg = GetPuzzleBgObject(cell);
    return bg && (bg->mIsPlacable || bg->mIsThrough);
  });
}

// Tests against the bounding rectangle of the placable cells, so a hole inside that rectangle
// still counts as within.
bool PuzzleBoard::IsInPlacableIdxArea(Vector2Int pos, PO_SIZE size) const {
  return AllCells(pos, size, [&](Vector2Int cell) { return mPlacableIdxArea.Contains(cell); });
}

// For a larger size, the column is that of the lower left cell, and the whole area must be
// placable.
bool PuzzleBoard::IsExistPlacableBgVertical(int x, PO_SIZE size) const {
  for (int y = 0; y < mFieldSize.y; ++y) {
    if (IsPlacableBG({x, y}, size)) return true;
  }
  return false;
}

bool PuzzleBoard::IsExistPlacableBgHorizontal(int y, PO_SIZE size) const {
  for (int x = 0; x < mFieldSize.x; ++x) {
    if (IsPlacableBG({x, y}, size)) return true;
  }
  return false;
}

PuzzleBoard::WarpInfo PuzzleBoard::GetWarpInfo(int index) const {
  return IsWarpNumber(index) ? mWarpInfoArray[index] : WarpInfo{};
}

bool PuzzleBoard::IsExistWarp() const { return std::ranges::any_of(mBackground, &PuzzleBgObject::IsWarpIn); }

// The centre takes in the edge cells but the size leaves them out. With cells from column 1 to 9,
// of which 1 and 9 are edge, the centre is at 5 and the width is 7. The added 1 is there because
// both ends of a range belong to it.
BoardExtent PuzzleBoard::Extent() const {
  const auto all = BoundsOf(mBackground, [](const PuzzleBgObject&) { return true; });
  const auto inner = BoundsOf(mBackground, [](const PuzzleBgObject& bg) { return bg.mKind != BG_KIND::EDGE; });
  // With nothing but edge, or nothing at all, the extent is one cell in the middle of the field.
  // Past this line `all` has a value too, since it counts every cell that `inner` does.
  if (!inner) return {.center = mFieldSize / 2};
  return {.center = Vector2(all->min + all->max) / 2.0f, .size = inner->max - inner->min + 1};
}

PuzzleObject* PuzzleBoard::GetUpperOverlayPuzzleObject(Vector2Int cell) const {
  PuzzleObject* upper = GetPuzzleObject(cell, PO_LAYER::OVERLAY2);
  return upper ? upper : GetPuzzleObject(cell, PO_LAYER::OVERLAY);
}

PuzzleObject* PuzzleBoard::GetPuzzleObjectInSize(Vector2Int pos, PO_LAYER layer, PO_SIZE size,
                                                 const PuzzleObject* exclude) const {
  PuzzleObject* found = nullptr;
  const bool free = AllCells(pos, size, [&](Vector2Int cell) {
    found = GetPuzzleObject(cell, layer);
    return !found || found == exclude;
  });
  // AllCells stops at the first cell that fails, so `found` is then the piece in the way. On a
  // free area it may still hold the excluded piece, hence the explicit null.
  return free ? nullptr : found;
}

PieceList PuzzleBoard::GetPuzzleObjects(PO_LAYER layer) const {
  PieceList pieces;
  for (int x = 0; x < mFieldSize.x; ++x) {
    for (int y = 0; y < mFieldSize.y; ++y) {
      PuzzleObject* piece = mPObjArray[x][y][layer];
      // A large piece stands in several cells of the grid. Taking it only at its own position
      // lists it once.
      if (piece && piece->mBoardPos == Vector2Int(x, y)) pieces.push_back(piece);
    }
  }
  return pieces;
}

PieceList PuzzleBoard::GetPuzzleObjects(PO_KIND kind, PO_LAYER layer) const {
  PieceList pieces = GetPuzzleObjects(layer);
  std::erase_if(pieces, [&](const PuzzleObject* piece) { return piece->Kind() != kind; });
  return pieces;
}

PuzzleObject* PuzzleBoard::GetCrushableFirstSPPuzzleObject(PO_LAYER layer) const {
  for (PuzzleObject* piece : GetPuzzleObjects(layer)) {
    if (piece->IsSP() && piece->IsStay()) return piece;
  }
  return nullptr;
}

PieceList PuzzleBoard::GetCanBoosterChangeFormPOs() const {
  PieceList pieces = GetPuzzleObjects();
  std::erase_if(pieces, [&](const PuzzleObject* piece) {
    return !piece->IsColor() || piece->IsSP() || IsExistLinkBanOverlay(piece->mBoardPos);
  });
  return pieces;
}

std::vector<Vector2Int> PuzzleBoard::GetCanMakePlaces(std::span<const PO_LAYER> freeLayers, PO_SIZE size) const {
  const auto bansOverlays = [](const PuzzleObject* piece) { return piece && piece->Data().isBannedMakeOverlay; };
  std::vector<Vector2Int> places;
  for (const PuzzleBgObject& bg : mBackground) {
    const Vector2Int cell = bg.mBoardPos;
    // The cell's own mark and a ban from a piece in any layer are read at the lower left cell. The
    // rest of a larger area is tested for room and background.
    if (!bg.mCanMakePO || std::ranges::any_of(mPObjArray[cell.x][cell.y], bansOverlays)) continue;
    if (std::ranges::all_of(freeLayers, [&](PO_LAYER layer) { return IsPlacable(cell, layer, size); }))
      places.push_back(cell);
  }
  return places;
}

bool PuzzleBoard::IsPlacable(Vector2Int pos, PO_LAYER layer, PO_SIZE size, const PuzzleObject* exclude,
                             bool ignoreBgObject) const {
  // Excluding a piece lets it be placed over cells that it already holds. Ignoring the background
  // also allows cells outside the field.
  return !GetPuzzleObjectInSize(pos, layer, size, exclude) && (ignoreBgObject || IsPlacableBG(pos, size));
}

bool PuzzleBoard::IsThroughOverlay(Vector2Int pos, PO_SIZE size, bool ignoreBgObject) const {
  if (!ignoreBgObject && !IsPlacableBG(pos, size)) return false;
  return AllCells(pos, size, [&](Vector2Int cell) {
    const PuzzleObject* overlay = GetUpperOverlayPuzzleObject(cell);
    return !overlay || overlay->Data().isOverlayThrough;
  });
}

bool PuzzleBoard::IsClickableOverlay(Vector2Int pos, PO_SIZE size) const {
  return AllCells(pos, size, [&](Vector2Int cell) {
    const PuzzleObject* overlay = GetUpperOverlayPuzzleObject(cell);
    return !overlay || overlay->Data().isOverlayClickable;
  });
}

// Asks each of OverlayLayers, unlike the two tests above, which look at the upper overlay alone.
bool PuzzleBoard::IsExistLinkBanOverlay(Vector2Int cell) const {
  return std::ranges::any_of(OverlayLayers, [&](PO_LAYER layer) {
    const PuzzleObject* overlay = GetPuzzleObject(cell, layer);
    return overlay && overlay->IsCapture();
  });
}

// The cells that the piece held before are not cleared. To move a piece, remove it first: once
// mBoardPos has changed, RemovePuzzleObject can no longer find the old cells.
bool PuzzleBoard::PutPuzzleObject(PuzzleObject& piece, Vector2Int pos, PO_LAYER layer, bool ignoreBgObject) {
  if (!IsPlacable(pos, layer, piece.Data().mSize, &piece, ignoreBgObject)) return false;
  piece.mBoardPos = pos;
  Fill(pos, piece.Data().mSize, layer, &piece);
  return true;
}

// Any cell that the piece covers will do, and it is taken out of all of them. The piece itself
// lives on and keeps its mBoardPos.
PuzzleObject* PuzzleBoard::RemovePuzzleObject(Vector2Int cell, PO_LAYER layer) {
  PuzzleObject* piece = GetPuzzleObject(cell, layer);
  if (piece) Fill(piece->mBoardPos, piece->Data().mSize, layer, nullptr);
  return piece;
}

void PuzzleBoard::Fill(Vector2Int pos, PO_SIZE size, PO_LAYER layer, PuzzleObject* piece) {
  AllCells(pos, size, [&](Vector2Int cell) {
    // A piece put with the background ignored may reach beyond the field. Those cells are skipped,
    // and returning true keeps AllCells going through the rest.
    if (IsInField(cell)) mPObjArray[cell.x][cell.y][layer] = piece;
    return true;
  });
  mBoardDirty = true;
  ++mRevision;
}

}  // namespace jorvel
