/*
 * Shows the city's menu and hands the player's choice to one callback. Choose is the way out for a
 * choice: it reports the item first and then closes. Options, help and the link to other apps
 * leave the menu open, though the options popup can still end it by asking for the full download.
 */
#include "game/flow/menus/menu_popup.h"

#include "engine/prefab/fields.h"
#include "game/core/define/jorvel_texts.h"
#include "game/flow/menus/menu_option_popup.h"
#include "game/flow/web/web_view.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"

namespace jorvel {

REGISTER_COMPONENT(MenuPopup);

void MenuPopup::Describe(ComponentFields<MenuPopup>& f) {
  f.Base<PopupBase>();
  f("mOther", &MenuPopup::mOther);
  f.Handler("Choose", &MenuPopup::Choose);
  f.Handler("OnClick_Close", &MenuPopup::OnClick_Close);
  f.Handler("OnClick_Notice", &MenuPopup::OnClick_Notice);
  f.Handler("OnClick_Option", &MenuPopup::OnClick_Option);
  f.Handler("OnClick_Help", &MenuPopup::OnClick_Help);
  f.Handler("OnClick_Other", &MenuPopup::OnClick_Other);
}

void MenuPopup::Show(Callback<SelectedItem> closed) {
  PopupManager::Instance().ShowForAnswer<MenuPopup>(
      AddressableKeyEnum::MenuPopup, PopupManager::CloseType::Back, SelectedItem::NONE,
      [](MenuPopup& popup, Callback<SelectedItem> answer) { popup.InitPopup(std::move(answer)); }, std::move(closed));
}

void MenuPopup::InitPopup(Callback<SelectedItem> closed) {
  mCloseCallBack = std::move(closed);
  const bool inJapan = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  // Both conditions must hold: a player in Japan who uses another language does not see it, nor
  // does a player elsewhere who uses Japanese.
  mOther->SetActive(inJapan && LocalizeManager::Language() == LANGUAGE::JAPANESE);
}

void MenuPopup::Choose(SelectedItem item) {
  mCloseCallBack(item);
  Close();
}

void MenuPopup::OnClick_Notice() {
  // When the offline warning is shown instead, no choice is made and the menu stays open.
  if (!OfflineWarningPopup::ShowIfOffline()) Choose(SelectedItem::INFORMATION);
}

void MenuPopup::OnClick_Option() {
  MenuOptionPopup::Show(Bind(this, [this](MenuOptionPopup::SelectedItem item) {
    // The two enums are separate types with different numbers, 1 there and 11 here, so the value
    // is translated and not cast. Any other answer leaves the menu open.
    if (item == MenuOptionPopup::SelectedItem::ALL_RESOURCE_DL) Choose(SelectedItem::ALL_RESOURCE_DL);
  }));
}

void MenuPopup::OnClick_Help() {
  WebViewDialog::Show(Define::Jorvel::HelpURL(), LocalizeManager::GetWording("COMMON_HELP"));
}

void MenuPopup::OnClick_Other() { OpenInBrowser(Settings::Current().Resolve(Settings::Current().links.otherApps)); }

}  // namespace jorvel
