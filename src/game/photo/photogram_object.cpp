#include "game/photo/photogram_object.h"

namespace jorvel {

PhotogramObject::PhotogramObject() : m_OnStateEnter(std::in_place), m_OnStateExit(std::in_place) {}

void PhotogramObject::Awake() {
  Types::ComponentEx::Awake();
  RxDisposable() += m_OnStateEnter->Subscribe(this, [this](StateMode mode) { DispatchEnter(mode); });
}

void PhotogramObject::OnDestroy() {
  // Completed before they go, so that whoever waits on them hears the end.
  if (m_OnStateEnter) m_OnStateEnter->OnCompleted();
  if (m_OnStateExit) m_OnStateExit->OnCompleted();
  if (m_StateDisposable && !m_StateDisposable->IsDisposed()) m_StateDisposable->Dispose();
  m_OnStateEnter.reset();
  m_OnStateExit.reset();
  m_StateDisposable.reset();
  Types::ComponentEx::OnDestroy();
}

bool PhotogramObject::ChangeMode(StateMode mode) {
  if (!m_CanChangeMode) return false;
  m_CanChangeMode = false;
  if (m_OnStateExit) m_OnStateExit->OnNext(m_Mode);
  if (m_StateDisposable) m_StateDisposable->Clear();
  m_PrevMode = m_Mode;
  m_Mode = mode;
  if (m_OnStateEnter) m_OnStateEnter->OnNext(mode);
  return true;
}

Subscriptions& PhotogramObject::StateDisposable() {
  if (!m_StateDisposable) m_StateDisposable.emplace();
  return *m_StateDisposable;
}

void PhotogramObject::DispatchEnter(StateMode mode) {
  // Started and not awaited: the routine itself decides when the part is ready again.
  switch (mode) {
    case StateMode::Sleep: StartTask(OnSleep_Enter()); break;
    case StateMode::Focus: StartTask(OnFocus_Enter()); break;
    case StateMode::Photographing: StartTask(OnPhotographing_Enter()); break;
    case StateMode::SelectFrame: StartTask(OnSelectFrame_Enter()); break;
    case StateMode::StoreAlbum: StartTask(OnStoreAlbum_Enter()); break;
    case StateMode::DirectPhotographing: StartTask(OnDirectPhotographing_Enter()); break;
  }
}

Task<> PhotogramObject::DefaultEnterTransitionExecAsync() {
  m_CanChangeMode = true;
  m_IsStability = true;
  co_await NextFrame();
}

}  // namespace jorvel
