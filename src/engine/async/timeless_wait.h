// A wait for a condition that only the game's own work can make true, never time passing alone: a count, a flag, what
// a list holds. It keeps no frame busy; asked again after each frame, it has work once it holds. A condition that
// reads the clock needs WaitUntil, or a wait for time beside it.
#pragma once

#include "engine/async/observable.h"
#include "engine/async/wait.h"

namespace jorvel {

Wait WaitUntilTimeless(std::function<bool()> condition, Phase phase = Phase::Update);
// For one that the clock changes too, but only at moments known ahead: it ends as well once that many real seconds
// have passed, for its caller to look again.
Wait WaitUntilTimeless(std::function<bool()> condition, double lookAgainInRealSeconds, Phase phase = Phase::Update);

// What `EveryFrameOf(component, phase).Where(condition)` sends, for such a condition: once in each frame from the next
// on in which it holds while the component's object is active, heard where a wait for each frame would hear it. It
// keeps no frame busy while the condition does not hold.
Observable<> EveryFrameOfWhere(Ref<Component> component, std::function<bool()> condition, Phase phase = Phase::Update);

}  // namespace jorvel
