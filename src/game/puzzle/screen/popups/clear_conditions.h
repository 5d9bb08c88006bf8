// A stage's goals as the start and pause popups show them: a row of icons, and pages that explain its pieces.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/ref.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel {

class Sprite;
class Transform;
class SpriteAtlas;
struct BoardParameterData;
struct PuzzleStageData;

namespace ClearConditions {

// Null when the goal has no picture, or needs the board's atlas and that is null.
std::shared_ptr<Sprite> PictureOf(Define::Puzzle::PO_CONDITION_KIND condition, const SpriteAtlas* atlas);
// How many of each goal are still to be reached, as the board counts them.
using GoalsLeft = std::map<Define::Puzzle::PO_CONDITION_KIND, int>;

// Replaces the grid's children. Each goal shows its count from `left` where that names it, with a tick once none is
// left, and otherwise the stage's whole count.
Task<> ShowIcons(Ref<Transform> grid, std::shared_ptr<const PuzzleStageData> stage, GoalsLeft left = {});

// Colours, then gravity and warps, then each other kind of piece once. There is always a page.
std::vector<Define::Puzzle::TutorialData::TutorialPageData> HelpPages(const PuzzleStageData& stage,
                                                                      const BoardParameterData& board);
// Ends when the player has closed the pages.
Task<> ShowHelp(std::shared_ptr<const PuzzleStageData> stage);

}  // namespace ClearConditions
}  // namespace jorvel
