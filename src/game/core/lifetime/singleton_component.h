// The base of the long-lived managers on scene objects: `class SoundManager : public SingletonComponent<SoundManager>`.
// The first to wake becomes the instance and runs `LateAwake`; a later one removes itself. A manager is registered
// with REGISTER_COMPONENT, as one that a prefab holds must be anyway, since `Instance()` makes it by its name.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/scene/scene_object.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

namespace detail {

// Made by the class's registered factory, so that a caller of `Instance()` does not compile the manager's constructor
// and destructor; for a large manager that was most of the cost of the caller's file. Throws for a class that is not
// registered.
Component& AddToOwnObject(const std::type_info& type, std::string name, bool active);

// A component on a new root object that is named after its class.
template <class T>
Ref<T> MakeOnOwnObject(bool active) {
  std::string_view name = __PRETTY_FUNCTION__;
  name.remove_suffix(1);
  name.remove_prefix(name.find_last_of(": ") + 1);
  return static_cast<T&>(AddToOwnObject(typeid(T), std::string(name), active));
}

}  // namespace detail

template <class T>
class SingletonComponent : public Component {
 public:
  // The registered one; failing that one in a scene, awake or not; failing that a new one on an object of its own.
  static T& Instance() { return HasInstance() ? *instance() : FindOrMake(); }

  static bool HasInstance() { return instance() && !instance()->isDestroyed(); }
  static bool IsExist() { return HasInstance(); }

  // Destroys the instance with its whole object. Another may take its place at once.
  static void DeleteInstance() {
    const Ref<SingletonComponent> old = std::exchange(instance(), nullptr);
    if (!old) return;
    old->AutoDestroy = false;
    old->sceneObject().Destroy();
  }

 protected:
  // The manager's start-up work.
  virtual void LateAwake() {}

  // An override calls this last. It runs for a duplicate too, which never had its `LateAwake`.
  void OnDestroy() override {
    if (instance().get() == this) DeleteInstance();
  }

 private:
  struct Slot {
    Ref<T> instance;
  };
  static Ref<T>& instance() { return GameStatic<Slot>().instance; }

  void Awake() final {
    if (checkInstance()) LateAwake();
  }

  bool checkInstance() {
    if (!HasInstance()) instance() = static_cast<T*>(this);
    if (instance().get() == this) return true;
    AutoDestroy = false;
    // It lasts to the frame's end, and must not start or update in that time.
    SetEnabled(false);
    Destroy();
    return false;
  }

  static T& FindOrMake() {
    Ref<T> dying;
    for (const Ref<T>& found : SceneObject::FindAllOfType<T>(true)) {
      if (found->isDestroyed()) {
        if (!dying) dying = found;
      } else if (HasInstance()) {
        found->sceneObject().SetActive(true);  // So that it wakes, and removes itself.
      } else if (static_cast<SingletonComponent&>(*found).AutoDestroy) {
        instance() = found;
      }
    }
    if (HasInstance()) return *instance();
    // The destruction steps of a scene still get its manager. A bare new one would oust that of the next scene.
    return dying ? *dying : *detail::MakeOnOwnObject<T>(true);
  }

  // False once this one is on its way out, as a duplicate or by `DeleteInstance`.
  bool AutoDestroy = true;
};

namespace Types {

// A variant that never looks in the scene: the instance is always one that `Instance()` made.
template <class T>
class SingletonComponent : public ComponentEx {
 public:
  static T& Instance() {
    Ref<T>& instance = GameStatic<Slot>().instance;
    if (!instance) {
      // Registered before it wakes, so that its `Awake` can call `CheckInstance`.
      instance = jorvel::detail::MakeOnOwnObject<T>(false);
      instance->sceneObject().SetActive(true);
    }
    return *instance;
  }

 protected:
  // Whether this is the instance. If not, it is destroyed.
  bool CheckInstance() {
    if (&Instance() == this) return true;
    Destroy();
    return false;
  }

 private:
  struct Slot {
    Ref<T> instance;
  };
};

}  // namespace Types

}  // namespace jorvel
