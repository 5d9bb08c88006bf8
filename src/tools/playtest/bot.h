// A greedy player: it looks no further than the tap at hand, sees only the board and the goals, and uses no booster.
// `jorvel-playtest` and the driver's `solve` both play with it.
#pragma once

#include <optional>

#include "game/puzzle/puzzle_game.h"

namespace jorvel {

// The cell to tap on a board at rest, within what a tutorial allows. Empty when there is no move.
std::optional<Vector2Int> ChooseTap(const PuzzleGame& game);

}  // namespace jorvel
