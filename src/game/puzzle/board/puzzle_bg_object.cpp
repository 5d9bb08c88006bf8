/*
 * Turns a stored board record into the list of background cells that a board is built from, and
 * into the tiles drawn behind the pieces. Both results come from a walk over the whole grid that
 * looks up the record's indexes in the current exchange tables. For a cell, the background row
 * gives a first kind, the gravity tile may replace it, and the warp tile adds a warp. The placable
 * and through flags are worked out from the outcome.
 */
#include "game/puzzle/board/puzzle_bg_object.h"

#include "game/core/text/text_extensions.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/puzzle/board_parameter_data.h"

namespace jorvel::PuzzleBoardUtil {

using namespace Define::Puzzle;

namespace {

// GetTileParamter counts from the middle of the board: on an 11 x 11 grid, cell (0, 0) is asked
// for as (-5, -5).
constexpr Vector2Int kCenterCell{PUZZLE_MAX_WIDTH / 2, PUZZLE_MAX_HEIGHT / 2};

// An index outside the table, such as -1, gives null, which callers read as no tile of that sort.
// The pointer leads into the table itself.
template <class Row>
const Row* RowAt(const std::vector<Row>& rows, int index) {
  return index >= 0 && index < std::ssize(rows) ? &rows[index] : nullptr;
}

const PuzzleObjectExchangeDatas::BgExchangeData* BgRowOf(const BoardParameterData& record, int x, int y) {
  return RowAt(PuzzleObjectExchangeDatas::Current().BgExchangeArray, record.GetTileBgObject(x, y).mBgTileExchangeIndex);
}

void ReadGravityTile(std::string_view name, PuzzleBgObject& bg) {
  // The position of a name in its list is the direction, so each list must keep the order of
  // GRAVITY_DIR. Without a match the direction stays as it was.
  const auto isOneOf = [&](const TileNames& names) {
    const auto found = std::ranges::find(names, name);
    if (found != names.end()) bg.mGravityDir = static_cast<GRAVITY_DIR>(found - names.begin());
    return found != names.end();
  };
  if (isOneOf(GRAVITY_TILENAME)) {
    bg.mIsGravityEffect = true;
  } else if (isOneOf(SPAWNPOINT)) {
    bg.mKind = BG_KIND::SPAWNPOINT;
  } else if (isOneOf(SPAWNPOINT_NOFALL)) {
    bg.mKind = BG_KIND::SPAWNPOINT;
    bg.mIsBannedSpawnFall = true;
  } else if (isOneOf(FALLPOINT)) {
    bg.mKind = BG_KIND::FALLPOINT;
  }
}

void ReadWarpTile(std::string_view name, PuzzleBgObject& bg) {
  for (const auto& [prefix, kind] :
       {std::pair(WARP_TILENAME_IN_FORMAT, WARP_KIND::IN), std::pair(WARP_TILENAME_OUT_FORMAT, WARP_KIND::OUT)}) {
    if (!name.starts_with(prefix)) continue;
    const int number = TryParse<int>(name.substr(prefix.size())).value_or(0);
    // Here -1 leaves the cell without a warp. Other numbers out of range are kept, and
    // PuzzleBoard::FindFault reports them.
    if (number == -1) return;
    bg.mWarpKind = kind;
    bg.mWarpIndex = number;
  }
}

std::optional<PuzzleBgObject> ReadCell(const BoardParameterData& record, Vector2Int cell) {
  const auto& tiles = PuzzleObjectExchangeDatas::Current().TileExchangeArray;
  const BoardParameterData::TileObject indexes = record.GetTileObject(cell.x, cell.y);
  const auto* parameter = record.GetTileParamter(cell - kCenterCell);
  const auto* gravity = RowAt(tiles, indexes.mGravityExchangeIndex);
  const auto* warp = RowAt(tiles, indexes.mWarpExchangeIndex);
  const auto* background = BgRowOf(record, cell.x, cell.y);
  // A warp tile alone does not make a cell.
  if (!parameter && !gravity && !background) return std::nullopt;

  PuzzleBgObject bg{.mBoardPos = cell, .mIsBannedSpawnFall = parameter && parameter->bannedSpawnFall};
  if (background) bg.mKind = background->TileName == BG_TILENAME_NORMAL ? BG_KIND::NORMAL : BG_KIND::EDGE;
  if (gravity) ReadGravityTile(gravity->TileName, bg);
  if (warp) ReadWarpTile(warp->TileName, bg);
  // This must follow the tile reads, which can turn a normal cell into a spawn or fall point. An
  // edge cell with a gravity tile keeps its kind and so ends up not placable but through.
  bg.mIsPlacable = bg.mKind == BG_KIND::NORMAL;
  bg.mIsThrough = !bg.mIsPlacable && bg.mIsGravityEffect;
  return bg;
}

}  // namespace

BgObjects CreateBgObjs(const BoardParameterData& record) {
  BgObjects background;
  for (int x = 0; x < PUZZLE_MAX_WIDTH; ++x) {
    for (int y = 0; y < PUZZLE_MAX_HEIGHT; ++y) {
      if (const auto bg = ReadCell(record, {x, y})) background.push_back(*bg);
    }
  }
  return background;
}

std::vector<BgTile> CreateBgTileMap(const BoardParameterData& record) {
  std::vector<BgTile> playable;
  std::vector<BgTile> edge;
  for (int x = 0; x < PUZZLE_MAX_WIDTH; ++x) {
    for (int y = 0; y < PUZZLE_MAX_HEIGHT; ++y) {
      const auto* row = BgRowOf(record, x, y);
      if (!row) continue;
      if (row->TileName == BG_TILENAME_NORMAL) {
        playable.push_back({{x, y}, row->Tile});
      } else {
        edge.push_back({{x, y}, PuzzleObjectExchangeDatas::Current().BgEdgeTile});
      }
    }
  }
  playable.insert(playable.end(), edge.begin(), edge.end());
  return playable;
}

}  // namespace jorvel::PuzzleBoardUtil
