// A stage's source holds its rules and a sketch of its board, and becomes two records. See docs/content.md.
#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/puzzle/board/fall_search.h"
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

// A playable cell that no spawn point fills once it is emptied, since pieces fall only along gravity and warps.
std::optional<Vector2Int> FindUnreachableCell(const BoardParameterData& record) {
  PuzzleBoard board;
  board.Reset(PuzzleBoardUtil::CreateBgObjs(record));
  const FallSearch search(board, PO_SIZE::X1Y1, nullptr);
  std::set<std::pair<int, int>> reached;
  for (const PuzzleBgObject* spawn : board.SpawnPoints()) {
    // Rings were ruled out before, so each fall ends.
    for (Vector2Int cell = search.NextStep(spawn->mBoardPos).distpos; board.IsCanThroughBG(cell, PO_SIZE::X1Y1);
         cell = search.NextStep(cell).distpos) {
      if (!reached.emplace(cell.x, cell.y).second) break;
    }
  }
  for (const PuzzleBgObject& bg : board.Background()) {
    if (bg.mIsPlacable && !reached.contains({bg.mBoardPos.x, bg.mBoardPos.y})) return bg.mBoardPos;
  }
  return std::nullopt;
}

// Colours and specials come from play; the colours that are not dealt were refused before.
bool IsDealtOrMade(PO_CONDITION_KIND goal) { return goal <= PO_CONDITION_KIND::MIRRORBALL_P; }

bool IsDoll(PO_CONDITION_KIND goal) { return goal >= PO_CONDITION_KIND::DOLL_A && goal <= PO_CONDITION_KIND::DOLL_C; }

// Whether a piece that falls from the cell ends in a fall point.
bool FallsOut(const PuzzleBoard& board, Vector2Int cell) {
  const FallSearch search(board, PO_SIZE::X1Y1, nullptr);
  for (int steps = 0; steps <= PuzzleBoard::kCellCount; ++steps) {
    cell = search.NextStep(cell).distpos;
    if (const PuzzleBgObject* bg = board.GetPuzzleBgObject(cell); bg && bg->IsCollectable()) return true;
    if (!board.IsCanThroughBG(cell, PO_SIZE::X1Y1)) return false;
  }
  return false;
}

// A box or cookie of no colour yet takes one of the stage's colours when the board is built.
PO_KIND KindAtStart(PO_KIND kind) {
  if (IsBetween(kind, PO_KIND::COLOR_WOODBOX_RANDOM_1, PO_KIND::COLOR_WOODBOX_RANDOM_3)) {
    return KindAfter(PO_KIND::COLOR_WOODBOX_R_1,
                     static_cast<int>(kind) - static_cast<int>(PO_KIND::COLOR_WOODBOX_RANDOM_1));
  }
  if (kind == PO_KIND::COLOR_JAMCOOKIE_RANDOM_1) return PO_KIND::COLOR_JAMCOOKIE_R_1;
  return kind;
}

// How many pieces count for a goal at the start: a box that takes two hits is still one box, and a doll counts only
// if its way down leads to a fall point.
int CountOnBoard(const BoardParameterData& record, PO_CONDITION_KIND goal) {
  PuzzleBoard board;
  board.Reset(PuzzleBoardUtil::CreateBgObjs(record));
  const KindList& kinds = POConditionKindExchangeCountTable[goal];
  int count = 0;
  for (int x = 0; x < PUZZLE_MAX_WIDTH; ++x) {
    for (int y = 0; y < PUZZLE_MAX_HEIGHT; ++y) {
      const BoardParameterData::TileObject tile = record.GetTileObject(x, y);
      for (const int16_t index : {tile.mObjectTileExchangeIndex, tile.mOverlayExchangeIndex}) {
        if (index == BoardParameterData::kNoTile) continue;
        const PO_KIND kind = KindAtStart(Tiles::Current().TileExchangeArray[index].Kind);
        if (std::ranges::count(kinds, kind) && (!IsDoll(goal) || FallsOut(board, {x, y}))) ++count;
      }
    }
  }
  return count;
}

// Goals of obstacles ask for no more than the board holds and the spawns bring. The dandelion's seeds come from play.
void CheckGoalsCanBeMet(const Value& source, const PuzzleStageData& rules, const BoardParameterData& board) {
  for (const auto& [name, count] : source.At("goals").AsMap()) {
    const auto goal = Named<PO_CONDITION_KIND>(name);
    if (IsDealtOrMade(goal) || goal == PO_CONDITION_KIND::DANDELION) continue;
    const bool spawned = std::ranges::any_of(rules.mSPSpawnDatas, [&](const PuzzleStageData::SPSpawnData& spawn) {
      return std::ranges::count(POConditionKindExchangeCountTable[goal], spawn.Kind) > 0;
    });
    const int onBoard = CountOnBoard(board, goal);
    if (!spawned && count.AsInt() > onBoard) {
      count.Fail(fmt::format("the goal asks for {} {}, and the board holds {}", count.AsInt(), name, onBoard));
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
  if (const auto cell = FindUnreachableCell(board)) {
    sketch.Fail(fmt::format("no spawn point fills the cell ({}, {})", cell->x, cell->y));
  }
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
  if (rules.mScoreThrStar1 < 1 || rules.mScoreThrStar2 <= rules.mScoreThrStar1 ||
      rules.mScoreThrStar3 <= rules.mScoreThrStar2) {
    source.At("stars").Fail("the three scores must rise from above 0");
  }
  rules.mSPSpawnDatas = FromValue<std::vector<PuzzleStageData::SPSpawnData>>(source["spawns"]);
  for (const PuzzleStageData::SPSpawnData& spawn : rules.mSPSpawnDatas) {
    if (IsBetween(spawn.Kind, PO_KIND::COLOR_WOODBOX_RANDOM_1, PO_KIND::COLOR_WOODBOX_RANDOM_3)) {
      source.At("spawns").Fail(fmt::format("{} cannot be spawned", EnumName(spawn.Kind)));
    }
  }
  return rules;
}

void ConvertStage(Baking& baking, const SourceFile& file) {
  const Value source = ReadYamlFile(file.path);
  source.AllowOnly({"number", "colors", "moves", "goals", "stars", "spawns", "board"});
  const int number = source.At("number").AsInt();
  const PuzzleStageData rules = ReadRules(source, number);
  const BoardParameterData board = ReadBoard(source.At("board"));
  CheckGoalsCanBeMet(source, rules, board);
  AddTable(baking, fmt::format("StageData{:06}", number), ToValue(rules), file);
  AddTable(baking, fmt::format("BoardParamterData{:06}", number), ToValue(board), file);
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
