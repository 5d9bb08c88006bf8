// All the colliders of an engine: casts rays at them, and finds in Phase::Physics which have met and parted.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"

namespace jorvel {

class BoxCollider2D;

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point{0};
  float distance = 0;
};

class Physics : public System {
 public:
  static Physics& Get() { return Engine::Get<Physics>(); }

  // The nearest 3D collider, triggers included, whose object's layer is in the mask. One that the ray starts inside is
  // not hit.
  std::optional<RaycastHit> Raycast(Ray ray, float maxDistance = INFINITY, uint32_t layerMask = ~0u) const;

  void Run(Phase phase) override;

 private:
  friend class BoxCollider2D;
  friend class Collider;
  friend class Physics2DRaycaster;

  struct Contact {
    Collider* first = nullptr;
    Collider* second = nullptr;

    bool Involves(const Collider* collider) const { return first == collider || second == collider; }
    bool operator==(const Contact& other) const { return Involves(other.first) && Involves(other.second); }
  };

  void Add(Collider& collider) { mColliders.push_back(&collider); }
  void Remove(Collider& collider);
  std::vector<Contact> FindContacts() const;
  void Begin(Contact contact);
  void End(Contact contact);

  std::vector<Collider*> mColliders;
  std::vector<BoxCollider2D*> mColliders2D;
  std::vector<Contact> mContacts;
};

}  // namespace jorvel
