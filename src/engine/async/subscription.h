// The handle of something that goes on until it is disposed. Dropping a `Subscription` does not end it; a
// `Subscriptions` bag ends all that it holds when it is cleared or goes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/ref.h"

namespace jorvel {

class Subscription {
 public:
  // Not active.
  Subscription() = default;

  // An active subscription, which also ends when `owner`, if given, is gone.
  static Subscription Begin(const Object* owner = nullptr);
  // An active subscription that runs `action` when it is disposed.
  static Subscription OnDispose(std::function<void()> action);
  // One that ends with this one, but can be disposed alone.
  Subscription Child() const;

  bool IsActive() const;
  void Dispose() const;

 private:
  struct State;
  std::shared_ptr<State> mState;
};

class Subscriptions {
 public:
  Subscriptions() = default;
  ~Subscriptions() { Clear(); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  void Add(Subscription subscription);
  void operator+=(Subscription subscription) { Add(std::move(subscription)); }
  // Disposes what the bag holds; it can be filled again.
  void Clear();
  // Disposes what the bag holds, and whatever is added from now on.
  void Dispose();
  bool IsDisposed() const { return mDisposed; }

 private:
  std::vector<Subscription> mItems;
  bool mDisposed = false;
};

}  // namespace jorvel
