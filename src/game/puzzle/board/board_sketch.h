// A board written as text, for tests and tools. It reads the current exchange tables.
//
// A sketch has its top row first, and its lower left cell is (0, 0). Each cell is a word:
//   r g b y o p  colours     Fr +r  with the bird or the moves form     - | * Mr  stripes, bomb, mirror ball
//   W1 wood box   K1 cookie   Wr1 Jr1 coloured box and jam cookie   D doll   DD large doll   f flower   any tile's name
//   .  empty     ?  random     =  under a large piece     #  no cell
//   S  spawn point     N  the same for colours only     X  fall point
// After a slash come an overlay (B1 bubble, C1 cage), a gravity (v < > ^) or a warp (wi0, wo0): "r/B2", "#/>", "S/<".
#pragma once

#include "game/puzzle/board_parameter_data.h"

namespace jorvel::BoardSketch {

// Throws std::out_of_range for an unknown word, or a cell outside the field.
BoardParameterData Read(const std::vector<std::string>& rows);
// The short word for a tile; for a tile that has none, its name.
std::string WordOf(const std::string& tileName);
// Leaves out empty parts.
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace jorvel::BoardSketch
