/*
 * Hands out sprites from shared atlas records and counts the holders of each sprite. Requests for
 * the same atlas meet at one record and wait until its loading flag falls. Releasing lowers a
 * sprite's count, and removing the last sprite drops the whole record. A record can vanish or be
 * replaced during a wait, so the code looks it up by key again instead of trusting an earlier
 * find.
 */
#include "game/assets/sprite_container.h"

#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/core/text/text_extensions.h"
#include "game/core/variables/variables.h"

namespace jorvel {

REGISTER_COMPONENT(SpriteContainer);

Task<std::shared_ptr<SpriteContainer::AtlasRef>> SpriteContainer::GetOrCreateReference(AddressableKeyEnum key) {
  const std::string_view address = AddressableKeyHelper::GetAddress(key);
  if (!AddressableKeyHelper::GetAssetPath(key).ends_with(".spriteatlas")) {
    throw std::invalid_argument(fmt::format("{} is not sprite atlas key.", address));
  }
  // A destroyed container makes no new record, so the lookup below finds none and the call throws.
  if (!Holds(key) && !isDestroyed()) {
    // The record enters the map before the load starts, so that a second request finds it and
    // waits instead of loading again. The callback shares ownership, so an answer that comes after
    // Clear still has a valid record to write to.
    const auto made = m_CacheData[key] = std::make_shared<AtlasRef>();
    const auto finish = [made](std::shared_ptr<SpriteAtlas> atlas) {
      made->loading = false;
      made->m_Atlas = std::move(atlas);
    };
    // One that is cached keeps the priority that it has.
    if (const auto cached = ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(key)) {
      finish(cached);
    } else {
      // A failed load also ends the waiting, with a null atlas. Get turns that into an error,
      // while Load accepts it.
      ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(key, finish);
    }
  }

  // The container may be destroyed during the wait, so it is reached through a checked reference.
  // If the key was dropped and requested again meanwhile, this waits for the new record.
  const auto current = [self = Ref(this), key] {
    return self && self->Holds(key) ? self->m_CacheData.at(key) : nullptr;
  };
  co_await WaitUntil([current] { return !current() || !current()->loading; });
  if (!current()) throw std::runtime_error(fmt::format("The atlas {} was dropped while it loaded", address));
  co_return current();
}

Task<std::shared_ptr<Sprite>> SpriteContainer::Get(AddressableKeyEnum key, std::string spriteName,
                                                   Ref<Component> holder) {
  const std::shared_ptr<AtlasRef> atlas = co_await GetOrCreateReference(key);
  if (!atlas->m_Atlas) {
    throw std::runtime_error(fmt::format("The atlas {} did not load", AddressableKeyHelper::GetAddress(key)));
  }
  const auto [entry, isNew] = atlas->sprites.try_emplace(spriteName);
  SpriteRef& held = entry->second;
  // A name that the atlas lacks is stored as a null sprite and counted like the others, so it is
  // not looked up again while held.
  if (isNew) held.sprite = atlas->m_Atlas->GetSprite(spriteName);
  ++held.m_Count;
  if (holder && !holder->isDestroyed()) {
    // Each call adds one count and one subscription, so a holder that took the sprite twice gives
    // it back twice: the count goes from 2 to 0 when it is destroyed.
    held.m_RxDisp += holder->destroyed().Add(this, [this, key, spriteName] { ReleaseIfNeed(key, spriteName); });
  }
  co_return held.sprite;
}

Task<> SpriteContainer::Load(AddressableKeyEnum key) { co_await GetOrCreateReference(key); }

SpriteContainer::SpriteRef* SpriteContainer::FindSprite(AddressableKeyEnum key, const std::string& spriteName) {
  if (!Holds(key)) return nullptr;
  auto& sprites = m_CacheData.at(key)->sprites;
  const auto found = sprites.find(spriteName);
  return found == sprites.end() ? nullptr : &found->second;
}

void SpriteContainer::ReleaseIfNeed(AddressableKeyEnum key, const std::string& spriteName) {
  SpriteRef* held = FindSprite(key, spriteName);
  if (held && --held->m_Count < 1) ForceRelease(key, spriteName);
}

void SpriteContainer::ForceRelease(AddressableKeyEnum key, const std::string& spriteName) {
  if (!FindSprite(key, spriteName)) return;
  auto& sprites = m_CacheData.at(key)->sprites;
  sprites.erase(spriteName);
  // A record that Load made earlier goes as well once its last sprite is released. The atlas stays
  // in ResManager's cache under its own priority.
  if (sprites.empty()) m_CacheData.erase(key);
}

bool SpriteContainer::TryApply(Ref<Component> holder, std::string_view variableName,
                               std::span<const AtlasTargetInfo> targets) {
  if (targets.empty() || !SceneVariables::Instance()) return false;
  const Ref<SpriteContainer> container = SceneVariables::Instance()->Get<SpriteContainer>(variableName);
  if (!container) return false;
  for (const AtlasTargetInfo& target : targets) target.Apply(*container, holder);
  // True means that the targets were handed on, not that the images are filled, as the sprites may
  // come later.
  return true;
}

void SpriteContainer::AtlasTargetInfo::Apply(SpriteContainer& container, Ref<Component> holder) const {
  if (!m_Data || IsNullOrWhitespace(m_Key) || IsNullOrWhitespace(m_SpriteName)) return;
  // The target is copied into the task, since the caller's list may be gone before the sprite
  // arrives.
  container.StartTask([&container, holder, target = *this]() -> Task<> {
    try {
      const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(target.m_Key);
      const std::shared_ptr<Sprite> sprite = co_await container.Get(key, target.m_SpriteName, holder);
      // The image may have been destroyed during the wait, hence the second check.
      if (target.m_Data) target.m_Data->SetSprite(sprite);
    } catch (const Cancelled&) {
      // Cancellation passes through, so that it ends the task and is not logged as a failed
      // sprite.
      throw;
    } catch (const std::exception& error) {
      Log::Debug("The sprite {}/{} was not applied: {}", target.m_Key, target.m_SpriteName, error.what());
    }
  });
}

void SpriteContainer::AtlasTargetInfo::Describe(ComponentFields<AtlasTargetInfo>& f) {
  f("m_Data", &AtlasTargetInfo::m_Data).Optional();
  f("m_Key", &AtlasTargetInfo::m_Key);
  f("m_SpriteName", &AtlasTargetInfo::m_SpriteName);
}

}  // namespace jorvel
