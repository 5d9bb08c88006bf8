// Shares atlases and their sprites among the objects of one scene, and counts who holds each sprite. A scene that has
// one names it "SpriteContainer" in its variables. The atlases themselves stay in `ResManager`'s cache.
//
//   mIcon->SetSprite(co_await container->Get(AddressableKeyEnum::HudAtlas, "Coin", this));
#pragma once

#include "engine/render/sprite_atlas.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Image;

class SpriteContainer : public Types::ComponentEx {
 public:
  // One image to be filled from an atlas.
  struct AtlasTargetInfo {
    Ref<Image> m_Data;
    // The atlas's address.
    std::string m_Key;
    std::string m_SpriteName;

    // Fills it when the sprite has come. A failure leaves the image as it was.
    void Apply(SpriteContainer& container, Ref<Component> holder) const;

    static void Describe(ComponentFields<AtlasTargetInfo>& f);
  };

  // Null when the atlas has no such sprite. The reference goes back when `holder` is destroyed; without one, by
  // `ReleaseIfNeed`. Throws std::invalid_argument for a key that is no atlas, and std::runtime_error when the atlas
  // does not load, or is dropped meanwhile.
  Task<std::shared_ptr<Sprite>> Get(AddressableKeyEnum key, std::string spriteName, Ref<Component> holder = nullptr);
  // Holds the atlas without taking a sprite. One that does not load is no error here.
  Task<> Load(AddressableKeyEnum key);

  // Both do nothing for a sprite that is not held. The second drops it whoever holds it.
  void ReleaseIfNeed(AddressableKeyEnum key, const std::string& spriteName);
  void ForceRelease(AddressableKeyEnum key, const std::string& spriteName);
  void Clear() { m_CacheData.clear(); }

  bool Holds(AddressableKeyEnum key) const { return m_CacheData.contains(key); }

  // Applies each from the container that the scene's variables have under that name. False when there is none, or
  // nothing to apply.
  static bool TryApply(Ref<Component> holder, std::string_view variableName, std::span<const AtlasTargetInfo> targets);

 private:
  struct SpriteRef {
    std::shared_ptr<Sprite> sprite;
    int m_Count = 0;
    // To the destruction of the holders.
    Subscriptions m_RxDisp;
  };

  struct AtlasRef {
    bool loading = true;
    std::shared_ptr<SpriteAtlas> m_Atlas;
    std::map<std::string, SpriteRef> sprites;
  };

  void OnDestroy() override { Clear(); }

  Task<std::shared_ptr<AtlasRef>> GetOrCreateReference(AddressableKeyEnum key);
  SpriteRef* FindSprite(AddressableKeyEnum key, const std::string& spriteName);

  std::map<AddressableKeyEnum, std::shared_ptr<AtlasRef>> m_CacheData;
};

}  // namespace jorvel
