// The 11 x 11 grid: each cell's background, the piece in each of its three layers, and what can be asked about them.
// A large piece is in every cell that it covers, and its position is its lower left cell. A falling piece is already
// in the cell where it will land. Whatever scans the board goes column by column from the left, each from the bottom.
#pragma once

#include <span>

#include "game/puzzle/board/puzzle_bg_object.h"

namespace jorvel {

class PuzzleObject;
using PieceList = std::vector<PuzzleObject*>;

// Both ends belong to it.
struct CellRange {
  Vector2Int min{};
  Vector2Int max{};

  bool Contains(Vector2Int cell) const {
    return cell.x >= min.x && cell.x <= max.x && cell.y >= min.y && cell.y <= max.y;
  }
};

// What the screen needs to centre and scale a board, in cells.
struct BoardExtent {
  Vector2 center{};
  Vector2 size{1, 1};
};

// Whether `test` holds for every cell of an area.
template <class Test>
bool AllCells(Vector2Int pos, PO_SIZE size, Test test) {
  const Vector2Int cells = Define::Puzzle::CellsOf(size);
  for (int x = 0; x < cells.x; ++x) {
    for (int y = 0; y < cells.y; ++y) {
      if (!test(Vector2Int(pos.x + x, pos.y + y))) return false;
    }
  }
  return true;
}

class PuzzleBoard {
 public:
  static constexpr Vector2Int mFieldSize{Define::Puzzle::PUZZLE_MAX_WIDTH, Define::Puzzle::PUZZLE_MAX_HEIGHT};
  static constexpr Vector2 mCellSize{Define::Puzzle::kCellSize, Define::Puzzle::kCellSize};
  static constexpr int kCellCount = Define::Puzzle::PUZZLE_MAX_WIDTH * Define::Puzzle::PUZZLE_MAX_HEIGHT;

  struct WarpInfo {
    const PuzzleBgObject* warpInBgObj = nullptr;
    const PuzzleBgObject* warpOutBgObj = nullptr;
  };

  PuzzleBoard() = default;
  PuzzleBoard(const PuzzleBoard&) = delete;
  PuzzleBoard& operator=(const PuzzleBoard&) = delete;

  // Takes a new background, with no piece on it.
  void Reset(BgObjects background);
  // Why a stored board cannot be played: no playable cell, a bad or one-ended warp, a fall that never ends.
  static std::optional<std::string> FindFault(const BoardParameterData& record);

  // Where a cell lies in board units. The middle cell is at the origin.
  static Vector3 GetDefaultCoords(Vector2Int cell);
  static bool IsInField(Vector2Int cell) {
    return cell.x >= 0 && cell.x < mFieldSize.x && cell.y >= 0 && cell.y < mFieldSize.y;
  }
  static bool IsInField(Vector2Int pos, PO_SIZE size);

  // The background. A cell outside the field has none.
  const BgObjects& Background() const { return mBackground; }
  PuzzleBgObject* GetPuzzleBgObject(Vector2Int cell) const {
    return IsInField(cell) ? mBgObjArray[cell.x][cell.y] : nullptr;
  }
  GRAVITY_DIR GetGravityDir(Vector2Int cell) const;
  bool IsPlacableBG(Vector2Int pos, PO_SIZE size = PO_SIZE::X1Y1) const;
  bool IsCanThroughBG(Vector2Int pos, PO_SIZE size) const;
  bool IsInPlacableIdxArea(Vector2Int pos, PO_SIZE size = PO_SIZE::X1Y1) const;
  bool IsExistPlacableBgVertical(int x, PO_SIZE size = PO_SIZE::X1Y1) const;
  bool IsExistPlacableBgHorizontal(int y, PO_SIZE size = PO_SIZE::X1Y1) const;
  const std::vector<const PuzzleBgObject*>& SpawnPoints() const { return mSpawnPoints; }
  // Both ends are null for a number that the board does not use.
  WarpInfo GetWarpInfo(int index) const;
  bool IsExistWarp() const;
  BoardExtent Extent() const;

  // The pieces. Null where there is none.
  PuzzleObject* GetPuzzleObject(Vector2Int cell, PO_LAYER layer = PO_LAYER::NORMAL) const {
    return IsInField(cell) ? mPObjArray[cell.x][cell.y][layer] : nullptr;
  }
  PuzzleObject* GetUpperOverlayPuzzleObject(Vector2Int cell) const;
  PuzzleObject* GetPuzzleObjectInSize(Vector2Int pos, PO_LAYER layer, PO_SIZE size, const PuzzleObject* exclude) const;
  // Each piece once.
  PieceList GetPuzzleObjects(PO_LAYER layer = PO_LAYER::NORMAL) const;
  PieceList GetPuzzleObjects(PO_KIND kind, PO_LAYER layer = PO_LAYER::NORMAL) const;
  PuzzleObject* GetCrushableFirstSPPuzzleObject(PO_LAYER layer = PO_LAYER::NORMAL) const;
  // The plain colour pieces outside cages.
  PieceList GetCanBoosterChangeFormPOs() const;
  std::vector<Vector2Int> GetCanMakePlaces(std::span<const PO_LAYER> freeLayers, PO_SIZE size) const;

  bool IsPlacable(Vector2Int pos, PO_LAYER layer, PO_SIZE size = PO_SIZE::X1Y1, const PuzzleObject* exclude = nullptr,
                  bool ignoreBgObject = false) const;
  bool IsThroughOverlay(Vector2Int pos, PO_SIZE size, bool ignoreBgObject) const;
  bool IsClickableOverlay(Vector2Int pos, PO_SIZE size = PO_SIZE::X1Y1) const;
  // Whether a cage lies on the cell.
  bool IsExistLinkBanOverlay(Vector2Int cell) const;

  // False, and nothing changes, when the piece does not fit there.
  bool PutPuzzleObject(PuzzleObject& piece, Vector2Int pos, PO_LAYER layer, bool ignoreBgObject = false);
  PuzzleObject* RemovePuzzleObject(Vector2Int cell, PO_LAYER layer);

  // Changes whenever a piece is put or removed, so that a piece that could not fall need not look again before.
  uint64_t Revision() const { return mRevision; }

  // The links are out of date.
  bool mBoardDirty = false;

 private:
  template <class T>
  using Cells = std::array<std::array<T, Define::Puzzle::PUZZLE_MAX_HEIGHT>, Define::Puzzle::PUZZLE_MAX_WIDTH>;

  void Fill(Vector2Int pos, PO_SIZE size, PO_LAYER layer, PuzzleObject* piece);

  BgObjects mBackground;
  Cells<PuzzleBgObject*> mBgObjArray{};
  Cells<EnumArray<PO_LAYER, PuzzleObject*>> mPObjArray{};
  std::vector<const PuzzleBgObject*> mSpawnPoints;
  std::array<WarpInfo, Define::Puzzle::PUZZLE_MAX_WARPIDX> mWarpInfoArray{};
  CellRange mPlacableIdxArea;
  uint64_t mRevision = 1;
};

}  // namespace jorvel
