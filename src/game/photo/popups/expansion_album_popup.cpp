/*
 * Runs two album popups: one sells the next extension for coins, the other asks whether to go to
 * the album. Both follow the same states: `InitPopup` brings a new or finished popup to Idle,
 * `Open` waits for Idle before it shows anything, and buttons and the back key count only in Idle.
 * A choice moves the popup to Back, from which `InitPopup` can make it ready again.
 */
#include "game/photo/popups/expansion_album_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "game/save/items/item.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_ids.h"
#include "game/shop/shop_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(ExpansionAlbumPopup);
REGISTER_COMPONENT(ConfirmFullAlbumPopup);

namespace {

// What the action log calls a coin purchase of an album extension.
constexpr int kSpendOnAlbum = Define::ShopItem::kSpendOnOffer;

void OfferTheShop() {
  CoinShortagePopup::Show(CoinShortagePopup::Mode::NORMAL, [](CoinShortagePopup::SelectedItem answer) {
    // Any answer but OK ends here, and the shop stays closed.
    if (answer != CoinShortagePopup::SelectedItem::OK) return;
    ShopPopup::Show(ShopPopup::StartMode::PURCHASE, {}, [](bool, bool) { ShopManager::CreateOnSaleDict(); });
  });
}

}  // namespace

// ---- The extension

void ExpansionAlbumPopup::Describe(ComponentFields<ExpansionAlbumPopup>& f) {
  f.Base<PopupBase>();
  f("m_ButtonExpansion", &ExpansionAlbumPopup::m_ButtonExpansion);
  f("m_ButtonAlbum", &ExpansionAlbumPopup::m_ButtonAlbum);
  f("m_ButtonSCTL", &ExpansionAlbumPopup::m_ButtonSCTL).Optional();
  f("m_ButtonCancel", &ExpansionAlbumPopup::m_ButtonCancel);
  f("m_TextPrice", &ExpansionAlbumPopup::m_TextPrice);
  f.Handler("OnBackKey", &ExpansionAlbumPopup::OnBackKey);
}

void ExpansionAlbumPopup::Awake() {
  PopupBase::Awake();
  // The handlers copy this check, since the local is gone when `Awake` returns.
  const auto idle = [this] { return m_CurrentState == State::Idle; };
  m_ButtonAlbum->onClick.Add(this, [this, idle] {
    if (idle()) OnClickAlbum();
  });
  m_ButtonCancel->onClick.Add(this, [this, idle] {
    if (idle()) Cancel();
  });
  m_ButtonExpansion->onClick.Add(this, [this, idle] {
    if (idle()) OnClickExpansion();
  });
}

void ExpansionAlbumPopup::OnBackKey() {
  if (m_CurrentState == State::Idle) Cancel();
}

void ExpansionAlbumPopup::OnDestroy() {
  // Subscribers hear the end even when the popup is destroyed without a choice.
  m_OnClosing.OnCompleted();
  m_OnClickGotoAlbum.OnCompleted();
  m_OnClickExpansionAlbum.OnCompleted();
  PopupBase::OnDestroy();
}

void ExpansionAlbumPopup::InitPopup() {
  // A call in Idle or Connect changes nothing, so the offer cannot be swapped during a purchase.
  if (m_CurrentState != State{} && m_CurrentState != State::Back) return;
  TryChangeState(State::Init);
  const int step = Data::UserData::Instance().mPhotograph->AppendAlbumStep;
  // The shop's ids for the extensions must follow one another: with step 0 the first id is looked
  // up, with step 2 the id two above it.
  const ShopManager::Row* row = ShopManager::FindRow(Define::ShopItem::AnyID{kFirstStepShopId + step});
  m_ItemData = row ? std::optional(*row) : std::nullopt;
  m_TextPrice->SetText(std::to_string(m_ItemData ? m_ItemData->cost : 0));
  // Past the shop's last extension there is nothing to buy, not even for nothing.
  m_ButtonExpansion->SetInteractable(m_ItemData.has_value());
  TryChangeState(State::Idle);
}

