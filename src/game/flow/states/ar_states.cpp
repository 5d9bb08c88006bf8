/*
 * Loads the atlases of the two AR states before each reports itself ready, and drops them when the
 * menu is left for the title or the city.
 */
#include "game/flow/states/ar_states.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "game/assets/res_manager.h"

namespace jorvel {
REGISTER_COMPONENT(GameStateARMenu);
REGISTER_COMPONENT(GameStateARSnapShot);

namespace {

// Waits for every atlas to answer, loaded or not: a screen without its pictures still lets the player out.
Task<> LoadAtlases(std::vector<AddressableKeyEnum> keys) {
  std::vector<Completion<std::shared_ptr<SpriteAtlas>>> loads;
  for (const AddressableKeyEnum key : keys) {
    loads.push_back(ResManager::Instance().Load<SpriteAtlas>(key, CachePriority::Manual));
  }
  // Every load has been requested before the first wait, so one slow atlas does not hold back the
  // requests for the others.
  for (auto& load : loads) co_await load;
}

}  // namespace

Task<> GameStateARMenu::LoadGameState() {
  co_await LoadAtlases({AddressableKeyEnum::ARHudAtlas});
  LoadGameStateFinished();
}

void GameStateARMenu::Unload() {
  GameState::Unload();
  // For any other next state, such as the snapshot, both atlases stay cached. The stamp atlas is
  // dropped here although only the snapshot loads it.
  if (mNextGameStateKey == "Title" || mNextGameStateKey == "City") {
    ResManager::Instance().RemoveAddressableCache(AddressableKeyEnum::ARHudAtlas);
    ResManager::Instance().RemoveAddressableCache(AddressableKeyEnum::ARStampAtlas);
  }
}

Task<> GameStateARSnapShot::LoadGameState() {
  co_await LoadAtlases({AddressableKeyEnum::ARHudAtlas, AddressableKeyEnum::ARStampAtlas});
  LoadGameStateFinished();
}

}  // namespace jorvel
