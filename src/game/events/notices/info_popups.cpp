/*
 * Fills the announcement popup and runs its button's callback, and binds both popups' fields to
 * their prefabs. A caller first uses one of the `Set_` calls, which puts the content in place and
 * stores the callback; the click handler later runs it. The `Set_` calls do not look at `mode`, so
 * the caller must pick the one that suits the prefab.
 */
#include "game/events/notices/info_popups.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/toggle.h"
#include "game/ui/widgets/button.h"
#include "game/ui/widgets/dl_texture_loader.h"

namespace jorvel {

REGISTER_COMPONENT(InfoBanner);
REGISTER_COMPONENT(InfoListPopup);

// The optional parts may be missing from a prefab, so each `Set_` call tests them before use. The
// handler is bound by its name, which must match the one the prefab uses.
void InfoBanner::Describe(ComponentFields<InfoBanner>& f) {
  f.Base<PopupBase>();
  f("mode", &InfoBanner::mode);
  f("mButton", &InfoBanner::mButton).Optional();
  f("mDLTextureLoader", &InfoBanner::mDLTextureLoader).Optional();
  f("Title", &InfoBanner::Title).Optional();
  f("Desc", &InfoBanner::Desc).Optional();
  f("link_url", &InfoBanner::link_url);
  f.Handler("OnClick_OK", &InfoBanner::OnClick_OK);
}

void InfoBanner::Set_DLTexture(const std::string& _bannarURL, Callback<> _cb) {
  if (mDLTextureLoader) mDLTextureLoader->Set(_bannarURL);
  // Replaces the earlier callback even when the new one is empty, which leaves the button without
  // effect.
  mBtnCallBack = std::move(_cb);
}

void InfoBanner::Set_Text(const std::string& _title, const std::string& _desc, Callback<> _cb, bool _detailbutton) {
  if (Title) Title->SetText(_title);
  if (Desc) Desc->SetText(_desc);
  mBtnCallBack = std::move(_cb);
  // Hides only the button; the callback is stored all the same.
  if (mButton) mButton->sceneObject().SetActive(_detailbutton);
}

// Leaves the button's visibility alone, so a button hidden by an earlier Set_Text stays hidden.
void InfoBanner::Set_ImageText(const std::string& _bannarURL, const std::string& _title, const std::string& _desc,
                               Callback<> _cb) {
  if (mDLTextureLoader) mDLTextureLoader->Set(_bannarURL);
  if (Title) Title->SetText(_title);
  if (Desc) Desc->SetText(_desc);
  mBtnCallBack = std::move(_cb);
}

void InfoBanner::Set_Important(const std::string& _title, const std::string& _desc, Callback<> _cb,
                               bool _detailbutton) {
  Set_Text(_title, _desc, std::move(_cb), _detailbutton);
}

void InfoBanner::OnClick_OK() {
  // The callback is kept after it runs, so a second click runs it again. Closing the popup is left
  // to the callback.
  if (mBtnCallBack) mBtnCallBack();
}

void InfoListPopup::Describe(ComponentFields<InfoListPopup>& f) {
  f.Base<PopupBase>();
  f("mVerticalList", &InfoListPopup::mVerticalList).Optional();
  f("mVerticalListContent", &InfoListPopup::mVerticalListContent).Optional();
  f("mButton_Close", &InfoListPopup::mButton_Close).Optional();
  f("mToggleCheckBox", &InfoListPopup::mToggleCheckBox).Optional();
  f("extraCurrencyText", &InfoListPopup::extraCurrencyText).Optional();
  f("extraLabel", &InfoListPopup::extraLabel).Optional();
}

}  // namespace jorvel
