// Decides which key each asset gives content to, which bundle it goes into, and whether that is downloaded.
#pragma once

#include "tools/bake/baking.h"

namespace jorvel {

// Sorts the assets, drops and reports those that repeat a name or a key, and fills in each one's `key`.
void MatchKeys(Baking& baking);

// Fills in `label` and `bundle`, from `key` and `needs`. Reports an asset that could arrive before one that it needs.
void AssignBundles(Baking& baking);

// Leaves out the keys that need none: source folders, shaders and models.
std::vector<const AddressableEntry*> KeysWithoutContent(std::span<const BakedAsset> assets);

}  // namespace jorvel
