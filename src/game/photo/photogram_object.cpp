/*
 * Guards and routes the mode changes of photo mode's parts: ChangeMode checks the gate before the
 * inherited SwitchMode, and DispatchEnter picks the virtual routine to start.
 */
#include "game/photo/photogram_object.h"

namespace jorvel {

bool PhotogramObject::ChangeMode(StateMode mode) {
  if (!CanChangeMode()) return false;
  SwitchMode(mode);
  return true;
}

void PhotogramObject::DispatchEnter(StateMode mode) {
  // A value outside the six modes, such as 0, starts no routine.
  switch (mode) {
    case StateMode::Sleep: StartTask(OnSleep_Enter()); break;
    case StateMode::Focus: StartTask(OnFocus_Enter()); break;
    case StateMode::Photographing: StartTask(OnPhotographing_Enter()); break;
    case StateMode::SelectFrame: StartTask(OnSelectFrame_Enter()); break;
    case StateMode::StoreAlbum: StartTask(OnStoreAlbum_Enter()); break;
    case StateMode::DirectPhotographing: StartTask(OnDirectPhotographing_Enter()); break;
  }
}

}  // namespace jorvel
