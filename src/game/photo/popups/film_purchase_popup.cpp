/*
 * Lets the player choose a number of film rolls, checks the total against the coins and buys them.
 * Awake wires the buttons, and one state decides which taps act: OK and close need Idle, Buy moves
 * to Nest, and closing moves to Back, from which InitPopup may start afresh. The opener has to
 * call InitPopup, since Open holds the entrance back until Idle is reached. Every change of the
 * count goes through WriteCount, which keeps both labels in step.
 */
#include "game/photo/popups/film_purchase_popup.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/text/text_extensions.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_ids.h"
#include "game/shop/shop_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

REGISTER_COMPONENT(FilmPurchasePopup);

namespace {

using Define::Jorvel::Direction2;

// Where the action log says the shop was entered from.
constexpr int kPlaceCity = 1;

// Null when the shop's table has no film to sell.
const ShopManager::Row* FilmRow() { return ShopManager::FindRow(FilmPurchasePopup::kFilmShopId); }

// Raises the saved counter first, so the number sent includes this entry: after 4 earlier entries,
// 5 is sent. Buy hands it to the shop popup as a callback.
void LogShopEntry() {
  const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
  ActionLogManager::Send_enter(
      {.type = ActionLog::ShopEntrance::FilmPopup, .place = kPlaceCity, .total_count = entries}, true);
}

}  // namespace

void FilmPurchasePopup::Describe(ComponentFields<FilmPurchasePopup>& f) {
  f.Base<PopupBase>();
  f("m_ButtonCount", &FilmPurchasePopup::m_ButtonCount);
  f("m_TextFilmCount", &FilmPurchasePopup::m_TextFilmCount).Optional();
  f("m_ButtonClose", &FilmPurchasePopup::m_ButtonClose);
  f("m_ButtonOK", &FilmPurchasePopup::m_ButtonOK);
  f("m_TextUnitPriceLabel", &FilmPurchasePopup::m_TextUnitPriceLabel).Optional();
}

void FilmPurchasePopup::Awake() {
  PopupBase::Awake();
  if (m_TextFilmCount) {
    for (const auto& [direction, button] : m_ButtonCount) {
      if (button) WireCountButton(direction, *button);
    }
  }
  const auto idle = [this] { return m_CurrentState == State::Idle; };
  m_ButtonClose->onClick.Add(this, [this, idle] {
    if (idle()) CloseByItself();
  });
  m_ButtonOK->onClick.Add(this, [this, idle] {
    if (idle()) Buy();
  });
}

// A tap steps once, at its release. Held down, the button steps again and again, and its release then adds nothing.
void FilmPurchasePopup::WireCountButton(Direction2 direction, JORVEL::Button& button) {
  const int by = direction == Direction2::Prev ? -1 : 1;
  struct Hold {
    float seconds = 0;
    float nextStep = kRepeatDelay;
    bool repeated = false;
  };
  // Shared by the frame watcher and the click handler: the watcher marks that the hold has
  // stepped, the click reads and clears the mark.
  const auto hold = std::make_shared<Hold>();
  const Ref<JORVEL::Button> held(&button);
  const auto pressed = [held] { return held && held->currentState() == Selectable::State::Pressed; };
  // Between holds there is nothing to count, once the last has been reset.
  const auto counts = [pressed, hold] { return pressed() || hold->seconds != 0; };
  EveryFrameOfWhere(this, counts).Subscribe(this, [this, by, hold, pressed] {
    if (!pressed()) {
      hold->seconds = 0;
      hold->nextStep = kRepeatDelay;
      return;
    }
    // Unscaled time, so a slowed or paused game clock does not change the repeat rate.
    hold->seconds += Time::unscaledDeltaTime();
    // A loop, so that a slow frame makes up all the steps it spanned. With steps due at 0.45, 0.53
    // and 0.61 seconds, a frame that takes the hold from 0.40 to 0.55 steps twice.
    while (hold->seconds >= hold->nextStep) {
      hold->nextStep += kRepeatInterval;
      hold->repeated = true;
      StepCount(by);
    }
  });
  button.onClick.Add(this, [this, by, hold] {
    if (!std::exchange(hold->repeated, false)) StepCount(by);
  });
}

