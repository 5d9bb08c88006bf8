/*
 * Fills four popups with localized text and turns their buttons into a callback, a web page or a
 * return to the title. InitPopup must come before a cancel button is pressed, because it stores
 * the callback which that button calls. The buttons that return to the title close their popup
 * first.
 */
#include "game/net/popups/server_state_popups.h"

#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/return_to_title.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// The current language's part of "Japanese|English", with spaces at which no line breaks.
std::string MaintenanceText(std::string_view message) {
  const std::vector<std::string_view> parts = SplitAt(message, '|');
  // The language's number is the index of its part, so the order of the parts must follow the
  // enum. With "A|B", index 1 gives "B", while index 2 is past the end and gives an empty text.
  const auto language = static_cast<size_t>(CurrentLanguage());
  return language < parts.size() ? ReplaceAll(parts[language], " ", "\u00A0") : "";
}

std::pair<std::string_view, std::string_view> TitleAndBodyKeys(OfflineWarningPopup::MODE mode) {
  using enum OfflineWarningPopup::MODE;
  if (mode == TITLE) return {"COMMON_OfflineWarningPopup_Title2", "COMMON_OfflineWarningPopup_Desc2"};
  if (mode == RESOURCE_DL) return {"RESOURCEDL_OFFLINE_TITLE", "RESOURCEDL_OFFLINE_BODY"};
  if (mode == TITLE_SERVER_DATA) {
    return {"SYSTEM_SERVER_DATA_UNUSABLE_OFFLINE_TITLE", "SYSTEM_SERVER_DATA_UNUSABLE_OFFLINE_BODY"};
  }
  // Shares its title with TITLE_SERVER_DATA; the two differ in the body alone.
  if (mode == TITLE_SERVER_FAULT) return {"SYSTEM_SERVER_DATA_UNUSABLE_OFFLINE_TITLE", "SYSTEM_SERVER_DATA_FAULT_BODY"};
  // NORMAL ends up here, as would a mode added to the enum without a case above.
  return {"COMMON_OfflineWarningPopup_Title", "COMMON_OfflineWarningPopup_Desc"};
}

}  // namespace

void AppUpdatePopup::InitPopup(bool isSupportVersion, Callback<> cancel) {
  mCancelCallback = std::move(cancel);
  // Exactly one of the two descriptions shows: mDesc1 while this version is supported, mDesc2 once
  // it is not.
  mDesc1->sceneObject().SetActive(isSupportVersion);
  mDesc2->sceneObject().SetActive(!isSupportVersion);
}

void AppUpdatePopup::OnClick_Cancel() {
  mCancelCallback();
  Close();
}

// Does not close the popup, so it is still there when the player comes back from the store.
void AppUpdatePopup::PushGotoStoreButton() { QTXNative::OpenURL(Define::Jorvel::STORE_URL()); }

void AppUpdatePopup::Describe(ComponentFields<AppUpdatePopup>& f) {
  f.Base<PopupBase>();
  f("mDesc1", &AppUpdatePopup::mDesc1);
  f("mDesc2", &AppUpdatePopup::mDesc2);
  f("mUpdateBtn", &AppUpdatePopup::mUpdateBtn);
  f.Handler("OnClick_Cancel", &AppUpdatePopup::OnClick_Cancel);
  f.Handler("PushGotoStoreButton", &AppUpdatePopup::PushGotoStoreButton);
}

void MaintenancePopup::InitPopup(Callback<> close) {
  mCloseCb = std::move(close);
  // The message is read once, here; a later change of MaintenanceMessage does not reach a popup
  // that is already open.
  mMessageText->SetText(MaintenanceText(GameMain::Instance().MaintenanceMessage));
}

void MaintenancePopup::OnClick_OfficialSite() {
  // Every language but English gets the Japanese site.
  const bool english = CurrentLanguage() == LANGUAGE::ENGLISH;
  QTXNative::OpenURL(english ? Define::Jorvel::OFFICIALSITE_URL_EN() : Define::Jorvel::OFFICIALSITE_URL_JP());
}

