/*
 * Lists the stored fields of a puzzle's rules and derives the lookup of clear conditions by kind.
 * The lookup is not among the stored fields, so Initialize has to run after a record is read and
 * again after mClearConditions changes.
 */
#include "game/master/stages/puzzle_stage_data.h"

namespace jorvel {

void PuzzleStageData::Initialize() {
  // Emptied first, so that a repeated call leaves no kind that the list has since lost.
  mClearConditionDicts.clear();
  // Two conditions of one kind that need 10 and 20 leave 20 in the map, while the list keeps both.
  for (const ClearConditionData& condition : mClearConditions)
    mClearConditionDicts[condition.ConditionKind] = condition;
}

void PuzzleStageData::Describe(MapFields<PuzzleStageData>& f) {
  f("StageID", &PuzzleStageData::StageID);
  f("BoardID", &PuzzleStageData::BoardID);
  f("Colornum", &PuzzleStageData::Colornum);
  f("MoveLimit", &PuzzleStageData::MoveLimit);
  f("mClearConditions", &PuzzleStageData::mClearConditions);
  f("mScoreThrStar1", &PuzzleStageData::mScoreThrStar1);
  f("mScoreThrStar2", &PuzzleStageData::mScoreThrStar2);
  f("mScoreThrStar3", &PuzzleStageData::mScoreThrStar3);
  f("mSPSpawnDatas", &PuzzleStageData::mSPSpawnDatas);
  f("Comment", &PuzzleStageData::Comment);
}

void PuzzleStageData::ClearConditionData::Describe(MapFields<ClearConditionData>& f) {
  f("ConditionKind", &ClearConditionData::ConditionKind);
  f("NeedNum", &ClearConditionData::NeedNum);
}

void PuzzleStageData::SPSpawnData::Describe(MapFields<SPSpawnData>& f) {
  f("Kind", &SPSpawnData::Kind);
  f("SpawnKind", &SPSpawnData::SpawnKind);
  f("ExistMaxNum", &SPSpawnData::ExistMaxNum);
  f("SpawnMaxNum", &SPSpawnData::SpawnMaxNum);
  f("SpawnRatio", &SPSpawnData::SpawnRatio);
}

}  // namespace jorvel