void FilmPurchasePopup::StepCount(int by) {
  // Stops at the ends without wrapping: plus at 99 stays at 99, minus at 1 stays at 1.
  m_FilmCount = std::clamp(m_FilmCount + by, MIN_FILM_COUNT, MAX_FILM_COUNT);
  WriteCount();
}

void FilmPurchasePopup::WriteCount() {
  if (m_TextFilmCount) m_TextFilmCount->SetText(std::to_string(m_FilmCount));
  if (!m_TextUnitPriceLabel) return;
  m_TextUnitPriceLabel->SetText(Format(m_PriceTextFormat, ToDigitSeparator(m_FilmCount * m_UnitPrice)));
}

void FilmPurchasePopup::OnDestroy() {
  m_OnClosing.OnCompleted();
  m_OnPurchase.OnCompleted();
  PopupBase::OnDestroy();
}

void FilmPurchasePopup::InitPopup() {
  // In Idle or Nest a further call is ignored, which keeps the count the player has chosen.
  if (m_CurrentState != State{} && m_CurrentState != State::Back) return;
  m_FilmCount = MIN_FILM_COUNT;
  TryChangeState(State::Init);
  const ShopManager::Row* row = FilmRow();
  m_UnitPrice = row ? row->cost : 0;
  // Without the shop's film there is nothing to buy, not even for nothing.
  m_ButtonOK->SetInteractable(row != nullptr);
  if (IsNullOrWhitespace(m_PriceTextFormat)) m_PriceTextFormat = LocalizeManager::GetWording("COMMON_COIN_NUM_X");
  WriteCount();
  TryChangeState(State::Idle);
}

void FilmPurchasePopup::Open(bool autoLock) {
  // A wait left from an earlier Open is stopped first, or the entrance could run twice.
  m_OpenDisp.Stop();
  if (m_CurrentState == State::Idle) return PopupBase::Open(autoLock);
  m_OpenDisp = StartRoutine(OpenWhenIdle(autoLock));
}

Task<> FilmPurchasePopup::OpenWhenIdle(bool autoLock) {
  co_await WaitUntil([this] { return m_CurrentState == State::Idle; });
  PopupBase::Open(autoLock);
}

void FilmPurchasePopup::Buy() {
  const ShopManager::Row* row = FilmRow();
  if (!row) return;
  // Nest keeps OK and close from acting until the purchase or the shortage dialog is done.
  TryChangeState(State::Nest);
  // Exactly enough coins pass: at a cost of 50, three rolls need 150, so 150 is accepted and 149
  // leads to the dialog.
  if (Data::UserData::Instance().mItem->Coin() < row->cost * m_FilmCount) {
    CoinShortagePopup::Show(CoinShortagePopup::Mode::NORMAL, Bind(this, [this](CoinShortagePopup::SelectedItem answer) {
                              if (answer == CoinShortagePopup::SelectedItem::OK) {
                                ShopPopup::Show(ShopPopup::StartMode::PURCHASE, LogShopEntry,
                                                [](bool, bool) { ShopManager::CreateOnSaleDict(); });
                              }
                              // Either answer gives the buttons back; after OK this does not wait
                              // for the shop to close.
                              TryChangeState(State::Idle);
                            }));
    return;
  }
  // The count goes by value, so a later step cannot change what is bought.
  StartRoutine(BuyAndConfirm(m_FilmCount));
}

Task<> FilmPurchasePopup::BuyAndConfirm(int count) {
  // Buy has found the row before starting this, so it is not tested for null again.
  ShopManager::BuyShopItem(*FilmRow(), std::nullopt, count, Define::ShopItem::kSpendOnFilm, false);
  // The film is the player's whether or not the confirmation can be shown.
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopupSS, "PURCHASE_BUY", "PURCHASE_BOUGHT");
  CloseByItself();
}

void FilmPurchasePopup::CloseByItself() {
  // Listeners are told while the state is still Idle or Nest; Back follows and lets a kept popup
  // be initialised again.
  m_OnClosing.OnNext(this);
  TryChangeState(State::Back);
  Close();
}

}  // namespace jorvel
