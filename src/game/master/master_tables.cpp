/*
 * Gives out the shared set of master tables and turns an asset load into bytes or nothing;
 * LoadMasterTable builds on that, so a missing asset reaches its caller as null.
 */
#include "game/master/master_tables.h"

#include "engine/prefab/resources.h"
#include "game/assets/res_manager.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {

MasterTables& Masters() { return GameStatic<MasterTables>(); }

void FetchMasterBytes(const std::string& address, const std::function<void(std::optional<ByteSpan>)>& done) {
  ResManager::Instance().AddressableLoadAsset<TextAsset>(address, [done](const std::shared_ptr<TextAsset>& file) {
    done(file ? std::optional(file->bytes()) : std::nullopt);
  });
}

}  // namespace jorvel
