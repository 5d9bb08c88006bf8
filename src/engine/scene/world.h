// Owns the scenes and their objects, calls the components each frame, and frees what was destroyed between frames.
// Only the scene classes and the engine use it.
#pragma once

#include <unordered_map>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class World : public System {
 public:
  World();

  void Run(Phase phase) override;

  Scene& AddScene(std::string name);
  SceneObject& Keep(std::unique_ptr<SceneObject> object);
  void Free(SceneObject& object) { mObjects.erase(&object); }
  size_t objectCount() const { return mObjects.size(); }

  // Puts a component that was just enabled on the list of those that are started and updated.
  void List(Component& component);
  void Doom(SceneObject& object) { mDoomedObjects.emplace_back(object); }
  void Doom(Component& component) { mDoomedComponents.emplace_back(component); }
  // Discards the root, which is set aside, at the frame's end unless it has gone back into a scene by then.
  void KeepAside(SceneObject& root) { mSetAside.emplace_back(root); }

  // Runs every destruction step that is due, and those that they cause, and only then frees the objects.
  void FinishDestruction();
  void DestroyEverything();

  void NotifyPause(bool paused);
  void NotifyQuit();

  // 0 while any component has a Start, an Update or a LateUpdate to run.
  double SecondsToWork() const;
  // The classes of those components, each with how many there are.
  void ListWork(std::vector<std::string>& work) const;

  // What engine/scene/updates.h does. A component at rest keeps its place among those updated, so that waking it does
  // not change the order of a frame's updates.
  void Rest(Component& component);
  void Wake(Component& component);
  void Watch(Component& component);

 private:
  friend class Scene;

  // Started, and neither at rest nor only watching.
  bool HasWork(const Component& component) const;
  void StartNewComponents();
  void CallListed(void (Component::*hook)(), bool Component::* wanted);
  bool RunDestructionSteps();
  bool RunDestructionStep(SceneObject& object);
  void FreeDestroyed();
  void DiscardSetAside();

  std::vector<std::unique_ptr<Scene>> mScenes;
  Ref<Scene> mActiveScene;
  std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> mObjects;
  std::vector<Ref<Component>> mListed;
  std::vector<Ref<Component>> mResting;
  std::vector<Ref<Component>> mWatching;
  std::vector<Ref<SceneObject>> mDoomedObjects;
  std::vector<Ref<Component>> mDoomedComponents;
  std::vector<SceneObject*> mDestroyedObjects;
  std::vector<Ref<SceneObject>> mSetAside;
};

}  // namespace jorvel
