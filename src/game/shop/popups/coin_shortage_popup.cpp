/*
 * Shows the shortage message and passes one answer back. Show opens the popup with CANCEL as the
 * answer that stands if no button is pressed, and InitPopup keeps the callback that Answer later
 * calls.
 */
#include "game/shop/popups/coin_shortage_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"

namespace jorvel {

REGISTER_COMPONENT(CoinShortagePopup);

void CoinShortagePopup::Describe(ComponentFields<CoinShortagePopup>& f) {
  f.Base<PopupBase>();
  f("mMessage", &CoinShortagePopup::mMessage);
  f("mOKText", &CoinShortagePopup::mOKText);
  f.Handler("OnClick_OK", &CoinShortagePopup::OnClick_OK);
  f.Handler("OnClick_Cancel", &CoinShortagePopup::OnClick_Cancel);
}

void CoinShortagePopup::Show(Mode mode, Callback<SelectedItem> answered) {
  PopupManager::Instance().ShowForAnswer<CoinShortagePopup>(
      AddressableKeyEnum::CoinShortagePopup, PopupManager::CloseType::Back, SelectedItem::CANCEL,
      [mode](CoinShortagePopup& popup, Callback<SelectedItem> answer) { popup.InitPopup(mode, std::move(answer)); },
      std::move(answered));
}

void CoinShortagePopup::InitPopup(Mode mode, Callback<SelectedItem> answered) {
  mCloseCallBack = std::move(answered);
  const bool inShop = mode == Mode::IN_SHOP;
  // The mode changes the wording alone; the answers are the same, so the caller must remember
  // which way OK should lead.
  mMessage->SetWording(inShop ? "PURCHASE_NOT_ENOUGH_COIN_BODY2" : "PURCHASE_NOT_ENOUGH_COIN_BODY");
  mOKText->SetWording(inShop ? "PURCHASE_GOTO_COIN" : "PURCHASE_GOTO_SHOP");
}

void CoinShortagePopup::Answer(SelectedItem item) {
  // The answer is handed over before Close, so that it is in place when the popup goes and CANCEL
  // isn't used instead.
  std::exchange(mCloseCallBack, nullptr)(item);
  Close();
}

}  // namespace jorvel
