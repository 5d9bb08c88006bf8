// The background of a board: which cells are played, where pieces come in and leave, which way they fall, the warps.
#pragma once

#include <optional>
#include <string>

#include "game/puzzle/puzzle_define.h"

namespace jorvel {

struct BoardParameterData;
class Sprite;

struct PuzzleBgObject {
  Define::Puzzle::BG_KIND mKind{};
  Vector2Int mBoardPos{};
  GRAVITY_DIR mGravityDir{};
  // The cell is part of a gravity line.
  bool mIsGravityEffect = false;
  bool mIsPlacable = false;
  // Pieces cross the cell but never stop in it.
  bool mIsThrough = false;
  Define::Puzzle::WARP_KIND mWarpKind{};
  int mWarpIndex = 0;
  // A spawn point that makes plain colours only.
  bool mIsBannedSpawnFall = false;
  // The cell gets a random colour when the board is built.
  bool mIsInitialFill = true;
  // Bubble makers may put a bubble here.
  bool mCanMakePO = true;

  bool IsCollectable() const { return mKind == Define::Puzzle::BG_KIND::FALLPOINT; }
  bool IsWarpIn() const { return mWarpKind == Define::Puzzle::WARP_KIND::IN; }
  bool IsWarpOut() const { return mWarpKind == Define::Puzzle::WARP_KIND::OUT; }
};

// In board order: column by column from the left, each from the bottom.
using BgObjects = std::vector<PuzzleBgObject>;

// Both read the current exchange tables.
namespace PuzzleBoardUtil {

struct BgTile {
  Vector2Int cell{};
  std::shared_ptr<Sprite> tile;
};

BgObjects CreateBgObjs(const BoardParameterData& record);
// What to draw behind the pieces: the playable cells, and then the edge.
std::vector<BgTile> CreateBgTileMap(const BoardParameterData& record);

}  // namespace PuzzleBoardUtil
}  // namespace jorvel
