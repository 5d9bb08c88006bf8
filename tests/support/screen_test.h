// The fixture of tests of popups and screens: `ContentTest` with the persistent scene and the
// wording (English until `UseLanguage`), worked by real taps. tests/game/ui/common_popup_test.cpp is the model.
//
// A path is any ending of an object's path. What does not come about within 30 virtual seconds throws.
#pragma once

#include "engine/render/bitmap.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/wording/localize_manager.h"
#include "support/content_test.h"

namespace jorvel {

class Text;

class ScreenTest : public ContentTest {
 protected:
  using Key = AddressableKeyEnum;
  using CloseType = PopupManager::CloseType;

  ScreenTest();

  // Call it again after `RestartGame`.
  void OpenMainScene();
  void UseLanguage(LANGUAGE language);
  static PopupManager& popups() { return PopupManager::Instance(); }

  // Shows a popup over the current one, with `init` as its loaded callback, and runs until it takes input.
  template <class T = PopupBase>
  Ref<T> Open(const AssetAddress& id, std::type_identity_t<Callback<T&>> init = {}) {
    popups().Show<T>(id, CloseType::Back, std::move(init));
    return UntilPopup<T>(id);
  }
  // Runs until that popup is the current one and takes input.
  template <class T = PopupBase>
  Ref<T> UntilPopup(const AssetAddress& id) {
    return AwaitPopup(id.text).template As<T>();
  }
  // Runs until no popup is loading or moving.
  void Settle();
  // The ids on the stack, bottom first.
  static std::vector<std::string> OpenPopups();

  // An instance of any other prefab, on a canvas under the popups, after its first frame.
  Ref<SceneObject> Place(const AssetAddress& prefab);

  // These wait until the game would take the input, give it, and settle.
  void Tap(std::string_view path);
  void Tap(Vector2 point);
  void TapBesidePopup() { Tap(Vector2(8, 8)); }
  void PressBack();

  // The one active object at that path, or its component.
  static Ref<SceneObject> Find(std::string_view path);
  template <class T>
  static Ref<T> Find(std::string_view path) {
    return Find(path)->GetComponent<T>();
  }
  static bool IsShown(std::string_view path);
  // Whether the button has the one look of a button that can't be pressed: the pale grey cover over a face and a
  // label in their own colours. False for one that can be pressed, and for one darkened in any other way.
  static bool LooksDisabled(std::string_view button);
  static std::string TextAt(std::string_view path);
  // Every text that is visible.
  static std::vector<std::string> Texts();

  // Writes NAME.png into the folder that JORVEL_SHOTS names. Without that variable it does nothing.
  void Shot(std::string_view name);
  // Fails for each graphic under the rect that reaches beyond it, but those of the objects named in `beyond`.
  static void ExpectEveryPartWithin(Transform& rect, std::initializer_list<std::string_view> beyond);
  // Taps `button` to share a card drawn for the purpose; expects `text` copied and the card's picture, square, shared.
  // Returns that picture.
  Bitmap ShareACard(std::string_view button, std::string_view text);
  // With GL refusing reads, tapping `button` shares nothing: a warning says that `what`'s picture could not be read
  // back, and the player is told so.
  void ExpectACardThatCannotBeReadBackSharesNothing(std::string_view what, std::string_view button);
  // Fails unless the text takes more than one line, and each line but the last ends in the space that it broke at.
  static void ExpectWrappedBetweenWords(Text& text);

 private:
  void Await(const std::function<bool()>& condition, std::string_view what);
  Ref<PopupBase> AwaitPopup(const std::string& id);
};

}  // namespace jorvel
