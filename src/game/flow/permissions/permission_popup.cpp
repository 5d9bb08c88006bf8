/*
 * Fills the popup with its three texts and calls back when the player presses the close button.
 */
#include "game/flow/permissions/permission_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"

namespace jorvel {

REGISTER_COMPONENT(PermissionPopup);

void PermissionPopup::Describe(ComponentFields<PermissionPopup>& f) {
  f.Base<PopupBase>();
  f("mTitle", &PermissionPopup::mTitle);
  f("mDesc", &PermissionPopup::mDesc);
  f("mDesc_Red", &PermissionPopup::mDesc_Red);
  f.Handler("OnClick_Close", &PermissionPopup::OnClick_Close);
}

void PermissionPopup::InitPopup(const std::string& title, const std::string& description, const std::string& warning,
                                Callback<> closed) {
  mTitle->SetText(title);
  mDesc->SetText(description);
  mDesc_Red->SetText(warning);
  mCloseCallBack = std::move(closed);
}

void PermissionPopup::OnClick_Close() {
  // The callback is taken out of the member before it runs, so a new one that InitPopup sets
  // during the call is kept.
  std::exchange(mCloseCallBack, {})();
  Close();
}

}  // namespace jorvel
