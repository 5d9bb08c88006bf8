#include "game/city/map/city_object.h"

namespace jorvel {

CityObject::CityObject() : m_OnStateEnter(std::in_place), m_OnStateExit(std::in_place) {}

void CityObject::Awake() {
  Mode = {};
  m_OnStateEnter->Subscribe(this, [this](StateMode mode) { DispatchEnter(mode); });
}

void CityObject::OnDestroy() {
  // Completed before they go, so that whoever waits on them hears the end.
  if (m_OnStateEnter) m_OnStateEnter->OnCompleted();
  if (m_OnStateExit) m_OnStateExit->OnCompleted();
  if (m_StateDisposable && !m_StateDisposable->IsDisposed()) m_StateDisposable->Dispose();
  m_OnStateEnter.reset();
  m_OnStateExit.reset();
  m_StateDisposable.reset();
}

void CityObject::ChangeMode(StateMode mode, bool is_force) {
  if (!is_force && IsBusy()) return;
  m_CanChangeMode = false;
  if (m_OnStateExit) m_OnStateExit->OnNext({Mode, mode});
  if (m_StateDisposable) m_StateDisposable->Clear();
  PrevMode = Mode;
  Mode = mode;
  if (m_OnStateEnter) m_OnStateEnter->OnNext(mode);
}

Subscriptions& CityObject::StateDisposable() {
  if (!m_StateDisposable) m_StateDisposable.emplace();
  return *m_StateDisposable;
}

void CityObject::DispatchEnter(StateMode mode) {
  // Started and not awaited: the routine itself decides when the part is ready again.
  switch (mode) {
    case StateMode::City: StartTask(OnCity_Enter()); break;
    case StateMode::Photogram: StartTask(OnPhotogram_Enter()); break;
    case StateMode::AutoStalkMoveStage: StartTask(OnAutoStalkMoveStage_Enter()); break;
    case StateMode::LandingIn: StartTask(OnLandingIn_Enter()); break;
    case StateMode::LandingMiddle: StartTask(OnLandingMiddle_Enter()); break;
    case StateMode::LandingOut: StartTask(OnLandingOut_Enter()); break;
    case StateMode::TakeOff: StartTask(OnTakeOff_Enter()); break;
    case StateMode::StoryDemo: StartTask(OnStoryDemo_Enter()); break;
    case StateMode::InspectionReward: StartTask(OnInspectionReward_Enter()); break;
    case StateMode::InspectionShowStageButtonStep: StartTask(OnInspectionShowStageButtonStep_Enter()); break;
    case StateMode::OpenPhotoMode: StartTask(OnOpenPhotoMode_Enter()); break;
  }
}

Task<> CityObject::DefaultEnter() {
  m_CanChangeMode = true;
  IsStability = true;
  co_await NextFrame();
}

void CityObject::SetupSuspendMode() {
  m_SuspendTween.clear();
  SuspendCancelToken = GetCancellationToken(std::string(SUSPEND_CT_KEY), true);
}

void CityObject::SuspendLandingMode() {
  for (const Tween& tween : std::exchange(m_SuspendTween, {})) tween.Kill();
  CancelAsync(std::string(SUSPEND_CT_KEY));
  IsStability = true;
  m_CanChangeMode = true;
}

}  // namespace jorvel
