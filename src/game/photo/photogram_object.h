// The base of every part of the city's photo mode: the coordinator, the focus frame, the horizontal scroll, the
// landmarks and the frame selection. All of them move together through the same six modes; the coordinator changes
// its own mode and hands the same one to its parts.
//
// A change closes the gate until the new mode's enter routine opens it again; a change asked for while the gate is
// closed is refused and changes nothing. A part that does not override a mode is ready again as soon as the change
// returns. A part that overrides one must call `SetCanChangeMode(true)` when its own entering is done, or it refuses
// every later change.
#pragma once

#include "game/core/scene/mode_object.h"

namespace jorvel {

// 0 stands for no mode yet.
enum class PhotogramStateMode : int32_t {
  Sleep = 1,
  Focus = 2,
  Photographing = 3,
  SelectFrame = 4,
  StoreAlbum = 5,
  DirectPhotographing = 6,
};

class PhotogramObject : public ModeObject<PhotogramStateMode> {
 public:
  virtual bool IsBusy() const { return !CanChangeMode(); }

  // False, with nothing changed and nothing published, while the gate is closed. Otherwise publishes the exit of the
  // present mode (0 at the first change), ends what lived in it, and enters `mode`, whose routine runs to its first
  // wait before this returns. The same mode may be entered again.
  bool ChangeMode(StateMode mode);

  // A popup has opened over photo mode (true) or closed again (false).
  virtual void SetOnPopupDialog(bool /*is_open*/) {}
  // Photo mode has opened with a happening subject in view.
  virtual void SetHappeningMode() {}

 protected:
  // Started and not awaited. Each default opens the gate and marks the part settled at once, then ends a frame later.
  virtual Task<> OnSleep_Enter() { return DefaultEnter(); }
  virtual Task<> OnFocus_Enter() { return DefaultEnter(); }
  virtual Task<> OnPhotographing_Enter() { return DefaultEnter(); }
  virtual Task<> OnSelectFrame_Enter() { return DefaultEnter(); }
  virtual Task<> OnStoreAlbum_Enter() { return DefaultEnter(); }
  virtual Task<> OnDirectPhotographing_Enter() { return DefaultEnter(); }

 private:
  void DispatchEnter(StateMode mode) final;
};

}  // namespace jorvel
