// A named set of root objects that is unloaded as a whole. Several can be loaded at once.
// engine/prefab/scene_file.h fills one from content.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace jorvel {

class Transform;

class Scene final : public Object {
 public:
  static Ref<Scene> Create(std::string name);
  static Ref<Scene> Find(std::string_view name);
  // In the order they were made, the persistent scene first.
  static std::vector<Ref<Scene>> All();
  // Always there; an object moved into it outlives every other scene.
  static Scene& Persistent();
  // Where new root objects go: the scene chosen by MakeActive, else the oldest loaded, else the persistent one.
  static Scene& Active();
  // Unloads all but the persistent scene.
  static void UnloadAll();

  const std::string& name() const { return mName; }
  std::string Path() const override { return mName; }
  std::span<Transform* const> roots() const { return mRoots; }
  void MakeActive();
  // Destroys the scene and its objects at the frame's end.
  void Unload();

 private:
  friend class Transform;
  friend class World;

  explicit Scene(std::string name) : mName(std::move(name)) {}

  std::string mName;
  std::vector<Transform*> mRoots;
  bool mUnloading = false;
};

}  // namespace jorvel
