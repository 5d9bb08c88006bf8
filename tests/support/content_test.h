// The fixture of tests of screens and other content: the game of `GameTest`, with short ways to the real baked assets.
// Every key loads, downloadable or not, and so does any other asset by its name. No server is involved.
//
//   const Ref<RewardItem> item = Instantiate<RewardItem>(AddressableKeyEnum::RewardItem, MakeCanvas());
#pragma once

#include "game/assets/res_manager.h"
#include "support/game_test.h"

namespace jorvel {

class ContentTest : public GameTest {
 protected:
  // Runs frames until it has loaded. Throws when there is no such asset.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> Load(const AssetAddress& address) {
    const std::shared_ptr<T> asset = Finish(ResManager::Instance().Load<T>(address));
    if (!asset) throw std::runtime_error("The content has no such asset: " + address.text);
    return asset;
  }

  Ref<SceneObject> Instantiate(const AssetAddress& prefab, Ref<Transform> parent = nullptr) {
    return Load<Prefab>(prefab)->Instantiate(parent);
  }
  // Gives the component of the instance's root.
  template <class T>
  Ref<T> Instantiate(const AssetAddress& prefab, Ref<Transform> parent = nullptr) {
    return Instantiate(prefab, parent)->template GetComponent<T>();
  }

  // A scene of content/scenes, at once.
  static Ref<Scene> OpenScene(std::string_view name);
  // A new canvas that covers the screen and takes taps.
  static Ref<Transform> MakeCanvas();
};

}  // namespace jorvel
