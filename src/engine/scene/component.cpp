/*
 * Drives a component through its life. Its own flag, its object's activity and its destruction
 * meet in FollowActivity, which compares them with the last state and calls the hooks that are
 * due. Routines and tasks are kept in separate lists, since StopAllRoutines ends only the former
 * and tasks go on until destruction.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace jorvel {
namespace {

// Finished entries are dropped on each addition, so the list does not grow with every routine ever
// started.
Routine Keep(std::vector<Routine>& list, Routine routine) {
  std::erase_if(list, [](const Routine& other) { return !other.IsRunning(); });
  if (routine.IsRunning()) list.push_back(routine);
  return routine;
}

}  // namespace

const std::string& Component::name() const { return mObject->name(); }

std::string Component::Path() const { return mObject->Path(); }

void Component::SetEnabled(bool enabled) {
  if (enabled != mEnabled && mTransform) mTransform->NoteChange();
  mEnabled = enabled;
  if (mObject) FollowActivity();
}

void Component::Destroy() {
  if (this == mTransform) throw std::logic_error("A transform goes only with its object");
  Engine::Get<World>().Doom(*this);
}

CancellationToken Component::destroyToken() {
  if (!mDestroySource) mDestroySource.emplace();
  // A token first asked for after the destruction step is cancelled here, as that step had no
  // source to cancel.
  if (mDestroyed) mDestroySource->Cancel();
  return mDestroySource->token();
}

// Each hook may change the flags again, so they are read afresh after it.
void Component::FollowActivity() {
  if (!mAwake && !mDestroyed && mObject->activeInHierarchy()) {
    mAwake = true;
    Guarded(this, [this] { Awake(); });
  }
  const bool shouldRun = mEnabled && !mDestroyed && mObject->activeInHierarchy();
  // mRunning changes before the hook runs, so a hook that calls SetEnabled is compared with the
  // new state.
  if (std::exchange(mRunning, shouldRun) == shouldRun) return;
  if (shouldRun) {
    Engine::Get<World>().Wake(*this);
    Guarded(this, [this] { OnEnable(); });
  } else {
    Guarded(this, [this] { OnDisable(); });
  }
}

void Component::RunDestructionStep() {
  // Setting the flag first makes a second call return, and makes shouldRun false in
  // FollowActivity, so OnDisable comes before OnDestroy.
  if (std::exchange(mDestroyed, true)) return;
  StopAllRoutines();
  FollowActivity();
  if (mAwake) Guarded(this, [this] { OnDestroy(); });
  mDestroyedEvent.Emit();
  if (mDestroySource) mDestroySource->Cancel();
  for (const Routine& task : std::exchange(mTasks, {})) task.Cancel();
}

bool Component::CanRunRoutines() const { return !mDestroyed && mObject->activeInHierarchy(); }

Routine Component::KeepRoutine(Task<> task) {
  const Routine routine = Detach(std::move(task), this);
  if (!CanRunRoutines()) routine.Stop();
  return Keep(mRoutines, routine);
}

Routine Component::KeepTask(Task<> task) {
  const Routine routine = Detach(std::move(task), this);
  if (mDestroyed) routine.Cancel();
  return Keep(mTasks, routine);
}

void Component::StopAllRoutines() {
  for (const Routine& routine : std::exchange(mRoutines, {})) routine.Stop();
}

}  // namespace jorvel
