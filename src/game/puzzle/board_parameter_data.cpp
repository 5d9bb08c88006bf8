/*
 * Answers lookups and edits on a stage's stored board and lists the fields that it is stored
 * under. Construction and the end of a read both run MakeMissingGrids, so a record without grids
 * still ends up with cells to write to. Tile parameters are a plain list instead, searched from
 * the front by position.
 */
#include "game/puzzle/board_parameter_data.h"

#include <algorithm>

namespace jorvel {
namespace {

template <class Tile>
Tile TileAt(const Grid<std::optional<Tile>>& grid, int x, int y) {
  // The bounds test comes first because a grid that was read keeps its stored size, which may be
  // smaller than the field.
  return grid.Contains(x, y) ? grid.at(x, y).value_or(Tile()) : Tile();
}

}  // namespace

BoardParameterData::BoardParameterData() { MakeMissingGrids(); }

void BoardParameterData::MakeMissingGrids() {
  using namespace Define::Puzzle;
  // Only an empty grid is replaced, so tiles that were read are kept.
  if (mTileObjects.empty()) mTileObjects = {PUZZLE_MAX_WIDTH, PUZZLE_MAX_HEIGHT};
  if (mTileBgObjects.empty()) mTileBgObjects = {PUZZLE_MAX_WIDTH, PUZZLE_MAX_HEIGHT};
}

// The pointer leads into the vector, so it holds only until the next SetTileParamter or
// ClearTileParamter.
const BoardParameterData::TileParameter* BoardParameterData::GetTileParamter(Vector2Int position) const {
  const auto found = std::ranges::find(mTileParameters, position, &TileParameter::position);
  return found == mTileParameters.end() ? nullptr : &*found;
}

void BoardParameterData::SetTileParamter(TileParameter parameter, Vector2Int position) {
  // The argument overrules the position inside the parameter. Otherwise a later search for this
  // cell could miss the entry and add a second one.
  parameter.position = position;
  const auto found = std::ranges::find(mTileParameters, position, &TileParameter::position);
  (found == mTileParameters.end() ? mTileParameters.emplace_back() : *found) = parameter;
}

void BoardParameterData::ClearTileParamter(Vector2Int position) {
  const auto found = std::ranges::find(mTileParameters, position, &TileParameter::position);
  if (found != mTileParameters.end()) mTileParameters.erase(found);
}

BoardParameterData::TileObject BoardParameterData::GetTileObject(int x, int y) const {
  return TileAt(mTileObjects, x, y);
}

BoardParameterData::TileBgObject BoardParameterData::GetTileBgObject(int x, int y) const {
  return TileAt(mTileBgObjects, x, y);
}

void BoardParameterData::Describe(MapFields<BoardParameterData>& f) {
  f("mTileParameters", &BoardParameterData::mTileParameters);
  f("mTileObjects", &BoardParameterData::mTileObjects);
  f("mTileBgObjects", &BoardParameterData::mTileBgObjects);
  f("mAppearancePOKinds", &BoardParameterData::mAppearancePOKinds);
  f("mAppearanceBGKinds", &BoardParameterData::mAppearanceBGKinds);
  f("mWarpExist", &BoardParameterData::mWarpExist);
  f("mGrvEffectExist", &BoardParameterData::mGrvEffectExist);
  f.AfterRead(&BoardParameterData::MakeMissingGrids);
}

void BoardParameterData::TileParameter::Describe(MapFields<TileParameter>& f) {
  f("position", &TileParameter::position);
  f("bannedSpawnFall", &TileParameter::bannedSpawnFall);
}

// Stored as an array, without names, so the order of these lines is part of the format.
void BoardParameterData::TileObject::Describe(ArrayFields<TileObject>& f) {
  f("mObjectTileExchangeIndex", &TileObject::mObjectTileExchangeIndex);
  f("mOverlayExchangeIndex", &TileObject::mOverlayExchangeIndex);
  f("mGravityExchangeIndex", &TileObject::mGravityExchangeIndex);
  f("mWarpExchangeIndex", &TileObject::mWarpExchangeIndex);
}

void BoardParameterData::TileBgObject::Describe(ArrayFields<TileBgObject>& f) {
  f("mBgTileExchangeIndex", &TileBgObject::mBgTileExchangeIndex);
  f("mFlipFlag", &TileBgObject::mFlipFlag);
}

}  // namespace jorvel
