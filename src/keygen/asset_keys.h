// AddressableKeyEnum and its table, from asset_keys.txt and asset_paths.txt.
#pragma once

#include "keygen/source.h"

namespace jorvel::keygen {

Generated GenerateAssetKeys(const std::filesystem::path& folder);

}  // namespace jorvel::keygen
