/*
 * Makes a manager through its registered factory, on a new root object. With `active` false the
 * caller can store the instance before activating the object.
 */
#include "game/core/lifetime/singleton_component.h"

#include <stdexcept>

#include "engine/prefab/component_type.h"

namespace jorvel::detail {

Component& AddToOwnObject(const std::type_info& type, std::string name, bool active) {
  const ComponentType* registered = ComponentType::Of(type);
  if (!registered) {
    throw std::logic_error(name + " is made on demand, and so must be registered with REGISTER_COMPONENT");
  }
  return SceneObject::Create(std::move(name), nullptr, active)->AddComponent(registered->make);
}

}  // namespace jorvel::detail
