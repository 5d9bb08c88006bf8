// Rectangles through which sprites take the same pointer events as the interface does.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/ui/events/raycaster.h"

namespace jorvel {

// Lies in its object's XY plane. Where several overlap, or a canvas does, the one that is drawn in front is hit: a
// collider has the sorting order of the first sprite renderer on or below its object.
class BoxCollider2D : public Component {
 public:
  // In local units.
  Vector2 offset() const { return mOffset; }
  void SetOffset(Vector2 offset) { mOffset = offset; }
  Vector2 size() const { return mSize; }
  void SetSize(Vector2 size) { mSize = size; }

  // How far along the ray it is hit.
  std::optional<float> Raycast(const Ray& ray);

  static void Describe(ComponentFields<BoxCollider2D>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 mOffset{0};
  Vector2 mSize{1};
};

// Lets fingers hit the 2D colliders that the camera on the same object sees.
class Physics2DRaycaster : public Component, public Raycaster {
 public:
  // Narrows the camera's own layer mask.
  uint32_t eventMask() const { return mEventMask.bits; }
  void SetEventMask(uint32_t mask) { mEventMask.bits = mask; }

  std::optional<PointerHit> Raycast(Vector2 screenPoint) override;

  static void Describe(ComponentFields<Physics2DRaycaster>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LayerMask mEventMask;
};

}  // namespace jorvel
