// Map objects that hear taps. The city camera casts a ray at each press and release; an object whose collider the
// ray hits hears, through a component of this interface on the collider's object, when a tap begins on it and when
// it is released on it.
#pragma once

#include <string>
#include <utility>

#include "engine/async/observable.h"
#include "engine/prefab/listeners.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class CityCamera;

namespace Types {

class IRaycastListner {
 public:
  virtual ~IRaycastListner() = default;
  // `other` is whoever picked the object; listeners act only for the city camera.
  virtual void OnRaycastEnter(Object* other) = 0;
  virtual void OnRaycastExit(Object* other) = 0;
};

}  // namespace Types

// Put beside a collider to hear its taps, as streams or as prefab listeners.
class CityCameraRaycastEventListener : public Types::ComponentEx, public Types::IRaycastListner {
 public:
  // Prefabs bind handlers that take no argument.
  using Callback = Listeners<>;
  using Ray = std::pair<Ref<CityCamera>, std::string>;

  void OnRaycastEnter(Object* other) override;
  void OnRaycastExit(Object* other) override;

  // (the camera, `SubscribeOption`) when a tap begins on the object, and when it is released on it.
  Observable<Ray> OnEnterRay() const { return m_OnEnterRay; }
  Observable<Ray> OnExitRay() const { return m_OnExitRay; }

  static void Describe(ComponentFields<CityCameraRaycastEventListener>& f);

  Callback m_OnEnterEvent;
  Callback m_OnExitEvent;
  // Tells several listeners of one owner apart.
  std::string SubscribeOption;

 protected:
  void OnDestroy() override;

 private:
  Subject<Ray> m_OnEnterRay;
  Subject<Ray> m_OnExitRay;
};

}  // namespace jorvel
