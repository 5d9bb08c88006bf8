/*
 * Copies of a handle share one state, so disposing any of them ends them all. Nothing is pushed
 * down to children: whether one is active is worked out anew at each call, from its own flag, its
 * owner and its chain of parents.
 */
#include "engine/async/subscription.h"

#include <utility>

namespace jorvel {

struct Subscription::State {
  bool disposed = false;
  ObjectId owner;
  Subscription parent;
  std::function<void()> onDispose;
};

Subscription Subscription::Begin(const Object* owner) {
  Subscription subscription;
  subscription.mState = std::make_shared<State>();
  if (owner) subscription.mState->owner = owner->objectId();
  return subscription;
}

Subscription Subscription::OnDispose(std::function<void()> action) {
  Subscription subscription = Begin();
  subscription.mState->onDispose = std::move(action);
  return subscription;
}

Subscription Subscription::Child() const {
  if (!mState) return {};
  Subscription child = Begin();
  child.mState->parent = *this;
  return child;
}

bool Subscription::IsActive() const {
  if (!mState || mState->disposed) return false;
  if (mState->owner.IsSet() && !mState->owner.IsAlive()) return false;
  // A root's parent has no state and would count as inactive, so it is passed over.
  return !mState->parent.mState || mState->parent.IsActive();
}

void Subscription::Dispose() const {
  // Marked before the action runs, so an action that disposes this again returns here.
  if (!mState || std::exchange(mState->disposed, true)) return;
  if (const auto action = std::exchange(mState->onDispose, nullptr)) action();
}

void Subscriptions::Add(Subscription subscription) {
  if (mDisposed) return subscription.Dispose();
  std::erase_if(mItems, [](const Subscription& item) { return !item.IsActive(); });
  mItems.push_back(std::move(subscription));
}

void Subscriptions::Clear() {
  // Taken out first, so that an action may add to the bag during the loop.
  for (const Subscription& item : std::exchange(mItems, {})) item.Dispose();
}

void Subscriptions::Dispose() {
  mDisposed = true;
  Clear();
}

}  // namespace jorvel
