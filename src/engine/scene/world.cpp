/*
 * Calls the components' hooks in each phase of a frame and takes destroyed objects apart in
 * stages. Enabled components stand in one ordered list: a starting pass gives new ones their Start
 * and drops those with no claim to a place, then the hooks run for those whose flags ask for it.
 * The same list tells the agenda whether a frame has work. Destruction runs steps until a round
 * finds none left, and only then frees memory, so a step can still reach other doomed objects.
 * Callbacks may lengthen these lists, so the loops that make such calls go by index or over a
 * copy.
 */
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <map>

#include "engine/async/scheduler.h"
#include "engine/base/type_name.h"
#include "engine/scene/agenda.h"
#include "engine/scene/updates.h"

namespace jorvel {

World::World() { AddScene("Persistent"); }

Scene& World::AddScene(std::string name) { return *mScenes.emplace_back(new Scene(std::move(name))); }

SceneObject& World::Keep(std::unique_ptr<SceneObject> object) {
  SceneObject* key = object.get();
  mObjects.emplace(key, std::move(object));
  return *key;
}

void World::List(Component& component) {
  // The flag prevents a second entry, and is cleared only by the sweep in StartNewComponents. A
  // component disabled and enabled again between two sweeps thus keeps its place; after a sweep it
  // joins at the end.
  if (!std::exchange(component.mListed, true)) mListed.emplace_back(component);
}

void World::Run(Phase phase) {
  switch (phase) {
    case Phase::PreUpdate: StartNewComponents(); break;
    case Phase::Update: CallListed(&Component::Update, &Component::mWantsUpdate); break;
    case Phase::LateUpdate:
      // What was made during this frame starts before it is first drawn.
      StartNewComponents();
      CallListed(&Component::LateUpdate, &Component::mWantsLateUpdate);
      break;
    default: break;
  }
}

namespace {

bool Holds(const std::vector<Ref<Component>>& list, const Component& component) {
  return std::ranges::any_of(list, [&](const Ref<Component>& held) { return held.get() == &component; });
}

void Drop(std::vector<Ref<Component>>& list, const Component& component) {
  std::erase_if(list, [&](const Ref<Component>& held) { return held.get() == &component; });
}

}  // namespace

bool World::HasWork(const Component& component) const {
  if (!component.mRunning) return false;
  // A component still waiting for its Start counts as work even if it was put to rest or set to
  // watch beforehand.
  if (!component.mStarted) return true;
  return (component.mWantsUpdate || component.mWantsLateUpdate) && !Holds(mWatching, component);
}

double World::SecondsToWork() const {
  const bool anyWork =
      std::ranges::any_of(mListed, [this](const Ref<Component>& listed) { return listed && HasWork(*listed); });
  // There is no value in between: waits for a later moment are not known here.
  return anyWork ? 0 : Agenda::kNothing;
}

void World::ListWork(std::vector<std::string>& work) const {
  // The map sorts the names; three components of a class Door give "Door x3", a single one just
  // "Door".
  std::map<std::string, int> classes;
  for (const Ref<Component>& listed : mListed) {
    if (!listed || !HasWork(*listed)) continue;
    const Component& component = *listed;
    ++classes[TypeName(typeid(component))];
  }
  for (const auto& [name, count] : classes) work.push_back(count == 1 ? name : fmt::format("{} x{}", name, count));
}

void World::Rest(Component& component) {
  component.mWantsUpdate = false;
  component.mWantsLateUpdate = false;
  Drop(mWatching, component);
  // This entry is what keeps a component with both flags off from being swept out of mListed, and
  // so preserves its place in the order.
  if (!Holds(mResting, component)) mResting.emplace_back(component);
}

void World::Wake(Component& component) {
  component.mWantsUpdate = true;
  component.mWantsLateUpdate = true;
  Drop(mResting, component);
  Drop(mWatching, component);
  // For a component that kept its place this changes nothing. One that is not running only has its
  // flags set.
  if (component.mRunning) List(component);
}

void World::Watch(Component& component) {
  // Waking first removes an earlier entry from mWatching, so watching twice still leaves one, and
  // also ends any rest.
  Wake(component);
  mWatching.emplace_back(component);
}

void RestUpdates(Component& component) { Engine::Get<World>().Rest(component); }

void WakeUpdates(Component& component) { Engine::Get<World>().Wake(component); }

void WatchUpdates(Component& component) { Engine::Get<World>().Watch(component); }

void World::StartNewComponents() {
  // A Start that enables further components appends them to mListed, and they are started in this
  // same pass.
  for (size_t i = 0; i < mListed.size(); ++i) {
    Component* component = mListed[i].get();
    // The exchange stands last, so a component that is not running is not marked as started and
    // still gets its Start once it is enabled.
    if (!component || !component->mRunning || std::exchange(component->mStarted, true)) continue;
    Guarded(component, [&] { component->Start(); });
  }
  std::erase_if(mResting, [](const Ref<Component>& component) { return !component; });
  std::erase_if(mWatching, [](const Ref<Component>& component) { return !component; });
  // Those at rest keep their place, and those that watch their updates.
  std::erase_if(mListed, [this](const Ref<Component>& component) {
    if (!component) return true;
    // The flag is set along with the decision to keep or drop the entry; if the two disagreed,
    // List would either refuse a dropped component or enter one twice.
    component->mListed = component->mRunning && (!component->mStarted || component->mWantsUpdate ||
                                                 component->mWantsLateUpdate || Holds(mResting, *component));
    return !component->mListed;
  });
}

void World::CallListed(void (Component::*hook)(), bool Component::* wanted) {
  for (size_t i = 0; i < mListed.size(); ++i) {
    Component* component = mListed[i].get();
    // The flags are read just before the call, so a component put to rest by an earlier one is
    // skipped in this very pass. One enabled during Update is not started yet and is passed over;
    // the late phase starts it, and its first Update comes a frame later.
    if (!component || !component->mRunning || !component->mStarted || !(component->*wanted)) continue;
    Guarded(component, [&] { (component->*hook)(); });
  }
}

void World::FinishDestruction() {
  // Sweeping ends stopped tasks, whose locals may still name what is about to go, or destroy more.
  do {
    Engine::Get<Scheduler>().Sweep();
  } while (RunDestructionSteps());
  FreeDestroyed();
  DiscardSetAside();
}

// Returns whether it ran any. A step may doom more, or put a new child under a destroyed object.
bool World::RunDestructionSteps() {
  bool ranAny = false;
  for (size_t i = 0; i < mScenes.size(); ++i) {
    if (!mScenes[i]->mUnloading) continue;
    // Walks a copy, since a step may change the scene's roots.
    for (Transform* root : std::vector(mScenes[i]->mRoots)) ranAny |= RunDestructionStep(root->sceneObject());
  }
  for (size_t i = 0; i < mDoomedComponents.size(); ++i) {
    ranAny |= !mDoomedComponents[i]->mDestroyed;
    mDoomedComponents[i]->RunDestructionStep();
  }
  for (size_t i = 0; i < mDoomedObjects.size(); ++i) ranAny |= RunDestructionStep(*mDoomedObjects[i]);
  // Steps append to this list, so children found here have their own late children looked at too.
  for (size_t i = 0; i < mDestroyedObjects.size(); ++i) {
    for (const Ref<Transform>& child : mDestroyedObjects[i]->transform().CopyChildren()) {
      ranAny |= RunDestructionStep(child->sceneObject());
    }
  }
  return ranAny;
}

bool World::RunDestructionStep(SceneObject& object) {
  // An object may be reached twice, as when it is doomed together with its parent. Marking it
  // before anything else runs makes the second visit, even one from within its own step, do
  // nothing.
  if (std::exchange(object.mDestroyed, true)) return false;
  mDestroyedObjects.push_back(&object);
  object.FollowParentActivity();
  for (size_t i = 0; i < object.mComponents.size(); ++i) object.mComponents[i]->RunDestructionStep();
  object.mDestroyedEvent.Emit();
  // Children follow their parent, so a parent's components and its event run while the children
  // are still whole.
  for (const Ref<Transform>& child : object.transform().CopyChildren()) RunDestructionStep(child->sceneObject());
  return true;
}

void World::FreeDestroyed() {
  const std::vector<SceneObject*> objects = std::exchange(mDestroyedObjects, {});
  mDoomedObjects.clear();
  for (const Ref<Component>& component : std::exchange(mDoomedComponents, {})) {
    if (!component) continue;
    auto& siblings = component->sceneObject().mComponents;
    const auto place = std::ranges::find(siblings, component.get(), &std::unique_ptr<Component>::get);
    // Taken out of the list before it is freed, so that its destructor no longer finds it among
    // its siblings.
    const std::unique_ptr<Component> freed = std::move(*place);
    siblings.erase(place);
  }

  std::vector<Ref<Transform>> parents;
  for (SceneObject* object : objects) {
    Transform* parent = object->transform().mParent;
    // Only the top of a destroyed subtree is unlinked, as what hangs below it goes as well.
    if (parent && parent->sceneObject().mDestroyed) continue;
    object->transform().Unlink();
    if (parent) parents.emplace_back(parent);
  }
  for (SceneObject* object : objects) mObjects.erase(object);
  std::erase_if(mScenes, [](const auto& scene) { return scene->mUnloading && scene->mRoots.empty(); });

  // A parent that lost five children is listed five times; sorting brings the repeats together, so
  // it is notified once, after the objects have been freed.
  std::ranges::sort(parents, std::less());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (const Ref<Transform>& parent : parents) parent->NotifyChildrenChanged();
}

void World::DiscardSetAside() {
  // The list is emptied first, so a root set aside during this loop waits for the next call.
  for (const Ref<SceneObject>& root : std::exchange(mSetAside, {})) {
    if (root && root->isSetAside()) root->DiscardDormant();
  }
}

void World::DestroyEverything() {
  // A destruction step may make a new object, as a manager that is asked for after it has gone does.
  constexpr int kMaxRounds = 8;
  // The limit ends the loop even if destruction keeps making new objects.
  for (int round = 0; round < kMaxRounds && !mObjects.empty(); ++round) {
    for (const Ref<SceneObject>& root : SceneObject::AllRoots()) root->Destroy();
    FinishDestruction();
  }
}

void World::NotifyPause(bool paused) {
  for (const Ref<Component>& component : SceneObject::FindAllOfType<Component>()) {
    Guarded(component.get(), [&] { component->OnApplicationPause(paused); });
  }
}

void World::NotifyQuit() {
  for (const Ref<Component>& component : SceneObject::FindAllOfType<Component>()) {
    Guarded(component.get(), [&] { component->OnApplicationQuit(); });
  }
}

}  // namespace jorvel
