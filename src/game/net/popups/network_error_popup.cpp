/*
 * Fills the dialog that follows a failed request and hands the player's choice back through one of
 * two callbacks. InitPopup has to run before a button is pressed, because it stores those
 * callbacks. SetWarning and SetWords come after it, as InitPopup clears the warning.
 */
#include "game/net/popups/network_error_popup.h"

#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/net/api_request.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

void NetworkErrorPopup::InitPopup(int retryCount, Callback<> retry, Callback<> reboot) {
  // The counter is optional in Describe, so a prefab without it skips the text.
  if (mRetryCount) {
    mRetryCount->SetText(
        Format(LocalizeManager::GetWording("NETWORK_ERROR_RETRYCOUNT"), retryCount, ApiRequest::ShowRebootRetryCount));
  }
  mRetryCb = std::move(retry);
  mRebootCb = std::move(reboot);
  // Hides the warning line until a caller sets one; a warning set before InitPopup would be lost
  // here.
  SetWarning("");
}

void NetworkErrorPopup::SetWarning(const std::string& warning) {
  mWarning->SetText(warning);
  mWarning->sceneObject().SetActive(!warning.empty());
}

void NetworkErrorPopup::SetWords(const std::string& title, const std::string& body) {
  mTitle->SetText(title);
  mBody->SetText(body);
}

void NetworkErrorPopup::OnClick_Retry() {
  // The callback runs while the popup is still open; Close comes after it.
  mRetryCb();
  Close();
}

void NetworkErrorPopup::OnClick_Reboot() {
  mRebootCb();
  Close();
}

void NetworkErrorPopup::Describe(ComponentFields<NetworkErrorPopup>& f) {
  f.Base<PopupBase>();
  f("mRetryBtn", &NetworkErrorPopup::mRetryBtn).Optional();
  f("mRebootBtn", &NetworkErrorPopup::mRebootBtn).Optional();
  f("mTitle", &NetworkErrorPopup::mTitle);
  f("mBody", &NetworkErrorPopup::mBody);
  f("mWarning", &NetworkErrorPopup::mWarning);
  f("mRetryCount", &NetworkErrorPopup::mRetryCount).Optional();
  f.Handler("OnClick_Retry", &NetworkErrorPopup::OnClick_Retry);
  f.Handler("OnClick_Reboot", &NetworkErrorPopup::OnClick_Reboot);
}

REGISTER_COMPONENT(NetworkErrorPopup);

}  // namespace jorvel
