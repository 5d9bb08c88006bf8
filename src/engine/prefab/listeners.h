// An event of a component that content can listen to as well as code. The two kinds are kept apart: those bound in
// the prefab run first, are copied by a clone, and stay when code removes its own.
//
//   onClick: OK                       the nearest component, here or above, that has the handler OK
//   onClick: [PlaySe, SelectTab(2)]   several, one with a fixed argument
//   onClick: ../List.Refresh          on the object at that path
//
// Without a fixed argument, a handler is given the event's value.
#pragma once

#include <string>
#include <vector>

#include "engine/async/event.h"
#include "engine/base/math.h"
#include "engine/base/value.h"

namespace jorvel {

class CloneMap;
class Component;
struct FieldContext;

class BoundListeners {
 public:
  int boundCount() const { return static_cast<int>(mBound.size()); }

  void ReadFrom(const Value& value, FieldContext& context);
  void Remap(const CloneMap& clones);

 protected:
  void CallBound(const Value& eventValue) const;

 private:
  struct Binding {
    Ref<Component> target;
    std::string handler;
    Value argument;
  };

  static Binding Parse(const Value& value, FieldContext& context);

  std::vector<Binding> mBound;
};

template <class... Args>
class Listeners : public BoundListeners {
 public:
  Listeners() = default;
  Listeners(const Listeners& other) : BoundListeners(other) {}
  Listeners& operator=(const Listeners& other) {
    BoundListeners::operator=(other);
    return *this;
  }

  Subscription Add(Callback<Args...> listener, Subscription subscription = Subscription::Begin()) {
    return mAdded.Add(std::move(listener), std::move(subscription));
  }
  template <std::invocable<Args...> Function>
  Subscription Add(Ref<const Object> owner, Function listener) {
    return mAdded.Add(owner, std::move(listener));
  }
  // Removes the listeners that code added.
  void Clear() { mAdded.Clear(); }

  void Emit(Args... args) const {
    if constexpr (sizeof...(Args) == 1 && std::constructible_from<Value, Args...>) {
      if (boundCount() > 0) CallBound(Value(args...));
    } else if constexpr (std::same_as<std::tuple<Args...>, std::tuple<Vector2>>) {
      CallBound(Value::Array{args.x..., args.y...});
    } else {
      CallBound({});
    }
    mAdded.Emit(args...);
  }

 private:
  Event<Args...> mAdded;
};

}  // namespace jorvel
