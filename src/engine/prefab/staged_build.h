// Builds a large prefab's instance a part a frame, where building all of it at once would hold up the frame.
#pragma once

#include "engine/async/task.h"
#include "engine/prefab/prefab.h"

namespace jorvel {

class StagedBuild {
 public:
  // As `Prefab::Instantiate`, but at most about `partsAFrame` objects, components, or components given their fields, a
  // frame. Until it is whole the instance is an inactive root, in the scene active when it began, in which nothing
  // wakes or is drawn; in the frame that finishes it, it goes under `parent` and wakes. The instance that the prefab's
  // load checked is taken at once if it is still there; a large prefab's first build checks it. Ends with null,
  // having discarded what it made, if `parent` or the instance goes meanwhile, or, with a warning, if the prefab
  // proves malformed.
  static Task<Ref<SceneObject>> Instantiate(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent,
                                            size_t partsAFrame);
  // The same, but the whole instance goes under `parent` with its root inactive, so that nothing in it wakes until
  // its root is made active: for an instance built ahead of the moment it is wanted.
  static Task<Ref<SceneObject>> InstantiateInactive(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent,
                                                    size_t partsAFrame);

 private:
  static Task<Ref<SceneObject>> Build(std::shared_ptr<const Prefab> prefab, Ref<Transform> parent, size_t partsAFrame,
                                      bool wakes);
};

}  // namespace jorvel
