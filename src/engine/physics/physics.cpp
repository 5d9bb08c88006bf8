/*
 * Casts rays at the registered colliders and tracks which pairs touch. Run compares the pairs
 * found now with those in mContacts, ends the ones that have parted, then begins the new ones.
 * Begin and End change mContacts before they emit, so a listener that removes a collider works on
 * an up-to-date list.
 */
#include "engine/physics/physics.h"

#include "engine/scene/scene_object.h"

namespace jorvel {
namespace {

template <class T>
bool Contains(const std::vector<T>& items, const T& item) {
  return std::ranges::find(items, item) != items.end();
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Ray ray, float maxDistance, uint32_t layerMask) const {
  if (ray.direction == Vector3(0)) return std::nullopt;
  // A unit direction makes the distance a length, comparable with maxDistance. Zero has left
  // above, as it cannot be normalized.
  ray.direction = glm::normalize(ray.direction);
  std::optional<RaycastHit> nearest;
  for (Collider* collider : mColliders) {
    if (!collider->StopsRays() || !collider->sceneObject().IsInLayerMask(layerMask)) continue;
    const std::optional<float> distance = collider->WorldShape().Raycast(ray);
    if (!distance || *distance > maxDistance || (nearest && *distance >= nearest->distance)) continue;
    nearest = {collider, ray.At(*distance), *distance};
  }
  return nearest;
}

// Listeners may switch any collider on or off, so the lists are copied and each step checks again.
void Physics::Run(Phase phase) {
  if (phase != Phase::Physics) return;
  const std::vector<Contact> found = FindContacts();
  for (const Contact& contact : std::vector(mContacts)) {
    if (!Contains(found, contact)) End(contact);
  }
  for (const Contact& contact : found) Begin(contact);
}

void Physics::Remove(Collider& collider) {
  // Taken out first, so that a Run in progress cannot begin another contact with it.
  std::erase(mColliders, &collider);
  for (const Contact& contact : std::vector(mContacts)) {
    if (contact.Involves(&collider)) End(contact);
  }
}

std::vector<Physics::Contact> Physics::FindContacts() const {
  std::vector<Contact> contacts;
  for (size_t i = 0; i < mColliders.size(); ++i) {
    Collider* body = mColliders[i];
    if (!body->isBody()) continue;
    const ConvexShape shape = body->WorldShape();
    for (size_t j = 0; j < mColliders.size(); ++j) {
      Collider* other = mColliders[j];
      // Two bodies come up in both orders but are tested once: with bodies at 0 and 2 and another
      // collider at 1, body 0 tests 1 and 2, and body 2 tests only 1.
      const bool alreadyTested = other->isBody() && j <= i;
      if (alreadyTested || &other->sceneObject() == &body->sceneObject()) continue;
      if ((body->isTrigger() || other->isTrigger()) && shape.Overlaps(other->WorldShape()))
        contacts.push_back({body, other});
    }
  }
  return contacts;
}

void Physics::Begin(Contact contact) {
  if (Contains(mContacts, contact) || !Contains(mColliders, contact.first) || !Contains(mColliders, contact.second))
    return;
  mContacts.push_back(contact);
  contact.first->onTriggerEnter.Emit(contact.second);
  // The first listener may have ended the contact, in which case both sides have already been told
  // of the exit.
  if (Contains(mContacts, contact)) contact.second->onTriggerEnter.Emit(contact.first);
}

void Physics::End(Contact contact) {
  // Only the call that erases the pair emits, so nested calls report one exit.
  if (std::erase(mContacts, contact) == 0) return;
  contact.first->onTriggerExit.Emit(contact.second);
  contact.second->onTriggerExit.Emit(contact.first);
}

}  // namespace jorvel
