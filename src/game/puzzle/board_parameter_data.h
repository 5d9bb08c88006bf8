// A stage's board as it is stored: for each cell, the rows of the exchange tables that say what starts there.
// Cells are (x, y) from the lower left. Only tile parameters count from the board's centre.
#pragma once

#include "engine/codec/record.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

struct BoardParameterData {
  static constexpr int16_t kNoTile = -1;

  struct TileParameter {
    Vector2Int position;
    bool bannedSpawnFall = false;

    static void Describe(MapFields<TileParameter>& f);
  };

  struct TileObject {
    int16_t mObjectTileExchangeIndex = kNoTile;
    int16_t mOverlayExchangeIndex = kNoTile;
    int16_t mGravityExchangeIndex = kNoTile;
    int16_t mWarpExchangeIndex = kNoTile;

    static void Describe(ArrayFields<TileObject>& f);
  };

  struct TileBgObject {
    int16_t mBgTileExchangeIndex = kNoTile;
    uint8_t mFlipFlag = 0;

    static void Describe(ArrayFields<TileBgObject>& f);
  };

  std::vector<TileParameter> mTileParameters;
  // The grids' first index is x.
  Grid<std::optional<TileObject>> mTileObjects;
  Grid<std::optional<TileBgObject>> mTileBgObjects;
  OrderedSet<Define::Puzzle::PO_KIND> mAppearancePOKinds;
  OrderedSet<Define::Puzzle::BG_KIND> mAppearanceBGKinds;
  bool mWarpExist = false;
  bool mGrvEffectExist = false;

  BoardParameterData();

  // Null when the cell has none.
  const TileParameter* GetTileParamter(Vector2Int position) const;
  void SetTileParamter(TileParameter parameter, Vector2Int position);
  void ClearTileParamter(Vector2Int position);

  // An empty cell, or one outside the stored grid, names no tile.
  TileObject GetTileObject(int x, int y) const;
  void SetTileObject(const TileObject& tile, int x, int y) { mTileObjects.at(x, y) = tile; }
  void ClearTileObject(int x, int y) { mTileObjects.at(x, y).reset(); }

  TileBgObject GetTileBgObject(int x, int y) const;
  void SetTileBgObject(const TileBgObject& tile, int x, int y) { mTileBgObjects.at(x, y) = tile; }
  void ClearTileBgObject(int x, int y) { mTileBgObjects.at(x, y).reset(); }

  static void Describe(MapFields<BoardParameterData>& f);

 private:
  void MakeMissingGrids();
};

}  // namespace jorvel
