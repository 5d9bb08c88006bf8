// Loads one master table into its place in `Masters()`.
#pragma once

#include "engine/prefab/resources.h"
#include "game/assets/res_manager.h"
#include "game/master/master_tables.h"

namespace jorvel {

// The place is null meanwhile, and stays so when the table is missing or damaged.
template <class Table>
Task<> LoadTable(AssetAddress address, std::shared_ptr<Table> MasterTables::* place) {
  Masters().*place = nullptr;
  const auto asset = co_await ResManager::Instance().Load<TextAsset>(address, CachePriority::None);
  if (asset) Masters().*place = DecodeMasterTable<Table>(address.text, asset->bytes());
}

}  // namespace jorvel
