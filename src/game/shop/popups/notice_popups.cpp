/*
 * Fills two notices with texts that the caller has already prepared. GetPopupShop has three ways
 * to start, which differ only in the icon: the other two run Init and then switch the picture. Its
 * close button runs the caller's callback before closing. GetPopupStaminaUp just shows a number
 * before and after.
 */
#include "game/shop/popups/notice_popups.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/dl_texture_loader.h"

namespace jorvel {

REGISTER_COMPONENT(GetPopupShop);
REGISTER_COMPONENT(GetPopupStaminaUp);

void GetPopupShop::Describe(ComponentFields<GetPopupShop>& f) {
  f.Base<PopupBase>();
  f("titleText", &GetPopupShop::titleText);
  f("mDescription", &GetPopupShop::mDescription);
  f("okButtonText", &GetPopupShop::okButtonText);
  f("closeButton", &GetPopupShop::closeButton);
  f("IconImage", &GetPopupShop::IconImage);
  f("DiamondIconImage", &GetPopupShop::DiamondIconImage);
  f("DLIconImage", &GetPopupShop::DLIconImage);
  f.Handler("OnClick_Close", &GetPopupShop::OnClick_Close);
}

void GetPopupShop::Init(const std::string& title, const std::string& description, Callback<> closed) {
  // Chosen anew each time, so a popup that showed the diamond before gets its plain icon back. The
  // button's text is not touched here; setButtonText changes it.
  ShowIcon(*IconImage);
  setTitleText(title);
  mDescription->SetText(description);
  mCloseCallback = std::move(closed);
}

void GetPopupShop::InitDiamond(const std::string& title, const std::string& description, Callback<> closed) {
  Init(title, description, std::move(closed));
  // Must follow Init, which turns the prefab's own icon on.
  ShowIcon(*DiamondIconImage);
}

void GetPopupShop::InitURL(const std::string& title, const std::string& description, const std::string& iconUrl,
                           Callback<> closed) {
  Init(title, description, std::move(closed));
  ShowIcon(DLIconImage->sceneObject());
  DLIconImage->Set(iconUrl);
}

// Compares addresses, not contents: `icon` has to be one of the three objects themselves, or all
// three go dark. One pass turns the chosen one on and the others off, so two never stay on
// together.
void GetPopupShop::ShowIcon(const SceneObject& icon) {
  for (SceneObject* each : {&*IconImage, &*DiamondIconImage, &DLIconImage->sceneObject()})
    each->SetActive(each == &icon);
}

void GetPopupShop::setTitleText(const std::string& text) { titleText->SetText(text); }

void GetPopupShop::setButtonText(const std::string& text) { okButtonText->SetText(text); }

void GetPopupShop::Open(bool) {
  // The caller's argument is ignored: this popup opens with the lock on, whatever was asked.
  PopupBase::Open(true);
  CallSe(AddressableKeyEnum::JV_SE_009);
}

void GetPopupShop::OnClick_Close() {
  // The callback runs first, while the popup is still open.
  mCloseCallback();
  Close();
}

void GetPopupStaminaUp::Describe(ComponentFields<GetPopupStaminaUp>& f) {
  f.Base<PopupBase>();
  f("beforeText", &GetPopupStaminaUp::beforeText);
  f("afterText", &GetPopupStaminaUp::afterText);
}

void GetPopupStaminaUp::setBonusItem(int before, int after) {
  beforeText->SetText(std::to_string(before));
  afterText->SetText(std::to_string(after));
}

}  // namespace jorvel
