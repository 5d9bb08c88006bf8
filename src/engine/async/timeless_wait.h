// A wait for a condition that only the game's own work can make true, never time passing alone: a count, a flag, what
// a list holds. It keeps no frame busy; asked again after each frame, it has work once it holds. A condition that
// reads the clock needs WaitUntil, or a wait for time beside it.
#pragma once

#include <functional>
#include <limits>
#include <type_traits>

#include "engine/async/observable.h"
#include "engine/async/task_state.h"
#include "engine/scene/engine.h"

namespace jorvel {

// Whether a std::function holds a callable of the type in place rather than on the heap, as the standard library here
// decides it: for a condition that a routine waits on again and again, checked where it is written.
template <class Callable>
constexpr bool kHeldInPlace = std::is_trivially_copyable_v<Callable> && sizeof(Callable) <= 2 * sizeof(void*) &&
                              alignof(Callable) <= alignof(void*);

// The scheduler keeps the condition as it is given, so that the wait holds nothing on the heap that the condition does
// not: one that looks again each second allocates nothing when its condition is a small lambda.
struct [[nodiscard]] TimelessWait {
  std::function<bool()> condition;
  // In real time.
  double lookAgainAt = std::numeric_limits<double>::infinity();
  Phase phase = Phase::Update;

  bool Ready() const;
  void Suspend(const Resumer& resumer);
  void Result() const {}
};

TimelessWait WaitUntilTimeless(std::function<bool()> condition, Phase phase = Phase::Update);
// For one that the clock changes too, but only at moments known ahead: it ends as well once that many real seconds
// have passed, for its caller to look again.
TimelessWait WaitUntilTimeless(std::function<bool()> condition, double lookAgainInRealSeconds,
                               Phase phase = Phase::Update);

// What `EveryFrameOf(component, phase).Where(condition)` sends, for such a condition: once in each frame from the next
// on in which it holds while the component's object is active, heard where a wait for each frame would hear it. It
// keeps no frame busy while the condition does not hold.
Observable<> EveryFrameOfWhere(Ref<Component> component, std::function<bool()> condition, Phase phase = Phase::Update);

}  // namespace jorvel
