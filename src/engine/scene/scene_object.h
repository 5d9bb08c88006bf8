// A named node of a scene, with a transform and any number of components. The scene owns it; hold it by `Ref`.
// Including this header brings in all that a component needs: Ref, Transform, tasks, waits, events and Time.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace jorvel {

class SceneObject final : public Object {
 public:
  // Without a parent the object becomes a root of the active scene.
  static Ref<SceneObject> Create(std::string name, Ref<Transform> parent = nullptr, bool active = true);

  // These search every loaded scene. `Find` takes a name or a path, which may start at any depth unless it starts
  // with "/"; it and `FindWithTag` see only active objects.
  static Ref<SceneObject> Find(std::string_view path);
  static Ref<SceneObject> FindWithTag(std::string_view tag);
  static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);
  static std::vector<Ref<SceneObject>> AllRoots();
  template <class T>
  static std::vector<Ref<T>> FindAllOfType(bool includeInactive = false) {
    std::vector<Ref<T>> found;
    for (const Ref<SceneObject>& root : AllRoots()) {
      if (includeInactive || root->mActiveSelf) root->CollectInChildren(found, includeInactive);
    }
    return found;
  }
  template <class T>
  static Ref<T> FindOfType(bool includeInactive = false) {
    for (const Ref<SceneObject>& root : AllRoots()) {
      if (!includeInactive && !root->mActiveSelf) continue;
      if (Ref<T> found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  const std::string& name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  // The names from the root down, joined by "/".
  std::string Path() const override;
  const std::string& tag() const { return mTag; }
  void SetTag(std::string_view tag) { mTag = tag; }
  // From 0 to 31.
  int layer() const { return mLayer; }
  void SetLayer(int layer) { mLayer = std::clamp(layer, 0, 31); }
  bool IsInLayerMask(uint32_t mask) const { return (mask >> mLayer & 1) != 0; }

  Transform& transform() const { return *mTransform; }
  SceneObject& sceneObject() { return *this; }
  Scene& scene() const { return *mTransform->root().mScene; }
  // Makes the object a root of that scene.
  void MoveToScene(Scene& scene);
  // Takes a root in which nothing has woken out of its scene, where no search, unload or frame sees it, until
  // `MoveToScene` gives it one again; meanwhile it has no `scene()`. What is still set aside at the frame's end is
  // discarded.
  void SetAside();
  bool isSetAside() const;

  bool activeSelf() const { return mActiveSelf; }
  bool activeInHierarchy() const { return mActiveInHierarchy; }
  void SetActive(bool active);
  // Activates all before any wakes, so that each can find the others.
  static void ActivateTogether(std::span<const Ref<SceneObject>> objects);

  // Removes the object and all under it at the frame's end. Until then it stays usable; asking twice is harmless.
  void Destroy();
  // Frees at once a tree in which nothing ever woke, and which therefore no running code can be inside. What the
  // frame's destruction has already reached goes at its end instead.
  void DiscardDormant();
  // True from the destruction step on.
  bool isDestroyed() const { return mDestroyed; }
  // Fires after the destruction steps of the components.
  Event<>& destroyed() { return mDestroyedEvent; }

  using ComponentFactory = std::unique_ptr<Component> (*)();
  Component& AddComponent(ComponentFactory make);
  // A default-made component of the same class as `model`.
  Component& AddComponentLike(const Component& model) { return AddComponent(model.mMakeAnother); }
  template <std::derived_from<Component> T>
  Ref<T> AddComponent() {
    return static_cast<T&>(AddComponent([]() -> std::unique_ptr<Component> { return std::make_unique<T>(); }));
  }

  // The transform comes first. Valid until a component is added.
  std::span<const std::unique_ptr<Component>> components() const { return mComponents; }

  // T may be any interface, also one that is no Object.
  template <class T>
  T* FindInterface() const {
    for (const auto& component : mComponents) {
      if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }

  template <class T>
  Ref<T> GetComponent() const {
    return FindInterface<T>();
  }

  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> found;
    Collect(found);
    return found;
  }

  // Searches this object, active or not, and then depth first below it.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (Ref<T> own = GetComponent<T>()) return own;
    for (Transform* child : mTransform->children()) {
      if (!includeInactive && !child->sceneObject().mActiveSelf) continue;
      if (Ref<T> found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  // Searches this object and then those above it.
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* at = mTransform; at; at = at->mParent) {
      if (!includeInactive && !at->sceneObject().mActiveInHierarchy) continue;
      if (Ref<T> found = at->sceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<Ref<T>> found;
    for (const Transform* at = mTransform; at; at = at->mParent) {
      if (includeInactive || at->sceneObject().mActiveInHierarchy) at->sceneObject().Collect(found);
    }
    return found;
  }

 private:
  friend class Transform;
  friend class World;

  SceneObject(std::string name, bool active) : mName(std::move(name)), mActiveSelf(active) {}

  template <class T>
  void Collect(std::vector<Ref<T>>& found) const {
    for (const auto& component : mComponents) {
      if (T* match = dynamic_cast<T*>(component.get())) found.emplace_back(match);
    }
  }

  template <class T>
  void CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive) const {
    Collect(found);
    for (Transform* child : mTransform->children()) {
      const SceneObject& object = child->sceneObject();
      if (includeInactive || object.mActiveSelf) object.CollectInChildren(found, includeInactive);
    }
  }

  void FollowParentActivity();
  void SpreadActivity(std::vector<Component*>& affected);

  std::string mName;
  std::string mTag = "Untagged";
  int mLayer = 0;
  bool mActiveSelf;
  bool mActiveInHierarchy = false;
  bool mDestroyed = false;
  Transform* mTransform = nullptr;
  std::vector<std::unique_ptr<Component>> mComponents;
  Event<> mDestroyedEvent;
};

template <class T>
Ref<T> Component::GetComponent() const {
  return mObject->GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return mObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
  return mObject->GetComponentInParent<T>(includeInactive);
}

template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return mObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace jorvel
