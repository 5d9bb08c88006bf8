/*
 * Fills a popup with one character and loads the large picture in the background. `InitPopup` sets
 * the texts and colours at once, then starts one routine for the picture and, where there is a
 * scroll bar, one for that, stopping those of an earlier call. The picture comes from the scene's
 * sprite container when there is one, otherwise from the resource manager through the popup's own
 * caches. Names taken from the container are recorded, so that they can be released on the next
 * `InitPopup` or on destruction.
 */
#include "game/social/friends/popups/character_info_popup.h"

#include <fmt/format.h>

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/core/variables/variables.h"

namespace jorvel {

REGISTER_COMPONENT(CharacterInfoPopup);

void CharacterInfoPopup::Describe(ComponentFields<CharacterInfoPopup>& f) {
  f.Base<PopupBase>();
  f("m_CharacterName", &CharacterInfoPopup::m_CharacterName);
  f("m_CharacterMask", &CharacterInfoPopup::m_CharacterMask).Optional();
  f("m_CharacterImage", &CharacterInfoPopup::m_CharacterImage);
  f("m_CharacterImageGroup", &CharacterInfoPopup::m_CharacterImageGroup);
  f("m_DescText", &CharacterInfoPopup::m_DescText).Optional();
  f("m_Scroll", &CharacterInfoPopup::m_Scroll).Optional();
  f("m_CrayonGraphic", &CharacterInfoPopup::m_CrayonGraphic);
  f.Handler("OnClick_Close", &CharacterInfoPopup::OnClick_Close);
}

// Ids are padded to three digits: 7 gives `FriendHOLLIN007` here and `FriendHOLLINChara007_A` in
// `PictureSprite`.
std::string CharacterInfoPopup::PictureAtlas(int imageId) { return fmt::format("FriendHOLLIN{:03}", imageId); }

std::string CharacterInfoPopup::PictureSprite(int imageId) { return fmt::format("FriendHOLLINChara{:03}_A", imageId); }

Vector2 CharacterInfoPopup::FitToMask(Vector2 natural, float maskHeight) {
  if (maskHeight <= 0 || natural.y <= maskHeight) return natural;
  // A picture of 800 by 1000 in a mask 500 high becomes 400 by 500. The check above ensures that
  // the divisor is greater than zero.
  return {natural.x * maskHeight / natural.y, maskHeight};
}

void CharacterInfoPopup::Awake() {
  if (const Ref<SceneVariables> variables = SceneVariables::Instance()) {
    m_SpriteContainer = variables->Get<SpriteContainer>("SpriteContainer");
  }
}

void CharacterInfoPopup::OnDestroy() {
  ReleaseSprites();
  m_CachedSprite.clear();
  m_CachedAtlas.clear();
}

void CharacterInfoPopup::ReleaseSprites() {
  if (m_SpriteContainer) {
    for (const auto& [key, names] : m_CacheLoadedSpriteName) {
      for (const std::string& name : names) m_SpriteContainer->ReleaseIfNeed(key, name);
    }
  }
  m_CacheLoadedSpriteName.clear();
}

void CharacterInfoPopup::OnClick_Close() {
  // Listeners are told before `Close` is called.
  OnClosing.Emit();
  Close();
}

void CharacterInfoPopup::InitPopup(Character character, CancellationToken ct) {
  if (!character) return;
  // The container holds at most the shown character's picture for this popup.
  ReleaseSprites();
  m_CharacterName->SetText(character->UserName);
  // Hidden until `ShowPicture` has a new picture, so the last character's never shows under the
  // new name. If the load fails, it stays hidden.
  m_CharacterImageGroup->SetAlpha(0);
  mPicture.Stop();
  mPicture = StartRoutine(ShowPicture(character->ListItemImageID, ct));
  if (m_DescText) m_DescText->SetText(character->Description);
  for (const Ref<Graphic>& graphic : m_CrayonGraphic) {
    if (graphic) graphic->SetColor(character->CrayonColor());
  }
  if (m_Scroll && m_Scroll->verticalScrollbar()) {
    // An earlier `ShowScroll` may have disabled it, so it is enabled again before the next check.
    m_Scroll->SetEnabled(true);
    mScroll.Stop();
    mScroll = StartRoutine(ShowScroll());
  }
}

Task<> CharacterInfoPopup::ShowPicture(int imageId, CancellationToken ct) {
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(PictureAtlas(imageId));
  const std::string name = PictureSprite(imageId);
  std::shared_ptr<Sprite> picture;
  try {
    if (m_SpriteContainer) {
      // Recorded before the wait, so that `ReleaseSprites` also covers a load that is stopped
      // halfway.
      m_CacheLoadedSpriteName[key].push_back(name);
      picture = co_await WithCancellation(ct, m_SpriteContainer->Get(key, name));
    } else {
      picture = co_await WithCancellation(ct, LoadFromManagerAsync(key, name));
    }
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The picture of character friend {} did not load: {}", imageId, error.what());
  }
  if (!picture) co_return;
  m_CharacterImage->SetSprite(picture);
  // The native size must be set first, because `FitToMask` scales from the size read back below.
  m_CharacterImage->SetNativeSize();
  if (m_CharacterMask) {
    m_CharacterImage->transform().SetSizeDelta(
        FitToMask(m_CharacterImage->transform().sizeDelta(), m_CharacterMask->rect().height));
  }
  m_CharacterImageGroup->SetAlpha(1);
}

// The bar knows whether the text is longer than the view only after a layout.
Task<> CharacterInfoPopup::ShowScroll() {
  co_await NextFrame();
  const Ref<Scrollbar> bar = m_Scroll->verticalScrollbar();
  bar->SetValue(1);
  m_Scroll->SetEnabled(bar->sceneObject().activeInHierarchy() && bar->enabled());
}

Task<std::shared_ptr<Sprite>> CharacterInfoPopup::LoadFromManagerAsync(AddressableKeyEnum key, std::string spriteName) {
  if (const auto cached = m_CachedSprite.find(spriteName); cached != m_CachedSprite.end()) co_return cached->second;
  // An atlas that comes back null is cached as well and not asked for again; a load that throws
  // leaves no entry, so the next call tries once more.
  if (!m_CachedAtlas.contains(key)) m_CachedAtlas[key] = co_await ResManager::Instance().Load<SpriteAtlas>(key);
  const std::shared_ptr<SpriteAtlas>& atlas = m_CachedAtlas[key];
  std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  if (sprite) m_CachedSprite[spriteName] = sprite;
  co_return sprite;
}

}  // namespace jorvel
