/*
 * Posts the invitation when the player agrees, and sends both buttons through OnClick_Close, so
 * that the callback and the closing happen in one place.
 */
#include "game/social/sharing/share_offer_popup.h"

#include "engine/prefab/fields.h"
#include "game/actionlog/action_log_manager.h"
#include "game/social/sharing/share_util.h"

namespace jorvel {

REGISTER_COMPONENT(ShareOfferPopup);

void ShareOfferPopup::Describe(ComponentFields<ShareOfferPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Share", &ShareOfferPopup::OnClick_Share);
  f.Handler("OnClick_Close", &ShareOfferPopup::OnClick_Close);
}

void ShareOfferPopup::OnClick_Share() {
  ShareUtil::Post(ShareUtil::Invitation());
  ActionLogManager::Send_sns_posts({.place = ActionLog::SharePlace::ShareOffer}, true);
  OnClick_Close();
}

void ShareOfferPopup::OnClick_Close() {
  // The member is emptied before the callback runs, so a repeated click cannot call it again.
  std::exchange(mCloseCallBack, {})();
  Close();
}

}  // namespace jorvel
