#include "game/story/partner/partner_popups.h"

#include "game/core/not_built_yet.h"

namespace jorvel {

void GetPartnerPopup::Show(int aPartnerId, std::function<void(SelectedItem)> aCloseCB, bool /*aShowDeco*/) {
  NotBuiltYet(fmt::format("GetPartnerPopup::Show({})", aPartnerId));
  if (aCloseCB) aCloseCB(SelectedItem::CANCEL);
}

void ShowPartnerPopup::Show(int aPartnerId, std::function<void()> aCloseCB) {
  NotBuiltYet(fmt::format("ShowPartnerPopup::Show({})", aPartnerId));
  if (aCloseCB) aCloseCB();
}

}  // namespace jorvel
