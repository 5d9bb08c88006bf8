// The paths along which a light shows the player how pieces will flow, on boards whose gravity is not plainly down.
#pragma once

#include "game/puzzle/board/puzzle_board.h"

namespace jorvel {

// From the cell before its first marked cell to the cell after its last.
using GravityLine = std::vector<Define::Puzzle::GrvEftMoveInfo>;

// None unless some cell is marked to pull left, right or up.
std::vector<GravityLine> CreateGravityLine(const PuzzleBoard& board);

}  // namespace jorvel
