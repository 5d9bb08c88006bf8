// Turns the readable sources under content/ into the bundles and catalogs that the game loads: converts each folder,
// loads every asset once to check it and learn what it needs, sorts the assets into bundles, and writes what changed.
// docs/content.md describes the sources.
#pragma once

#include "tools/bake/output.h"

namespace jorvel {

struct BakeOptions {
  std::filesystem::path sources;
  std::filesystem::path tree;
  std::filesystem::path cache;
  // The list of the keys that may stay without content (see excuses.h); with none, any may.
  std::filesystem::path keysWithoutContent = {};
};

struct BakeResult {
  // One line each, starting with the file. When there is any, nothing was written.
  std::vector<std::string> problems;
  size_t assets = 0;
  OutputFigures output;
  std::vector<const AddressableEntry*> keysWithoutContent;
  // Those of them whose content is still being made.
  std::vector<const AddressableEntry*> keysBeingDrawn;
};

// Enciphers with the keys of the current settings. No engine may be running.
BakeResult Bake(const BakeOptions& options);

}  // namespace jorvel
