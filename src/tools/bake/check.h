// Loads every asset as the game will, which finds what is wrong with it and what it needs.
#pragma once

#include "tools/bake/baking.h"

namespace jorvel {

// Fills in each asset's `needs`. It runs an engine of its own, so there must be no other.
void CheckAssets(Baking& baking);

}  // namespace jorvel
