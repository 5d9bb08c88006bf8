// A stage's rules as the puzzle and the stage's start popup take them: loaded, and checked once before anything draws
// them, so that both refuse a stage that cannot be played in the same words.
#pragma once

#include "game/puzzle/puzzle_game.h"

namespace jorvel {

struct PuzzleObjectDatas;
struct PuzzleStageData;

// Why rules cannot be played: a goal that the puzzle does not count or, when the table of pieces is given, a spawn of a
// piece that it cannot make.
std::optional<std::string> FindRulesFault(const PuzzleStageData& rules, const PuzzleObjectDatas* pieces);

// The rules of that stage data id, initialised; null, with a warning that says why, when they are missing, damaged or
// cannot be played. Without a source they come from the game's assets.
Task<std::shared_ptr<PuzzleStageData>> LoadPlayableRules(PuzzleGame::RecordSource source, int stageDataId,
                                                         const PuzzleObjectDatas* pieces);

}  // namespace jorvel
