/*
 * Ties the solid colliders to the physics system and the prefab fields. Enabling a collider adds
 * it to Physics and disabling removes it, while WorldShape gives its solid in world space.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(ViewCollider);

void Collider::Describe(ComponentFields<Collider>& f) {
  f("isTrigger", &Collider::mIsTrigger);
  f("isBody", &Collider::mIsBody);
  f("onTriggerEnter", &Collider::onTriggerEnter);
  f("onTriggerExit", &Collider::onTriggerExit);
}

void Collider::OnEnable() { Physics::Get().Add(*this); }

void Collider::OnDisable() { Physics::Get().Remove(*this); }

void BoxCollider::Describe(ComponentFields<BoxCollider>& f) {
  // The fields of the base come along, so a box can be set up as a trigger or a body too.
  f.Base<Collider>();
  f("center", &BoxCollider::mCenter);
  f("size", &BoxCollider::mSize);
}

// Built anew from the current transform on every call, so nothing has to be updated when the
// object moves.
ConvexShape BoxCollider::WorldShape() { return ConvexShape::Box(mCenter, mSize, transform().localToWorld()); }

void ViewCollider::Describe(ComponentFields<ViewCollider>& f) {
  f.Base<Collider>();
  f("base", &ViewCollider::mBase);
  f("distance", &ViewCollider::mDistance);
}

ConvexShape ViewCollider::WorldShape() { return ConvexShape::Pyramid(mBase, mDistance, transform().localToWorld()); }

}  // namespace jorvel
