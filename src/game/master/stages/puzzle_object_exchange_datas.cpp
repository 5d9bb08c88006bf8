/*
 * Loads the table that translates board tiles and backgrounds, and publishes it for the whole
 * game. Load only fills the asset; Initialize then numbers the rows, builds the maps by tile name
 * and copies everything into the shared Lookups, which Current returns. Until Initialize has run,
 * each row's Index is 0 and Current knows nothing of this asset.
 */
#include "game/master/stages/puzzle_object_exchange_datas.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {
namespace {

// Rows named a, b, a get Index 0, 1 and 2, and the map's entry for a is row 2. Index is 16 bits
// wide, so positions up to 32767 fit.
template <class Row>
OrderedMap<std::string, Row> NumberAndIndexByName(std::vector<Row>& rows) {
  OrderedMap<std::string, Row> byName;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Set before the row is copied into the map, or the copy would carry the old number.
    rows[i].Index = static_cast<int16_t>(i);
    byName[rows[i].TileName] = rows[i];
  }
  return byName;
}

}  // namespace

REGISTER_ASSET(PuzzleObjectExchangeDatas);

void PuzzleObjectExchangeDatas::Initialize() {
  Lookups& lookups = GameStatic<Lookups>();
  lookups.TileExchangeDict = NumberAndIndexByName(mDatas);
  // Copied only after the call above has numbered mDatas, so that array and map agree on Index.
  // The backgrounds below follow the same order.
  lookups.TileExchangeArray = mDatas;
  lookups.BgExchangeDict = NumberAndIndexByName(mBgDatas);
  lookups.BgExchangeArray = mBgDatas;
  lookups.BgNormalTile = mBgNormalTile;
  lookups.BgEdgeTile = mBgEdgeTile;
}

// The reference is to the shared object itself, so a later Initialize changes what its holder sees
// and may invalidate references to single rows.
const PuzzleObjectExchangeDatas::Lookups& PuzzleObjectExchangeDatas::Current() { return GameStatic<Lookups>(); }

std::shared_ptr<PuzzleObjectExchangeDatas> PuzzleObjectExchangeDatas::Load(const Value& stored, AssetSource& assets) {
  auto table = std::make_shared<PuzzleObjectExchangeDatas>();
  FieldContext context{assets};
  ReadField(*table, stored, context);
  return table;
}

void PuzzleObjectExchangeDatas::Describe(ComponentFields<PuzzleObjectExchangeDatas>& f) {
  f("mDatas", &PuzzleObjectExchangeDatas::mDatas);
  f("mBgDatas", &PuzzleObjectExchangeDatas::mBgDatas);
  f("mBgNormalTile", &PuzzleObjectExchangeDatas::mBgNormalTile);
  f("mBgEdgeTile", &PuzzleObjectExchangeDatas::mBgEdgeTile);
}

void PuzzleObjectExchangeDatas::PuzzleObjectExchangeData::Describe(ComponentFields<PuzzleObjectExchangeData>& f) {
  f("Name", &PuzzleObjectExchangeData::Name);
  f("TileName", &PuzzleObjectExchangeData::TileName);
  f("ExchangeKind", &PuzzleObjectExchangeData::ExchangeKind);
  f("Kind", &PuzzleObjectExchangeData::Kind);
  f("Form", &PuzzleObjectExchangeData::Form);
  f("PlacableKind", &PuzzleObjectExchangeData::PlacableKind);
}

void PuzzleObjectExchangeDatas::BgExchangeData::Describe(ComponentFields<BgExchangeData>& f) {
  f("Name", &BgExchangeData::Name);
  f("TileName", &BgExchangeData::TileName);
  f("Tile", &BgExchangeData::Tile);
}

}  // namespace jorvel
