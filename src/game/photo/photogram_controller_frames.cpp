// The sprites of the photo frames that the player owns, kept ready so that the frame selection can lay the chosen one
// over a picture at once. Through the scene's sprite cache when it has one, else by loading each frame's atlas.

#include "engine/render/sprite_atlas.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/photo/photogram_controller.h"
#include "game/photo/views/photogram_select_frame.h"
#include "game/save/items/item.h"
#include "game/save/the_save.h"

namespace jorvel {

namespace {

constexpr std::string_view kFrameAtlasPrefix = "PhotoFrame";
// A frame whose sprite never arrives must not hold photo mode up for ever; it goes without a sprite.
constexpr float kFrameLoadLimitSeconds = 10;

std::string FrameAddress(int frameId) { return std::string(kFrameAtlasPrefix) + std::to_string(frameId); }

// The frame id in an atlas's name, "PhotoFrame" followed by the id.
std::optional<int> FrameIdOfAtlas(std::string_view name) {
  if (!name.starts_with(kFrameAtlasPrefix)) return std::nullopt;
  name.remove_prefix(kFrameAtlasPrefix.size());
  int id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return id;
}

}  // namespace

Task<> PhotogramController::LoadOwnedFrames() {
  co_await WaitUntil([] { return Masters().mPhotoFrameDatas != nullptr; });
  const Data::User::Item& items = *TheSave().mItem;
  for (const auto& [key, row] : Masters().mPhotoFrameDatas->datas) {
    if (items.HasPhotoFrame(key)) LoadFrame(row.id);
  }
  const double started = Time::realTime();
  co_await WaitUntil([this, started] {
    const bool loading = std::ranges::any_of(m_FrameLoading, [](const auto& entry) { return entry.second; });
    return !loading || Time::realTime() - started > kFrameLoadLimitSeconds;
  });
  TheSave().mItem->OnGetPhotoFrame.Add(this, [this](int id) {
    const auto* table = Masters().mPhotoFrameDatas.get();
    const auto* row = table ? table->datas.Find(id) : nullptr;
    if (row && !m_FrameAtlasKey.contains(row->id)) LoadFrame(row->id);
  });
}

void PhotogramController::LoadFrame(int frameId) {
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(FrameAddress(frameId));
  if (key == AddressableKeyEnum{}) return;
  if (m_SpriteContainer) {
    m_FrameAtlasKey.try_emplace(frameId, key);
    m_FrameLoading[frameId] = true;
    StartTask([this, key, frameId]() -> Task<> {
      try {
        co_await m_SpriteContainer->Get(key, std::string(FRAME_SPRITE_NAME), this);
      } catch (const Cancelled&) {
        throw;
      } catch (const std::exception& error) {
        Log::Warning("The sprite of photo frame {} cannot be loaded: {}", frameId, error.what());
      }
      m_FrameLoading[frameId] = false;
    });
    return;
  }
  m_FrameLoading[frameId] = true;
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      key, Bind(this, [this, frameId](std::shared_ptr<SpriteAtlas> atlas) {
        m_FrameLoading[frameId] = false;
        if (!atlas) return;
        const std::optional<int> id = FrameIdOfAtlas(atlas->name());
        if (!id) return;
        m_FrameAtlas.try_emplace(*id, atlas);
        m_FrameLoading[*id] = false;
      }));
}

void PhotogramController::SelectFrameSprite(int frameId) {
  if (!m_SpriteContainer) {
    const auto found = m_FrameAtlas.find(frameId);
    const std::shared_ptr<Sprite> sprite =
        found != m_FrameAtlas.end() ? found->second->GetSprite(FRAME_SPRITE_NAME) : nullptr;
    if (m_SelectFrame) m_SelectFrame->SetPhotoFrameSprite(sprite);
    return;
  }
  const auto known = m_FrameAtlasKey.find(frameId);
  if (known == m_FrameAtlasKey.end()) {
    if (m_PrevSelectFrameKey != AddressableKeyEnum{}) {
      m_SpriteContainer->ReleaseIfNeed(m_PrevSelectFrameKey, std::string(FRAME_SPRITE_NAME));
    }
    m_PrevSelectFrameKey = {};
    if (m_SelectFrame) m_SelectFrame->SetPhotoFrameSprite(nullptr);
    return;
  }
  const AddressableKeyEnum key = known->second;
  StartTask([this, key]() -> Task<> {
    std::shared_ptr<Sprite> sprite;
    try {
      // A reference of the choice's own, apart from the one that the coordinator holds for its lifetime.
      sprite = co_await m_SpriteContainer->Get(key, std::string(FRAME_SPRITE_NAME));
    } catch (const Cancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning("A chosen photo frame's sprite cannot be loaded; the frame shown stays: {}", error.what());
      co_return;
    }
    if (m_PrevSelectFrameKey != AddressableKeyEnum{}) {
      m_SpriteContainer->ReleaseIfNeed(m_PrevSelectFrameKey, std::string(FRAME_SPRITE_NAME));
    }
    m_PrevSelectFrameKey = key;
    if (m_SelectFrame) m_SelectFrame->SetPhotoFrameSprite(sprite);
  });
}

void PhotogramController::ReleaseFrameSprites() {
  m_FrameAtlas.clear();
  if (m_PrevSelectFrameKey != AddressableKeyEnum{} && m_SpriteContainer) {
    m_SpriteContainer->ReleaseIfNeed(m_PrevSelectFrameKey, std::string(FRAME_SPRITE_NAME));
  }
  m_PrevSelectFrameKey = {};
}

}  // namespace jorvel
