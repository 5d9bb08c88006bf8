// The rules of one puzzle: its board, colours, moves, goals and star scores.
#pragma once

#include "engine/codec/record.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

struct PuzzleStageData {
  struct ClearConditionData {
    Define::Puzzle::PO_CONDITION_KIND ConditionKind{};
    int32_t NeedNum = 0;

    static void Describe(MapFields<ClearConditionData>& f);
  };

  // When a piece other than a plain colour comes with the refill.
  struct SPSpawnData {
    Define::Puzzle::PO_KIND Kind{};
    Define::Puzzle::PO_SPAWN_KIND SpawnKind{};
    int32_t ExistMaxNum = 0;
    int32_t SpawnMaxNum = 0;
    int32_t SpawnRatio = 100;

    static void Describe(MapFields<SPSpawnData>& f);
  };

  int32_t StageID = 0;
  int32_t BoardID = 0;
  int32_t Colornum = 6;
  int32_t MoveLimit = 30;
  std::vector<ClearConditionData> mClearConditions;
  int32_t mScoreThrStar1 = 0;
  int32_t mScoreThrStar2 = 2000;
  int32_t mScoreThrStar3 = 3000;
  std::vector<SPSpawnData> mSPSpawnDatas;
  NullableString Comment;
  // Made by Initialize. Of two conditions of one kind, the later counts.
  OrderedMap<Define::Puzzle::PO_CONDITION_KIND, ClearConditionData> mClearConditionDicts;

  void Initialize();

  static void Describe(MapFields<PuzzleStageData>& f);
};

}  // namespace jorvel
