/*
 * Asks the resource manager for each listed address in turn, with a limit on how many requests are
 * open, and reports itself finished when the last has answered.
 */
#include "game/flow/scene_loader.h"

#include "engine/prefab/fields.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_state_manager.h"

namespace jorvel {
namespace {

constexpr int kMostLoadsAtOnce = 5;

}  // namespace

REGISTER_COMPONENT(SceneLoader);

void SceneLoader::Describe(ComponentFields<SceneLoader>& f) { f("mLoadInfos", &SceneLoader::mLoadInfos); }

void SceneLoader::LoadInfo::Describe(ComponentFields<LoadInfo>& f) {
  f("keyname", &LoadInfo::keyname);
  f("groupname", &LoadInfo::groupname);
}

Task<> SceneLoader::Load() {
  co_await WaitUntil([] { return GameStateManager::Instance().IsRemoteDataLoaded; });
  // Shared with the load callbacks, so the count stays valid for one that answers after this
  // routine is gone.
  const auto open = std::make_shared<int>(0);
  // Loops over a copy, so a change to the list during a wait cannot upset it.
  for (const LoadInfo& info : std::vector(mLoadInfos)) {
    if (info.keyname.empty()) continue;
    ++*open;
    ResManager::Instance().AddressableLoadAsset<Asset>(info.keyname, [open](std::shared_ptr<Asset>) { --*open; });
    // With 5 requests open the loop stops here until an answer brings the count down to 4.
    co_await WaitUntil([open] { return *open < kMostLoadsAtOnce; });
  }
  co_await WaitUntil([open] { return *open == 0; });
  mIsLoadFinished = true;
}

void SceneLoader::RemoveAddressableCacheAll() {
  for (const LoadInfo& info : mLoadInfos) {
    if (!info.keyname.empty()) ResManager::Instance().RemoveAddressableCache(info.keyname);
  }
}

}  // namespace jorvel
