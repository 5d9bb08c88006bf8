// What the tiles of a stored board stand for. A board names a row by its position, so rows are only ever appended.
#pragma once

#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/prefab/asset.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

class Sprite;
template <class T>
class ComponentFields;

struct PuzzleObjectExchangeDatas : Asset {
  static constexpr std::string_view kKind = "tiles";

  struct PuzzleObjectExchangeData {
    enum class EXCHANGE_KIND : int32_t {
      NORMAL,
      KEEPOUT,
      RANDOM_COLOR_WOODBOX1,
      RANDOM_COLOR_WOODBOX2,
      RANDOM_COLOR_WOODBOX3,
      RANDOM_COLOR_JAMCOOKIE,
    };

    std::string Name;
    std::string TileName;
    EXCHANGE_KIND ExchangeKind{};
    Define::Puzzle::PO_KIND Kind{};
    Define::Puzzle::PO_FORM Form{};
    Define::Puzzle::PO_PLACABLE_KIND PlacableKind{};
    // Set by Initialize.
    int16_t Index = 0;

    static void Describe(ComponentFields<PuzzleObjectExchangeData>& f);
  };

  struct BgExchangeData {
    std::string Name;
    std::string TileName;
    std::shared_ptr<Sprite> Tile;
    int16_t Index = 0;

    static void Describe(ComponentFields<BgExchangeData>& f);
  };

  // Of two rows with one tile name, the maps hold the later.
  struct Lookups {
    OrderedMap<std::string, PuzzleObjectExchangeData> TileExchangeDict;
    std::vector<PuzzleObjectExchangeData> TileExchangeArray;
    OrderedMap<std::string, BgExchangeData> BgExchangeDict;
    std::vector<BgExchangeData> BgExchangeArray;
    std::shared_ptr<Sprite> BgNormalTile;
    std::shared_ptr<Sprite> BgEdgeTile;
  };

  std::vector<PuzzleObjectExchangeData> mDatas;
  std::vector<BgExchangeData> mBgDatas;
  std::shared_ptr<Sprite> mBgNormalTile;
  std::shared_ptr<Sprite> mBgEdgeTile;

  // Makes this asset's rows the current ones.
  void Initialize();
  static const Lookups& Current();

  static std::shared_ptr<PuzzleObjectExchangeDatas> Load(const Value& stored, AssetSource& assets);
  static void Describe(ComponentFields<PuzzleObjectExchangeDatas>& f);
};

}  // namespace jorvel
