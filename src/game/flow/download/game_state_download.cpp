/*
 * Asks the device to stay awake while the download state lasts, loads the atlas before reporting
 * the state as loaded, and hands sleep back to the system on unload.
 */
#include "game/flow/download/game_state_download.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "game/assets/res_manager.h"
#include "platform/device/device.h"

namespace jorvel {

REGISTER_COMPONENT(GameStateDownload);

Task<> GameStateDownload::LoadGameState() {
  Device::Current().Request("never sleep");
  co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::DownloadAtlas);
  LoadGameStateFinished();
}

void GameStateDownload::Unload() {
  Device::Current().Request("sleep as the system says");
  GameState::Unload();
}

}  // namespace jorvel
