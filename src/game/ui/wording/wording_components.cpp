/*
 * Puts localised texts and pictures into the objects that a prefab lists, shows one of two sets of
 * objects by language, and opens links in rich text. WordingSetting goes through its lists and
 * hands each entry to a Fill overload; a missing target is skipped.
 */
#include "game/ui/wording/wording_components.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/flow/web/web_view.h"

namespace jorvel {
namespace {

void Fill(const WordingSetting::TextSetting& setting) {
  if (!setting.mText) return;
  const std::string wording = setting.mWording.GetWording();
  // A bound handler replaces the plain assignment: it receives the raw wording and has to set the
  // text itself, for instance after filling in a number.
  setting.OnInitializeText.boundCount() > 0 ? setting.OnInitializeText.Emit(wording) : setting.mText->SetText(wording);
}

void Fill(const WordingSetting::ImageSetting& setting) {
  const Ref<Image> image = setting.mImage;
  if (!image) return;
  // The sprite may arrive much later, so the callback holds its own reference to the image and is
  // bound to it, not to the setting.
  setting.mWordingSprite.GetWordingSprite(
      Bind(image, [image](std::shared_ptr<Sprite> sprite) { image->SetSprite(std::move(sprite)); }));
}

}  // namespace

REGISTER_COMPONENT(WordingSetting);
REGISTER_COMPONENT(WordingSwitchGO);
REGISTER_COMPONENT(RichTextLinkClickHandler);

// An empty key yields null without a lookup, which leaves the image with no sprite.
void WordingSetting::WordingSprite::GetWordingSprite(LocalizeManager::SpriteCallback callback) const {
  Key.empty() ? callback(nullptr) : LocalizeManager::GetWordingSprite(Key, std::move(callback));
}

void WordingSetting::TextSetting::Describe(ComponentFields<TextSetting>& f) {
  f("mText", &TextSetting::mText);
  f("mWording", &TextSetting::mWording);
  f("OnInitializeText", &TextSetting::OnInitializeText);
}

void WordingSetting::ImageSetting::Describe(ComponentFields<ImageSetting>& f) {
  f("mImage", &ImageSetting::mImage);
  f("mWordingSprite", &ImageSetting::mWordingSprite);
}

void WordingSetting::Describe(ComponentFields<WordingSetting>& f) {
  f("mTextMeshList", &WordingSetting::mTextMeshList);
  f("mTextList", &WordingSetting::mTextList);
  f("mImageList", &WordingSetting::mImageList);
}

void WordingSetting::Init() {
  for (const SdfTextSetting& setting : mTextMeshList) Fill(setting);
  for (const TextSetting& setting : mTextList) Fill(setting);
  for (const ImageSetting& setting : mImageList) Fill(setting);
}

void WordingSwitchGO::Describe(ComponentFields<WordingSwitchGO>& f) {
  f("mGameObjects_JP", &WordingSwitchGO::mGameObjects_JP);
  f("mGameObjects_EN", &WordingSwitchGO::mGameObjects_EN);
}

// Runs once, so a later change of language doesn't switch these objects. Any language but Japanese
// shows the second list.
void WordingSwitchGO::Start() {
  const bool japanese = LocalizeManager::Language() == LANGUAGE::JAPANESE;
  for (const Ref<SceneObject>& object : mGameObjects_JP) SafeSetActive(object, japanese);
  for (const Ref<SceneObject>& object : mGameObjects_EN) SafeSetActive(object, !japanese);
}

void RichTextLinkClickHandler::Describe(ComponentFields<RichTextLinkClickHandler>& f) {
  f("OnLinkClick", &RichTextLinkClickHandler::OnLinkClick);
}

// Needs a Text on the same object. A click beside the links does nothing, and a bound handler
// takes the place of the browser.
void RichTextLinkClickHandler::OnPointerClick(const PointerEventData& event) {
  const std::optional<std::string> link = GetComponent<Text>()->LinkAt(event.position);
  if (!link) return;
  if (OnLinkClick.boundCount() > 0) return OnLinkClick.Emit(*link);
  OpenInBrowser(*link);
}

}  // namespace jorvel
