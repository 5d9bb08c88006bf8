#include "game/master/master_tables.h"

#include "game/core/lifetime/game_static.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

MasterTables& Masters() { return GameStatic<MasterTables>(); }

void FetchMasterBytes(const std::string& address, const std::function<void(std::optional<ByteSpan>)>& done) {
  NotBuiltYet(fmt::format("ResManager::AddressableLoadAsset with CachePriority::Scene, for {}", address));
  done(std::nullopt);
}

}  // namespace jorvel
