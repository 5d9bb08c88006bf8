// A piece of behaviour or data on a scene object.
//
// Awake runs once, as soon as the object is active: inside AddComponent or Instantiate, or on its first activation.
// OnEnable and OnDisable follow the component's own flag together with the object's. Start runs before the first
// Update. OnDestroy runs at the end of the frame in which the component was destroyed, if it ever woke.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/event.h"
#include "engine/async/task.h"
#include "engine/async/wait.h"
#include "engine/scene/ref.h"

namespace jorvel {

class SceneObject;
class Transform;
template <class T>
class ComponentFields;

class Component : public Object {
 public:
  // Neither may be used in a constructor.
  SceneObject& sceneObject() const { return *mObject; }
  Transform& transform() const { return *mTransform; }
  const std::string& name() const;
  std::string Path() const override;

  bool enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);
  // Between OnEnable and OnDisable.
  bool isActiveAndEnabled() const { return mRunning; }

  // Removes this component alone at the frame's end. Until then it stays usable; asking twice is harmless.
  void Destroy();
  // True from the destruction step on.
  bool isDestroyed() const { return mDestroyed; }
  // Fires after OnDestroy.
  Event<>& destroyed() { return mDestroyedEvent; }
  // Cancelled by the destruction step.
  CancellationToken destroyToken();

  // These look on the component's object, and are defined in scene_object.h.
  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

  // A routine stops silently when the object is deactivated or the component destroyed. `work` is a task, or a lambda
  // that returns one; the lambda is kept alive for it.
  template <class Work>
  Routine StartRoutine(Work work) {
    if constexpr (std::invocable<Work&>) {
      if (!CanRunRoutines()) return {};
    }
    return KeepRoutine(AsTask(std::move(work)));
  }
  void StopAllRoutines();

  // A task survives deactivation. When `token` is cancelled or the component destroyed, its wait throws Cancelled.
  template <class Work>
  Routine StartTask(const CancellationToken& token, Work work) {
    return KeepTask(WithCancellation(token, std::move(work)));
  }
  template <class Work>
  Routine StartTask(Work work) {
    return KeepTask(AsTask(std::move(work)));
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The object, or one above it, got another parent. Told only while active and enabled, as is the next.
  virtual void OnParentChanged() {}
  // A direct child was added, removed or moved among its siblings.
  virtual void OnChildrenChanged() {}

 private:
  friend class SceneObject;
  friend class Transform;
  friend class World;

  // Override these freely. The defaults take the component off the frame's lists, so they are not for calling.
  virtual void Update() { mWantsUpdate = false; }
  virtual void LateUpdate() { mWantsLateUpdate = false; }

  void FollowActivity();
  void RunDestructionStep();
  bool CanRunRoutines() const;
  Routine KeepRoutine(Task<> task);
  Routine KeepTask(Task<> task);

  SceneObject* mObject = nullptr;
  Transform* mTransform = nullptr;
  std::unique_ptr<Component> (*mMakeAnother)() = nullptr;
  std::vector<Routine> mRoutines;
  std::vector<Routine> mTasks;
  std::optional<CancellationSource> mDestroySource;
  Event<> mDestroyedEvent;
  bool mEnabled = true;
  bool mAwake = false;
  bool mRunning = false;
  bool mStarted = false;
  bool mListed = false;
  bool mWantsUpdate = true;
  bool mWantsLateUpdate = true;
  bool mDestroyed = false;
};

}  // namespace jorvel
