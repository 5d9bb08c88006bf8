/*
 * Waits at start for the master table, after which each call of UpdateEngineSetting copies the
 * ratio, loss threshold and interval of one offered setting into the mNo1 fields. mNo1Enable tells
 * InitEngine whether there is anything to reset.
 */
#include "game/shop/orvo_engine_manager.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "game/master/master_tables.h"
#include "game/master/shop/orvo_engine_datas.h"
#include "game/shop/shop_manager.h"

namespace jorvel {

REGISTER_COMPONENT(OrvoEngineManager);

void OrvoEngineManager::Start() {
  StartRoutine([this]() -> Task<> {
    IsInitilized = false;
    co_await WaitUntilTimeless([] { return Masters().mOrvoEngineDatas != nullptr; });
    IsInitilized = true;
  });
}

void OrvoEngineManager::UpdateEngineSetting() {
  const auto table = Masters().mOrvoEngineDatas;
  // Returning here leaves the earlier choice untouched.
  if (!IsInitilized || !table) return;
  mNo1Enable = false;
  for (const auto& setting : table->sortedlist) {
    // Asking starts the offer's sale, so every one is asked for.
    const bool offered = ShopManager::GetSpecialOfferItemByShopId(setting.shopid) != nullptr;
    // The first match in list order wins: once mNo1Enable is set, later settings are still asked
    // for but not copied.
    if (!offered || mNo1Enable || setting.kind != static_cast<int>(Define::OrvoEngine::Kind::NO01_PO_RATIO)) continue;
    mNo1Ratio = setting.ratio;
    mNo1LoseCountThr = setting.losecountthr;
    mNo1Interval = setting.interval;
    mNo1Enable = true;
  }
}

}  // namespace jorvel
