// Two plain notices of the shop. No screen opens them, so neither has a key or a prefab.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class DLTextureLoader;
class Text;

class GetPopupShop : public PopupBase {
 public:
  // With the prefab's own icon, the diamond, or a picture from the web.
  void Init(const std::string& title, const std::string& description, Callback<> closed);
  void InitDiamond(const std::string& title, const std::string& description, Callback<> closed);
  void InitURL(const std::string& title, const std::string& description, const std::string& iconUrl, Callback<> closed);
  void setTitleText(const std::string& text);
  void setButtonText(const std::string& text);
  void setCloseButton(bool shown) { closeButton->SetActive(shown); }

  void Open(bool autoLock) override;
  void OnClick_Close();

  static void Describe(ComponentFields<GetPopupShop>& f);

 private:
  void ShowIcon(const SceneObject& icon);

  Ref<Text> titleText;
  Ref<Text> mDescription;
  Ref<Text> okButtonText;
  Ref<SceneObject> closeButton;
  Ref<SceneObject> IconImage;
  Ref<SceneObject> DiamondIconImage;
  Ref<DLTextureLoader> DLIconImage;
  Callback<> mCloseCallback;
};

class GetPopupStaminaUp : public PopupBase {
 public:
  void setBonusItem(int before, int after);

  static void Describe(ComponentFields<GetPopupStaminaUp>& f);

 private:
  void OnEnable() override { CallSe(AddressableKeyEnum::JV_SE_005); }

  Ref<Text> beforeText;
  Ref<Text> afterText;
};

}  // namespace jorvel
