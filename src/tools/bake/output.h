// Writes the baked tree: the bundles, the two catalogs and the loose files. asset_files.h has its layout.
#pragma once

#include "tools/bake/baking.h"

namespace jorvel {

struct OutputFigures {
  int bundles = 0;
  int bundlesWritten = 0;
  int64_t builtInBytes = 0;
  int64_t downloadBytes = 0;
};

// Leaves alone each file that is as it should be, and removes those of earlier bakes that no longer belong.
// Throws std::system_error when a file cannot be written.
OutputFigures WriteTree(Baking& baking, const std::filesystem::path& tree);

}  // namespace jorvel
