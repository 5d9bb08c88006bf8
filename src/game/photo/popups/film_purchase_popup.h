// Sells film for coins, 1 to 99 rolls at a time: minus and plus (which repeat while held), the total price, OK to buy
// and a close button. Too few coins lead to the shortage dialog and from there to the shop; a purchase is confirmed
// by a short dialog, after which the popup closes itself.
//
// The photo mode's viewfinder opens it when the film has run out, calls `InitPopup` from its loaded callback and
// watches its close.
#pragma once

#include "engine/async/observable.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;
namespace JORVEL {
class Button;
}

class FilmPurchasePopup : public PopupBase {
 public:
  // 0 until the first `InitPopup`.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3, Nest = 4 };
  using DirectionButtonDict = SerializableDictionary<Define::Jorvel::Direction2, Ref<JORVEL::Button>>;

  static constexpr int MIN_FILM_COUNT = 1;
  static constexpr int MAX_FILM_COUNT = 99;
  // The shop's row that sells one roll.
  static constexpr int kFilmShopId = 100;
  // A held count button steps again after the delay, then at the interval.
  static constexpr float kRepeatDelay = 0.45f;
  static constexpr float kRepeatInterval = 0.08f;

  // Starts the count at 1 and reads the price. Only a new popup, or one that has closed, takes it.
  void InitPopup();
  // The entrance waits until the popup is Idle.
  void Open(bool autoLock) override;
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  bool TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }
  State CurrentState() const { return m_CurrentState; }
  int FilmCount() const { return m_FilmCount; }

  // The popup, as it begins to close on its own account: by the close button, or after a purchase.
  Observable<PopupBase*> OnClosing() const { return m_OnClosing; }
  // Nothing is sent on it; it is there for a caller that would count purchases.
  Observable<int> OnPurchase() const { return m_OnPurchase; }

  static void Describe(ComponentFields<FilmPurchasePopup>& f);

 private:
  void Awake() override;
  void OnDestroy() override;
  void WireCountButton(Define::Jorvel::Direction2 direction, JORVEL::Button& button);
  void StepCount(int by);
  // The count and its price.
  void WriteCount();
  void Buy();
  Task<> BuyAndConfirm(int count);
  Task<> OpenWhenIdle(bool autoLock);
  void CloseByItself();

  DirectionButtonDict m_ButtonCount;
  Ref<Text> m_TextFilmCount;
  Ref<JORVEL::Button> m_ButtonClose;
  Ref<JORVEL::Button> m_ButtonOK;
  Ref<Text> m_TextUnitPriceLabel;
  State m_CurrentState{};
  Subject<PopupBase*> m_OnClosing;
  Subject<int> m_OnPurchase;
  int m_FilmCount = MIN_FILM_COUNT;
  int m_UnitPrice = 0;
  std::string m_PriceTextFormat;
  Routine m_OpenDisp;
};

}  // namespace jorvel
