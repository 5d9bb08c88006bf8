/*
 * Turns a mode change into the matching enter routine, and cuts landings short. ChangeMode asks
 * the overridable IsBusy unless forced, and DispatchEnter then starts the part's own override.
 * SetupSuspendMode must run before tweens are added, since it empties their list.
 */
#include "game/city/map/city_object.h"

namespace jorvel {

void CityObject::ChangeMode(StateMode mode, bool is_force) {
  if (!is_force && IsBusy()) return;
  SwitchMode(mode);
}

void CityObject::DispatchEnter(StateMode mode) {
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

void CityObject::SetupSuspendMode() {
  // Drops the handles without killing the tweens.
  m_SuspendTween.clear();
  SuspendCancelToken = GetCancellationToken(std::string(SUSPEND_CT_KEY), true);
}

void CityObject::SuspendLandingMode() {
  // The list is emptied before the first Kill, so a tween added meanwhile cannot disturb the loop,
  // and a second call finds nothing to kill.
  for (const Tween& tween : std::exchange(m_SuspendTween, {})) tween.Kill();
  CancelAsync(std::string(SUSPEND_CT_KEY));
  SetStability();
  SetCanChangeMode(true);
}

}  // namespace jorvel
