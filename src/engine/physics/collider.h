// Solids that rays hit and that notice one another. Nothing is pushed or falls. A collider takes part while it is
// active and enabled.
#pragma once

#include "engine/physics/convex_shape.h"
#include "engine/prefab/listeners.h"
#include "engine/scene/component.h"

namespace jorvel {

// Two colliders report their meeting when one of them is a trigger and one of them, the same or the other, is a body.
// Scenery is no body, so its pieces are never tested against each other.
class Collider : public Component {
 public:
  bool isTrigger() const { return mIsTrigger; }
  void SetTrigger(bool trigger) { mIsTrigger = trigger; }
  bool isBody() const { return mIsBody; }
  void SetBody(bool body) { mIsBody = body; }

  virtual ConvexShape WorldShape() = 0;
  virtual bool StopsRays() const { return true; }

  // Raised on both colliders, each with the other, in Phase::Physics. One that is switched off or destroyed leaves
  // at once.
  Listeners<Ref<Collider>> onTriggerEnter;
  Listeners<Ref<Collider>> onTriggerExit;

  static void Describe(ComponentFields<Collider>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool mIsTrigger = false;
  bool mIsBody = false;
};

class BoxCollider : public Collider {
 public:
  // In local units.
  Vector3 center() const { return mCenter; }
  void SetCenter(Vector3 center) { mCenter = center; }
  Vector3 size() const { return mSize; }
  void SetSize(Vector3 size) { mSize = size; }

  ConvexShape WorldShape() override;

  static void Describe(ComponentFields<BoxCollider>& f);

 private:
  Vector3 mCenter{0};
  Vector3 mSize{1};
};

// What a camera on the same object sees: a pyramid from the object's origin to `base` at z = `distance`.
// It is a body from the start, and rays pass through it.
class ViewCollider : public Collider {
 public:
  ViewCollider() { SetBody(true); }

  Rect base() const { return mBase; }
  void SetBase(Rect base) { mBase = base; }
  float distance() const { return mDistance; }
  void SetDistance(float distance) { mDistance = distance; }

  ConvexShape WorldShape() override;
  bool StopsRays() const override { return false; }

  static void Describe(ComponentFields<ViewCollider>& f);

 private:
  Rect mBase{-1, -1, 2, 2};
  float mDistance = 1;
};

}  // namespace jorvel
