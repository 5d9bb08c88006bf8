// What the puzzle scene loads and makes before its first stage, so that play has nothing to wait for.
#pragma once

#include <vector>

#include "game/assets/keys/addressable_keys.h"

namespace jorvel::PuzzlePreloads {

using Keys = std::vector<AddressableKeyEnum>;

Keys PreloadSeTable();
Keys Effects();
// One entry for each idle instance.
Keys PooledEffects(bool chanceStage);

}  // namespace jorvel::PuzzlePreloads
