// Asks the player, once, to rate the game in the store. Either button closes it; the city then marks the offer as
// seen, so it never comes back.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

namespace JORVEL {
class Button;
}

class ReviewOfferPopup : public PopupBase {
 public:
  // 0 until the first `InitPopup`.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3, Connect = 4 };

  void InitPopup();
  // The entrance waits until the popup is Idle, which `InitPopup` makes it.
  void Open(bool autoLock) override;
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  bool TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }

  static void Describe(ComponentFields<ReviewOfferPopup>& f);

 private:
  void Awake() override;
  Task<> OpenWhenIdle(bool autoLock);

  Ref<JORVEL::Button> m_ButtonGoToReviw;
  Ref<JORVEL::Button> m_ButtonCancel;
  State m_CurrentState{};
  Routine m_PendingOpen;
};

}  // namespace jorvel
