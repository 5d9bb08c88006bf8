// The base of a part that moves through a fixed set of modes together with the parts around it: the city map's
// parts over the city's modes, and photo mode's parts over its own.
//
// A change closes the gate, publishes the exit of the present mode, ends what lived in it, and enters the new mode,
// whose routine runs to its first wait before the change returns. The routine decides when the part is ready again:
// the default opens the gate and marks the part settled at once, then ends a frame later. A part that overrides an
// enter routine must open the gate itself (`SetCanChangeMode(true)`) when its entering is done.
//
// `ExitEvent` is what the exit publishes: the mode that is left, or the pair (mode left, mode entered).
#pragma once

#include <optional>
#include <type_traits>

#include "engine/async/observable.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

template <class StateModeT, class ExitEventT = StateModeT>
class ModeObject : public Types::ComponentEx {
 public:
  using StateMode = StateModeT;
  using ExitEvent = ExitEventT;

  // `StateMode{}` until the first change.
  StateMode Mode() const { return m_Mode; }
  StateMode PrevMode() const { return m_PrevMode; }
  bool CanChangeMode() const { return m_CanChangeMode; }

 protected:
  ModeObject() : m_OnStateEnter(std::in_place), m_OnStateExit(std::in_place) {}

  void Awake() override {
    Types::ComponentEx::Awake();
    if (m_OnStateEnter) {
      RxDisposable() += m_OnStateEnter->Subscribe(this, [this](StateMode mode) { DispatchEnter(mode); });
    }
  }

  void OnDestroy() override {
    // Completed before they go, so that whoever waits on them hears the end.
    if (m_OnStateEnter) m_OnStateEnter->OnCompleted();
    if (m_OnStateExit) m_OnStateExit->OnCompleted();
    if (m_StateDisposable && !m_StateDisposable->IsDisposed()) m_StateDisposable->Dispose();
    m_OnStateEnter.reset();
    m_OnStateExit.reset();
    m_StateDisposable.reset();
    Types::ComponentEx::OnDestroy();
  }

  Observable<StateMode> OnStateEnter() const {
    return m_OnStateEnter ? Observable<StateMode>(*m_OnStateEnter) : Observable<StateMode>();
  }
  Observable<ExitEvent> OnStateExit() const {
    return m_OnStateExit ? Observable<ExitEvent>(*m_OnStateExit) : Observable<ExitEvent>();
  }
  // What lives only as long as the present mode; emptied at every change, after the exit and before the enter.
  Subscriptions& StateDisposable() {
    if (!m_StateDisposable) m_StateDisposable.emplace();
    return *m_StateDisposable;
  }

  void SetCanChangeMode(bool value) { m_CanChangeMode = value; }
  // False until the part has first settled in a mode; true for good after that.
  bool IsStability() const { return m_IsStability; }
  void SetStability() { m_IsStability = true; }

  // Changes the mode without asking the gate; each subclass decides first whether a change is allowed. After the
  // part is destroyed it only moves `Mode` and `PrevMode`.
  void SwitchMode(StateMode mode) {
    m_CanChangeMode = false;
    if (m_OnStateExit) m_OnStateExit->OnNext(ExitFor(mode));
    if (m_StateDisposable) m_StateDisposable->Clear();
    m_PrevMode = m_Mode;
    m_Mode = mode;
    if (m_OnStateEnter) m_OnStateEnter->OnNext(mode);
  }

  // Starts, without awaiting it, the enter routine of `mode`.
  virtual void DispatchEnter(StateMode mode) = 0;

  Task<> DefaultEnter() {
    m_CanChangeMode = true;
    m_IsStability = true;
    co_await NextFrame();
  }

 private:
  ExitEvent ExitFor(StateMode entered) const {
    if constexpr (std::is_same_v<ExitEvent, StateMode>) {
      return m_Mode;
    } else {
      return {m_Mode, entered};
    }
  }

  bool m_CanChangeMode = false;
  bool m_IsStability = false;
  std::optional<Subject<StateMode>> m_OnStateEnter;
  std::optional<Subject<ExitEvent>> m_OnStateExit;
  std::optional<Subscriptions> m_StateDisposable;
  StateMode m_Mode{};
  StateMode m_PrevMode{};
};

}  // namespace jorvel
