// The base of every part of the city's photo mode: the coordinator, the focus frame, the horizontal scroll, the
// landmarks and the frame selection. All of them move together through the same six modes; the coordinator changes
// its own mode and hands the same one to its parts.
//
// A change closes the gate until the new mode's enter routine opens it again; a change asked for while the gate is
// closed is refused and changes nothing. A part that does not override a mode is ready again as soon as the change
// returns. A part that overrides one must call `SetCanChangeMode(true)` when its own entering is done, or it refuses
// every later change.
#pragma once

#include <optional>

#include "engine/async/observable.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class PhotogramObject : public Types::ComponentEx {
 public:
  // 0 stands for no mode yet.
  enum class StateMode : int32_t {
    Sleep = 1,
    Focus = 2,
    Photographing = 3,
    SelectFrame = 4,
    StoreAlbum = 5,
    DirectPhotographing = 6,
  };

  PhotogramObject();

  StateMode Mode() const { return m_Mode; }
  StateMode PrevMode() const { return m_PrevMode; }
  bool CanChangeMode() const { return m_CanChangeMode; }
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
  void Awake() override;
  void OnDestroy() override;

  Observable<StateMode> OnStateEnter() const {
    return m_OnStateEnter ? Observable<StateMode>(*m_OnStateEnter) : Observable<StateMode>();
  }
  Observable<StateMode> OnStateExit() const {
    return m_OnStateExit ? Observable<StateMode>(*m_OnStateExit) : Observable<StateMode>();
  }
  // What lives only as long as the present mode; emptied at every change, after the exit and before the enter.
  Subscriptions& StateDisposable();

  void SetCanChangeMode(bool value) { m_CanChangeMode = value; }
  bool IsStability() const { return m_IsStability; }
  void SetStability() { m_IsStability = true; }

  // Started and not awaited. Each default opens the gate and marks the part settled at once, then ends a frame later.
  virtual Task<> OnSleep_Enter() { return DefaultEnterTransitionExecAsync(); }
  virtual Task<> OnFocus_Enter() { return DefaultEnterTransitionExecAsync(); }
  virtual Task<> OnPhotographing_Enter() { return DefaultEnterTransitionExecAsync(); }
  virtual Task<> OnSelectFrame_Enter() { return DefaultEnterTransitionExecAsync(); }
  virtual Task<> OnStoreAlbum_Enter() { return DefaultEnterTransitionExecAsync(); }
  virtual Task<> OnDirectPhotographing_Enter() { return DefaultEnterTransitionExecAsync(); }

 private:
  void DispatchEnter(StateMode mode);
  Task<> DefaultEnterTransitionExecAsync();

  bool m_CanChangeMode = false;
  std::optional<Subject<StateMode>> m_OnStateEnter;
  std::optional<Subject<StateMode>> m_OnStateExit;
  std::optional<Subscriptions> m_StateDisposable;
  bool m_IsStability = false;
  StateMode m_Mode{};
  StateMode m_PrevMode{};
};

}  // namespace jorvel
