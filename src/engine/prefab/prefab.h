// A tree of objects written in YAML, from which any number of instances are made. docs/engine/prefabs.md has the
// syntax. Loading merges in the prefabs that it uses, checks every name, and holds on to the assets that it needs.
#pragma once

#include "engine/prefab/asset.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

struct PrefabBindings;
struct PrefabNode;

class Prefab : public Asset {
 public:
  static constexpr std::string_view kKind = "prefab";

  // A prefab of more objects than this is checked by its first build instead of its load, since building it would hold
  // up the load's frame; a StagedBuild then checks it a part a frame.
  static constexpr size_t kMostObjectsCheckedAtLoad = 500;

  // Needs a running engine, since it builds one dormant instance to check the references, unless it is large or is
  // loaded for another prefab that uses it, whose check covers it. That instance is the first one asked for in the
  // same frame.
  static std::shared_ptr<Prefab> Load(const Value& source, AssetSource& assets);
  // Whether a build has still to check it: one that its load did not build, and that no build has finished.
  bool unchecked() const { return mUnchecked && !mBindings; }

  // The instance keeps the prefab's local placement, is named as the prefab is without its folder, and wakes inside
  // this call if it and `parent` are active.
  Ref<SceneObject> Instantiate(Ref<Transform> parent = nullptr) const;
  // Gives the component of the instance's root.
  template <class T>
  Ref<T> Instantiate(Ref<Transform> parent = nullptr) const {
    return Instantiate(parent)->template GetComponent<T>();
  }
  // An instance whose root is inactive, so that nothing in it has woken.
  Ref<SceneObject> InstantiateInactive(Ref<Transform> parent = nullptr) const;

  const PrefabNode& root() const { return *mRoot; }

 private:
  friend class StagedBuild;

  Ref<SceneObject> Build(Ref<Transform> parent, std::vector<Ref<SceneObject>>* followers) const;
  Ref<SceneObject> TakeSpare(Ref<Transform> parent) const;

  std::shared_ptr<const PrefabNode> mRoot;
  std::shared_ptr<AssetSource> mAssets;
  // The checked instance while it is set aside, and those of its objects whose layer is the parent's, since no node
  // from the root down to them sets one.
  mutable Ref<SceneObject> mSpare;
  mutable std::vector<Ref<SceneObject>> mSpareFollowers;
  bool mUnchecked = false;
  // The fields that each component of a build is given, found by the first build.
  mutable std::shared_ptr<PrefabBindings> mBindings;
};

// A copy of a live object and all under it. Components copy the fields that they describe; references into the
// subtree point into the copy.
Ref<SceneObject> Clone(const SceneObject& original, Ref<Transform> parent = nullptr);

// Clones the component's object, and gives the copy of the component.
template <std::derived_from<Component> T>
Ref<T> Clone(const T& original, Ref<Transform> parent = nullptr) {
  return Clone(original.sceneObject(), parent)->template GetComponent<T>();
}

}  // namespace jorvel
