/*
 * Runs a popup whose two buttons and back key act only while its state is Idle. Opening starts the
 * entrance at once if that state is reached, and otherwise leaves a routine waiting for it, so
 * opening and initialising may come in either order. The store button hands the game's own bundle
 * name to the store call and then cancels, just as the other button does.
 */
#include "game/events/review/review_offer_popup.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(ReviewOfferPopup);

void ReviewOfferPopup::Describe(ComponentFields<ReviewOfferPopup>& f) {
  f.Base<PopupBase>();
  f("m_ButtonGoToReviw", &ReviewOfferPopup::m_ButtonGoToReviw).Optional();
  f("m_ButtonCancel", &ReviewOfferPopup::m_ButtonCancel).Optional();
}

void ReviewOfferPopup::Awake() {
  PopupBase::Awake();
  const auto idle = [this] { return m_CurrentState == State::Idle; };
  if (m_ButtonGoToReviw) {
    m_ButtonGoToReviw->onClick.Add(this, [this, idle] {
      if (!idle()) return;
      QTXNative::invokeStore(QTXNative::getBundleName());
      Cancel();
    });
  }
  if (m_ButtonCancel) {
    m_ButtonCancel->onClick.Add(this, [this, idle] {
      if (idle()) Cancel();
    });
  }
  // A popup over this one takes the back key.
  const auto frontmost = [this] { return PopupManager::Instance().CurrentPopup().get() == this; };
  EveryFrameOfWhere(this, [idle, frontmost] {
    return GameMain::Instance().BackKeyTrg() && idle() && frontmost();
  }).Subscribe(this, [this] { Cancel(); });
}

void ReviewOfferPopup::InitPopup() {
  // The value 0 has no enumerator, so it is compared as State{}. In Init or Connect the call
  // changes nothing.
  if (m_CurrentState == State{} || m_CurrentState == State::Back) TryChangeState(State::Idle);
}

void ReviewOfferPopup::Open(bool autoLock) {
  // Drops an earlier wait, so two calls before Idle leave one pending entrance, with the latest
  // autoLock.
  m_PendingOpen.Stop();
  if (m_CurrentState == State::Idle) return PopupBase::Open(autoLock);
  m_PendingOpen = StartRoutine(OpenWhenIdle(autoLock));
}

Task<> ReviewOfferPopup::OpenWhenIdle(bool autoLock) {
  co_await WaitUntil([this] { return m_CurrentState == State::Idle; });
  PopupBase::Open(autoLock);
}

}  // namespace jorvel
