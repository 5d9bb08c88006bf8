// A stage's source holds its rules and a sketch of its board, and becomes two records. See docs/content.md.
#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/puzzle/board/puzzle_board.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using namespace Define::Puzzle;
using Tiles = PuzzleObjectExchangeDatas;

template <class Enum>
Enum Named(const Value& name) {
  if (name.IsNull()) return {};
  const std::optional<Enum> value = EnumFromName<Enum>(name.AsString());
  if (!value) name.Fail(fmt::format("unknown name {}", name.AsString()));
  return *value;
}

// Without their sprites, which are not baked yet and which a board's record does not name.
void UseTiles(const Value& source) {
  Tiles tiles;
  for (const Value& row : source.At("mDatas").AsArray()) {
    tiles.mDatas.push_back({.TileName = row.At("TileName").AsString(),
                            .ExchangeKind = Named<Tiles::PuzzleObjectExchangeData::EXCHANGE_KIND>(row["ExchangeKind"]),
                            .Kind = Named<PO_KIND>(row["Kind"]),
                            .PlacableKind = Named<PO_PLACABLE_KIND>(row["PlacableKind"])});
  }
  for (const Value& row : source.At("mBgDatas").AsArray()) {
    tiles.mBgDatas.push_back({.TileName = row.At("TileName").AsString()});
  }
  tiles.Initialize();
}

// The start popup reads these to choose its hints.
void NoteWhatAppears(BoardParameterData& board) {
  for (int x = 0; x < PUZZLE_MAX_WIDTH; ++x) {
    for (int y = 0; y < PUZZLE_MAX_HEIGHT; ++y) {
      const BoardParameterData::TileObject tile = board.GetTileObject(x, y);
      for (const int16_t index : {tile.mObjectTileExchangeIndex, tile.mOverlayExchangeIndex}) {
        if (index != BoardParameterData::kNoTile) {
          board.mAppearancePOKinds.insert(Tiles::Current().TileExchangeArray[index].Kind);
        }
      }
      board.mWarpExist |= tile.mWarpExchangeIndex != BoardParameterData::kNoTile;
    }
  }
}

BoardParameterData ReadBoard(const Value& sketch) {
  BoardParameterData board;
  try {
    board = BoardSketch::Read(BoardSketch::Split(sketch.AsString(), '\n'));
  } catch (const std::out_of_range&) {
    sketch.Fail("the board has an unknown word, or is larger than the field");
  }
  if (const auto fault = PuzzleBoard::FindFault(board)) sketch.Fail(fmt::format("the board is unsound: {}", *fault));
  NoteWhatAppears(board);
  board.mGrvEffectExist = sketch.AsString().find_first_of("<>^") != std::string::npos;
  return board;
}

PuzzleStageData ReadRules(const Value& source, int number) {
  const Value::Array& stars = source.At("stars").AsArray();
  if (stars.size() != 3) source.At("stars").Fail("three scores are needed");
  PuzzleStageData rules{.StageID = number,
                        .BoardID = number,
                        .Colornum = source.At("colors").AsInt(),
                        .MoveLimit = source.At("moves").AsInt(),
                        .mScoreThrStar1 = stars[0].AsInt(),
                        .mScoreThrStar2 = stars[1].AsInt(),
                        .mScoreThrStar3 = stars[2].AsInt()};
  for (const auto& [name, count] : source.At("goals").AsMap()) {
    const auto goal = Named<PO_CONDITION_KIND>(name);
    if (goal <= PO_CONDITION_KIND::COLOR_P && static_cast<int>(goal) >= rules.Colornum) {
      count.Fail(fmt::format("the stage does not deal {}", name));
    }
    rules.mClearConditions.push_back({goal, count.AsInt()});
  }
  rules.mSPSpawnDatas = FromValue<std::vector<PuzzleStageData::SPSpawnData>>(source["spawns"]);
  return rules;
}

void ConvertStage(Baking& baking, const SourceFile& file) {
  const Value source = ReadYamlFile(file.path);
  source.AllowOnly({"number", "colors", "moves", "goals", "stars", "spawns", "board"});
  const int number = source.At("number").AsInt();
  AddTable(baking, fmt::format("StageData{:06}", number), ToValue(ReadRules(source, number)), file);
  AddTable(baking, fmt::format("BoardParamterData{:06}", number), ToValue(ReadBoard(source.At("board"))), file);
}

}  // namespace

void ConvertStages(Baking& baking, std::string_view folder) {
  if (baking.List(folder, ".stage").empty()) return;
  for (const SourceFile& file : baking.List("data", ".yaml")) {
    if (file.baseName() == "PuzzleObjectExchangeData") UseTiles(ReadYamlFile(file.path));
  }
  // One at a time: the game's tables belong to this thread.
  for (const SourceFile& file : baking.List(folder, ".stage")) {
    baking.Try(file.path.native(), [&] { ConvertStage(baking, file); });
  }
}

}  // namespace jorvel