void MaintenancePopup::OnClick_Reboot() {
  Close();
  ReturnToTitle();
}

void MaintenancePopup::Describe(ComponentFields<MaintenancePopup>& f) {
  f.Base<PopupBase>();
  f("mMessageText", &MaintenancePopup::mMessageText);
  f.Handler("OnClick_OfficialSite", &MaintenancePopup::OnClick_OfficialSite);
  f.Handler("OnClick_Reboot", &MaintenancePopup::OnClick_Reboot);
}

bool OfflineWarningPopup::ShowIfOffline(MODE mode) {
  if (!GameMain::Instance().OfflineMode) return false;
  // The mode is captured by value, so the setup does not depend on this function's parameter still
  // existing when it runs.
  PopupManager::Instance().Show<OfflineWarningPopup>(AddressableKeyEnum::OfflineWarningPopup,
                                                     PopupManager::CloseType::Back,
                                                     [mode](OfflineWarningPopup& popup) { popup.InitPopup({}, mode); });
  // True tells the caller that the game is offline, so that it can drop the action that needed the
  // server.
  return true;
}

void OfflineWarningPopup::InitPopup(Callback<> cancel, MODE mode) {
  mCancelCallback = std::move(cancel);
  const auto [title, body] = TitleAndBodyKeys(mode);
  mTitleText->SetText(LocalizeManager::GetWording(title));
  mDescText->SetText(LocalizeManager::GetWording(body));
  // Hiding the button also disables the back key, since BackKey looks at this same object.
  mCloseBtn->SetActive(mode != MODE::RESOURCE_DL);
}

void OfflineWarningPopup::OnClick_Cancel() {
  mCancelCallback();
  Close();
}

void OfflineWarningPopup::OnClick_Reboot() {
  Close();
  ReturnToTitle();
}

void OfflineWarningPopup::BackKey() {
  // The back key does what the close button would, callback included, and nothing where that
  // button is hidden. For RESOURCE_DL this leaves OnClick_Reboot as the way out.
  if (mCloseBtn->activeSelf()) OnClick_Cancel();
}

void OfflineWarningPopup::Describe(ComponentFields<OfflineWarningPopup>& f) {
  f.Base<PopupBase>();
  f("mCloseBtn", &OfflineWarningPopup::mCloseBtn);
  f("mUpdateBtn", &OfflineWarningPopup::mUpdateBtn);
  f("mTitleText", &OfflineWarningPopup::mTitleText);
  f("mDescText", &OfflineWarningPopup::mDescText);
  f.Handler("OnClick_Cancel", &OfflineWarningPopup::OnClick_Cancel);
  f.Handler("OnClick_Reboot", &OfflineWarningPopup::OnClick_Reboot);
  f.Handler("BackKey", &OfflineWarningPopup::BackKey);
}

void AccountSuspendedPopup::InitPopup() {
  // The wording holds the placeholder for the ID, so a translation has to keep it.
  mSupportIdText->SetText(Format(LocalizeManager::GetWording("NETWORK_SUSPENDED_SUPPORT_ID"), ThePlayer().SupportID));
}

void AccountSuspendedPopup::OnClick_Reboot() {
  Close();
  ReturnToTitle();
}

void AccountSuspendedPopup::Describe(ComponentFields<AccountSuspendedPopup>& f) {
  f.Base<PopupBase>();
  f("mSupportIdText", &AccountSuspendedPopup::mSupportIdText);
  f.Handler("OnClick_Reboot", &AccountSuspendedPopup::OnClick_Reboot);
}

REGISTER_COMPONENT(AccountSuspendedPopup);
REGISTER_COMPONENT(AppUpdatePopup);
REGISTER_COMPONENT(MaintenancePopup);
REGISTER_COMPONENT(OfflineWarningPopup);

}  // namespace jorvel
