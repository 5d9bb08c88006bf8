// A parameter that takes a scene object or any of its components, by reference, pointer or `Ref`, and stands for that
// object. It tests false when given nothing or something destroyed, and using it then throws.
#pragma once

#include <concepts>
#include <cstddef>

#include "engine/scene/scene_object.h"

namespace jorvel {

template <class T>
concept OnSceneObject = std::derived_from<T, Component> || std::derived_from<T, SceneObject>;

class SceneNode {
 public:
  SceneNode(std::nullptr_t) {}
  template <OnSceneObject T>
  SceneNode(T* part)
      : mTransform(part ? &part->transform() : nullptr), mGivenAsTransform(std::derived_from<T, Transform>) {}
  template <OnSceneObject T>
  SceneNode(T& part) : SceneNode(&part) {}
  template <OnSceneObject T>
  SceneNode(const Ref<T>& part) : SceneNode(part.get()) {}

  explicit operator bool() const { return static_cast<bool>(mTransform); }
  SceneObject* operator->() const { return &transform().sceneObject(); }
  Transform& transform() const { return *mTransform; }
  bool givenAsTransform() const { return mGivenAsTransform; }

 private:
  Ref<Transform> mTransform;
  bool mGivenAsTransform = false;
};

}  // namespace jorvel
