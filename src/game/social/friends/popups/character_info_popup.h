// One character friend, a story character the player has befriended in the city: a large picture, the name and a
// description, with accents in the character's crayon colour. Opened from the friends screen's character rows and the
// mail box's gifts of a character. It does nothing but close.
#pragma once

#include <map>

#include "game/save/player/user_info.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
class Sprite;
class SpriteAtlas;
class SpriteContainer;
class Text;
class Transform;

class CharacterInfoPopup : public PopupBase {
 public:
  using Character = std::shared_ptr<Data::User::UserInfoHollin>;

  // The atlas and sprite of a character's large picture.
  static std::string PictureAtlas(int imageId);
  static std::string PictureSprite(int imageId);
  // The size that a picture of `natural` size takes in a mask of that height: its own, or scaled down to fit.
  static Vector2 FitToMask(Vector2 natural, float maskHeight);

  // Does nothing without a character. `ct` ends the picture's load.
  void InitPopup(Character character, CancellationToken ct = {});

  Event<> OnClosing;

  static void Describe(ComponentFields<CharacterInfoPopup>& f);

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnClick_Close();
  Task<> ShowPicture(int imageId, CancellationToken ct);
  Task<> ShowScroll();
  Task<std::shared_ptr<Sprite>> LoadFromManagerAsync(AddressableKeyEnum key, std::string spriteName);
  void ReleaseSprites();

  Ref<Text> m_CharacterName;
  Ref<Transform> m_CharacterMask;
  Ref<Image> m_CharacterImage;
  Ref<CanvasGroup> m_CharacterImageGroup;
  Ref<Text> m_DescText;
  Ref<ScrollRect> m_Scroll;
  std::vector<Ref<Graphic>> m_CrayonGraphic;

  Ref<SpriteContainer> m_SpriteContainer;
  std::map<AddressableKeyEnum, std::vector<std::string>> m_CacheLoadedSpriteName;
  std::map<std::string, std::shared_ptr<Sprite>> m_CachedSprite;
  std::map<AddressableKeyEnum, std::shared_ptr<SpriteAtlas>> m_CachedAtlas;
  Routine mPicture;
  Routine mScroll;
};

}  // namespace jorvel
