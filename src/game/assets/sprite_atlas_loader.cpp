/*
 * Answers atlas requests in a detached task that waits until the bundles are initialised and then
 * loads the tag as an address.
 */
#include "game/assets/sprite_atlas_loader.h"

#include "engine/prefab/fields.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"

namespace jorvel {
namespace {

Task<> loadAssetBundleAsync(std::string tag, Callback<std::shared_ptr<SpriteAtlas>> callback) {
  co_await WaitUntil([] { return AddressablePseudo::Instance().IsInitialised(); });
  // No priority is given, so the atlas is cached at the default, Scene, and is dropped with the
  // other assets of that level.
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(tag, callback);
}

}  // namespace

REGISTER_COMPONENT(SpriteAtlasLoader);

void SpriteAtlasLoader::RequestAtlas(std::string tag, Callback<std::shared_ptr<SpriteAtlas>> callback) {
  Detach(loadAssetBundleAsync(std::move(tag), std::move(callback)), this);
}

}  // namespace jorvel
