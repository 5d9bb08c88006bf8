// Components that localise a screen when it starts, and the one that follows the links in a text.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event.h"
#include "engine/ui/text_system.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

class Image;
class Text;

// Fills texts and images from keys. A plain text is simpler with its own `wording`; this is for pictures, and for
// wordings that a listener formats first.
//
//   WordingSetting:
//     mImageList: [{mImage: Logo, mWordingSprite: TITLE_LOGO}]
//     mTextList: [{mText: Price, mWording: COMMON_COIN_NUM_X, OnInitializeText: SetPriceFormat}]
class WordingSetting : public Component {
 public:
  struct Wording {
    static Wording FromValue(const Value& value) { return {WordingKey::FromValue(value).key}; }
    std::string GetWording() const { return Key.empty() ? "" : LocalizeManager::GetWording(Key); }

    std::string Key;
  };

  struct WordingSprite {
    static WordingSprite FromValue(const Value& value) { return {std::string(value.AsString())}; }
    void GetWordingSprite(LocalizeManager::SpriteCallback callback) const;

    std::string Key;
  };

  using InitializeTextEvent = Listeners<std::string>;

  struct TextSetting {
    static void Describe(ComponentFields<TextSetting>& f);

    Ref<Text> mText;
    Wording mWording;
    // Listeners that the prefab binds get the wording, and the text is left to them.
    InitializeTextEvent OnInitializeText;
  };
  using SdfTextSetting = TextSetting;

  struct ImageSetting {
    static void Describe(ComponentFields<ImageSetting>& f);

    Ref<Image> mImage;
    WordingSprite mWordingSprite;
  };

  void Init();

  static void Describe(ComponentFields<WordingSetting>& f);

 private:
  void Start() override { Init(); }

  std::vector<SdfTextSetting> mTextMeshList;
  std::vector<TextSetting> mTextList;
  std::vector<ImageSetting> mImageList;
};

// Shows the objects of the current language, and hides those of the other.
class WordingSwitchGO : public Component {
 public:
  static void Describe(ComponentFields<WordingSwitchGO>& f);

 private:
  void Start() override;

  std::vector<Ref<SceneObject>> mGameObjects_JP;
  std::vector<Ref<SceneObject>> mGameObjects_EN;
};

// Beside a text that takes hits: a tap on a <link="id"> gives the id to the listeners that the prefab binds or, without
// any, opens it in the browser if it is a web address.
class RichTextLinkClickHandler : public Component, public IPointerClickHandler {
 public:
  using OnLinkClickEvent = Listeners<std::string>;

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<RichTextLinkClickHandler>& f);

  OnLinkClickEvent OnLinkClick;
};

}  // namespace jorvel