void ExpansionAlbumPopup::Open(bool autoLock) {
  // An earlier wait is stopped first, so that two calls do not open the popup twice.
  m_OpenDisp.Stop();
  if (m_CurrentState == State::Idle) return PopupBase::Open(autoLock);
  m_OpenDisp = StartRoutine(OpenWhenIdle(autoLock));
}

Task<> ExpansionAlbumPopup::OpenWhenIdle(bool autoLock) {
  co_await WaitUntil([this] { return m_CurrentState == State::Idle; });
  PopupBase::Open(autoLock);
}

void ExpansionAlbumPopup::OnClickAlbum() {
  m_OnClosing.OnNext(this);
  TryChangeState(State::Back);
  m_OnClickGotoAlbum.OnNext();
  Close();
}

void ExpansionAlbumPopup::OnClickExpansion() {
  if (!m_ItemData) return;
  // Having exactly the price is enough: with a cost of 100, 100 coins buy and 99 lead to the shop.
  if (Data::UserData::Instance().mItem->Coin() < m_ItemData->cost) return OfferTheShop();
  StartRoutine(BuyNextStep());
}

Task<> ExpansionAlbumPopup::BuyNextStep() {
  // Leaving Idle first makes the buttons and the back key dead, so a second tap cannot buy again
  // while the message is up.
  TryChangeState(State::Connect);
  ShopManager::BuyShopItem(*m_ItemData, kSpendOnAlbum, false);
  Data::UserData& save = Data::UserData::Instance();
  // The step is raised and saved before the `co_await`, so closing the message late or never does
  // not lose it. The next `InitPopup` then offers the following id.
  ++save.mPhotograph->AppendAlbumStep;
  save.SavePhotographData();
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopupSS, "PURCHASE_BUY", "PURCHASE_BOUGHT");
  TryChangeState(State::Back);
  m_OnClickExpansionAlbum.OnNext();
  Close();
}

// ---- The full album

void ConfirmFullAlbumPopup::Describe(ComponentFields<ConfirmFullAlbumPopup>& f) {
  f.Base<PopupBase>();
  f("m_ButtonCancel", &ConfirmFullAlbumPopup::m_ButtonCancel);
  f("m_ButtonAlbum", &ConfirmFullAlbumPopup::m_ButtonAlbum);
  f.Handler("OnBackKey", &ConfirmFullAlbumPopup::OnBackKey);
}

void ConfirmFullAlbumPopup::Awake() {
  PopupBase::Awake();
  const auto idle = [this] { return m_CurrentState == State::Idle; };
  m_ButtonAlbum->onClick.Add(this, [this, idle] {
    if (idle()) Answer(true);
  });
  m_ButtonCancel->onClick.Add(this, [this, idle] {
    if (idle()) Answer(false);
  });
}

void ConfirmFullAlbumPopup::OnBackKey() {
  if (m_CurrentState == State::Idle) Answer(false);
}

void ConfirmFullAlbumPopup::OnDestroy() {
  m_OnClosing.OnCompleted();
  PopupBase::OnDestroy();
}

void ConfirmFullAlbumPopup::InitPopup() {
  // There is no offer to look up here, so the popup is ready at once.
  if (m_CurrentState == State{} || m_CurrentState == State::Back) TryChangeState(State::Idle);
}

void ConfirmFullAlbumPopup::Open(bool autoLock) {
  m_OpenDisp.Stop();
  if (m_CurrentState == State::Idle) return PopupBase::Open(autoLock);
  // `Open` may come before `InitPopup`; the routine then shows the popup once Idle is reached.
  m_OpenDisp = StartRoutine(OpenWhenIdle(autoLock));
}

Task<> ConfirmFullAlbumPopup::OpenWhenIdle(bool autoLock) {
  co_await WaitUntil([this] { return m_CurrentState == State::Idle; });
  PopupBase::Open(autoLock);
}

void ConfirmFullAlbumPopup::Answer(bool toAlbum) {
  m_OnClosing.OnNext(this);
  // The state leaves Idle before the popup closes, so a further tap gives no second answer.
  TryChangeState(State::Back);
  toAlbum ? OK() : Cancel();
}

}  // namespace jorvel
