// The general message box: a title, a body and one of five button layouts. Its prefabs differ in the room that they
// leave for the body: CommonPopupSS, CommonPopupS, CommonPopup and CommonPopupL.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;

class CommonPopup : public PopupBase {
 public:
  enum class ButtonType { Ok, OkAndClose, OkAndCancel, CloseOnly, NoButton };

  // Shows a message with an OK button over the current popup, until it is closed. These two are wording keys, or empty.
  static Task<> Tell(AddressableKeyEnum prefab, std::string titleKey, std::string bodyKey);

  // The texts are shown as they are: pass wordings, not keys. An empty title hides the ribbon, and an empty body shows
  // the prefab's own.
  void InitPopup(ButtonType type, const std::string& title = "", const std::string& body = "");
  // Presses the button that backs out of this layout.
  void BackKey();

  static void Describe(ComponentFields<CommonPopup>& f);

 private:
  void Awake() override;
  void ShowButtons();
  void ShowBody(const std::string& body);
  Task<> ScrollBodyToTop();

  Ref<SceneObject> BTN_OK_CANCEL;
  Ref<SceneObject> BTN_OK;
  Ref<SceneObject> BTN_CLOSE;
  Ref<Image> titleBoard;
  Ref<Text> titleText;
  Ref<Text> messageBody;
  Ref<SceneObject> ImageObject;
  Ref<Text> messageImage;

  ButtonType mType = ButtonType::Ok;
  // What the prefab put in the body: a key, or else a literal.
  std::string mPrefabWording;
  std::string mPrefabText;
};

}  // namespace jorvel
