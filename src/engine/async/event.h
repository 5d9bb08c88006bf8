// A list of callbacks that are called together, in the order they were added.
// A handler may add, dispose, clear, emit again or destroy the event. One that throws is logged and the rest still run.
#pragma once

#include <algorithm>

#include "engine/async/callback.h"
#include "engine/async/subscription.h"

namespace jorvel {

template <class... Args>
class Event {
 public:
  // A handler added during an emission is first called by the next.
  Subscription Add(Callback<Args...> handler, Subscription subscription = Subscription::Begin()) {
    auto handlers = std::make_shared<std::vector<Handler>>();
    if (mHandlers) std::ranges::copy_if(*mHandlers, std::back_inserter(*handlers), &Handler::IsLive);
    handlers->push_back({std::move(handler), subscription});
    mHandlers = std::move(handlers);
    return subscription;
  }

  template <std::invocable<Args...> Function>
  Subscription Add(Ref<const Object> owner, Function function) {
    return Add(Bind(owner, std::move(function)));
  }

  void Emit(Args... args) const {
    const auto handlers = mHandlers;
    if (!handlers) return;
    for (const Handler& handler : *handlers) {
      if (handler.IsLive()) Guarded(handler.callback.owner(), [&] { handler.callback(args...); });
    }
  }

  // An emission under way still reaches the handlers that it began with.
  void Clear() { mHandlers = nullptr; }
  bool HasHandlers() const { return mHandlers && std::ranges::any_of(*mHandlers, &Handler::IsLive); }

 private:
  struct Handler {
    Callback<Args...> callback;
    Subscription subscription;

    bool IsLive() const { return callback && subscription.IsActive(); }
  };

  // Replaced, never changed, so that an emission can hold on to it.
  std::shared_ptr<const std::vector<Handler>> mHandlers;
};

}  // namespace jorvel
