// A source of things that a finger can hit: the canvases, or the colliders that a camera sees.
// It takes part while it is in the `EventSystem` (`AddRaycaster`, `RemoveRaycaster`).
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace jorvel {

class Camera;
class SceneObject;

struct PointerHit {
  Ref<SceneObject> object;
  // None for the screen overlay.
  Ref<Camera> camera;
  int sortingOrder = 0;
  // From the camera.
  float distance = 0;

  // As they are drawn: the overlay, then the deeper camera, then the higher order, then the nearer.
  bool IsBehind(const PointerHit& other) const;
};

class Raycaster {
 public:
  // The frontmost thing at a screen point.
  virtual std::optional<PointerHit> Raycast(Vector2 screenPoint) = 0;

 protected:
  ~Raycaster() = default;
};

}  // namespace jorvel
