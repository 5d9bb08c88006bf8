// Looks through an object's enabled components by class or interface, without allocating.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

// `visit` may add components; they are visited too.
template <class T, class Visit>
void ForEachEnabled(SceneObject& object, Visit visit) {
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    if (!component.enabled()) continue;
    if (T* match = dynamic_cast<T*>(&component)) visit(*match);
  }
}

template <class T>
T* FindEnabled(SceneObject& object) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (T* match = dynamic_cast<T*>(&*component)) return match;
  }
  return nullptr;
}

}  // namespace jorvel
