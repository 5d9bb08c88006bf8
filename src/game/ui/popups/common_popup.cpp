/*
 * Fills in and drives the message box. `Awake` keeps the prefab's own body, `InitPopup` picks the
 * buttons and texts, and `BackKey` later uses the stored type to press the matching button. The
 * prefab's parts are optional, so each use copes with a missing one.
 */
#include "game/ui/popups/common_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/extensions.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

void Press(const Ref<SceneObject>& group, std::string_view path) {
  const Ref<Transform> found = group ? group->transform().Find(path) : nullptr;
  // Going through the button's own event makes the back key do just what a tap would. A missing
  // group, child or button makes it do nothing.
  if (const Ref<Button> button = found ? found->GetComponent<Button>() : nullptr) button->onClick.Emit();
}

}  // namespace

REGISTER_COMPONENT(CommonPopup);

void CommonPopup::Describe(ComponentFields<CommonPopup>& f) {
  f.Base<PopupBase>();
  f("BTN_OK_CANCEL", &CommonPopup::BTN_OK_CANCEL).Optional();
  f("BTN_OK", &CommonPopup::BTN_OK).Optional();
  f("BTN_CLOSE", &CommonPopup::BTN_CLOSE).Optional();
  f("titleBoard", &CommonPopup::titleBoard).Optional();
  f("titleText", &CommonPopup::titleText).Optional();
  f("messageBody", &CommonPopup::messageBody).Optional();
  f("ImageObject", &CommonPopup::ImageObject).Optional();
  f("messageImage", &CommonPopup::messageImage).Optional();
  f.Handler("BackKey", &CommonPopup::BackKey);
}

Task<> CommonPopup::Tell(AddressableKeyEnum prefab, std::string titleKey, std::string bodyKey) {
  // An empty key stays empty instead of being looked up, so `InitPopup` can still hide the title
  // or fall back to the prefab's body.
  const auto wording = [](const std::string& key) { return key.empty() ? key : LocalizeManager::GetWording(key); };
  const auto init = [title = wording(titleKey), body = wording(bodyKey)](CommonPopup& popup) {
    popup.InitPopup(ButtonType::Ok, title, body);
  };
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(prefab, PopupManager::CloseType::Back, init);
}

void CommonPopup::Awake() {
  if (!messageBody) return;
  // Saved before `ShowBody` can overwrite them, so a box that is filled again with an empty body
  // still finds the prefab's text.
  mPrefabWording = messageBody->wording();
  mPrefabText = messageBody->text();
}

void CommonPopup::InitPopup(ButtonType type, const std::string& title, const std::string& body) {
  mType = type;
  // The backdrop works as a button only in layouts with a single way out, where a tap on it cannot
  // be mistaken for a choice.
  IsEnableBackFilterButton = type == ButtonType::Ok || type == ButtonType::CloseOnly;
  ShowButtons();

  SafeSetActive(titleBoard, !title.empty());
  if (titleText && !title.empty()) titleText->SetText(title);
  if (messageBody) ShowBody(body);
  // This layout shows text only, so the picture parts are switched off even if the prefab has them
  // on.
  SafeSetActive(ImageObject, false);
  SafeSetActive(messageImage, false);
}

void CommonPopup::ShowButtons() {
  SafeSetActive(BTN_OK, mType == ButtonType::Ok || mType == ButtonType::OkAndClose);
  SafeSetActive(BTN_OK_CANCEL, mType == ButtonType::OkAndCancel);
  SafeSetActive(BTN_CLOSE, mType == ButtonType::OkAndClose || mType == ButtonType::CloseOnly);

  const Ref<Button> close = BTN_CLOSE ? BTN_CLOSE->GetComponent<Button>() : nullptr;
  if (!close) return;
  // Handlers from an earlier `InitPopup` go first, or a second call would make one press cancel
  // twice.
  close->onClick.Clear();
  // Beside an OK button the cross is a refusal, whatever else the prefab has it do.
  if (mType == ButtonType::OkAndClose) close->onClick.Add(this, [this] { Cancel(); });
}

void CommonPopup::ShowBody(const std::string& body) {
  // The key is preferred to the literal, so the prefab's body goes through the wording again and
  // not through a saved text.
  if (body.empty() && !mPrefabWording.empty()) {
    messageBody->SetWording(mPrefabWording);
  } else {
    messageBody->SetText(body.empty() ? mPrefabText : body);
  }
  StartRoutine(ScrollBodyToTop());
}

Task<> CommonPopup::ScrollBodyToTop() {
  // By then the new text has been laid out.
  co_await NextFrame();
  // 1 is the top of the scroll view. A body outside any scroll view is left alone.
  if (const auto view = messageBody->GetComponentInParent<ScrollRect>()) view->SetVerticalNormalizedPosition(1);
}

void CommonPopup::BackKey() {
  switch (mType) {
    case ButtonType::Ok: return Press(BTN_OK, "BtnOK");
    case ButtonType::OkAndClose:
    // The cross carries its button on the group object itself, hence the path "."; in the other
    // layouts the button is a named child of the group.
    case ButtonType::CloseOnly: return Press(BTN_CLOSE, ".");
    case ButtonType::OkAndCancel: return Press(BTN_OK_CANCEL, "BtnCancel");
    case ButtonType::NoButton: return;
  }
}

}  // namespace jorvel
