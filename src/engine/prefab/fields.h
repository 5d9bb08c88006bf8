// A component states once what content may set and call. That list drives prefabs, cloning and messages.
//
//   void ShopPopup::Describe(ComponentFields<ShopPopup>& f) {
//     f.Base<PopupBase>();
//     f("mPrice", &ShopPopup::mPrice);              // a Ref: the prefab must bind it
//     f("mBadge", &ShopPopup::mBadge).Optional();
//     f.Handler("OnBuy", &ShopPopup::OnBuy);        // for listeners, clip events and messages
//   }
//   REGISTER_COMPONENT(ShopPopup);
//
// Both go in the .cpp, so that only it includes this header. Fields are set in the order described, before Awake.
#pragma once

#include "engine/prefab/component_type.h"

namespace jorvel {

template <class T>
class ComponentFields {
 public:
  using Cast = std::function<T*(void*)>;

  ComponentFields(FieldTable& table, Cast cast) : mTable(table), mCast(std::move(cast)) {}

  // Takes over the fields and handlers of a base class.
  template <class B>
  void Base() {
    DescribeWith(&B::Describe);
  }

  template <class M, class Owner>
  FieldInfo& operator()(std::string_view name, M Owner::* member) {
    const auto read = [cast = mCast, member](void* target, const Value& value, FieldContext& context) {
      ReadField(cast(target)->*member, value, context);
    };
    const auto copy = [cast = mCast, member](void* to, void* from, const CloneMap& clones) {
      if (to != from) cast(to)->*member = cast(from)->*member;
      RemapField(cast(to)->*member, clones);
    };
    return mTable.fields.emplace_back(FieldInfo{name, detail::kIsA<M, Ref>, read, copy});
  }

  // A field that goes through a getter and a setter: members, or lambdas that take a T& first.
  template <class Getter, class Setter>
  FieldInfo& operator()(std::string_view name, Getter get, Setter set) {
    using M = std::decay_t<std::invoke_result_t<Getter, T&>>;
    const auto read = [cast = mCast, get, set](void* target, const Value& value, FieldContext& context) {
      M field = std::invoke(get, *cast(target));
      ReadField(field, value, context);
      std::invoke(set, *cast(target), std::move(field));
    };
    const auto copy = [cast = mCast, get, set](void* to, void* from, const CloneMap& clones) {
      M field = std::invoke(get, *cast(from));
      RemapField(field, clones);
      std::invoke(set, *cast(to), std::move(field));
    };
    return mTable.fields.emplace_back(FieldInfo{name, false, read, copy});
  }

  // A shorthand that only content uses; a clone gets its effect through the other fields.
  FieldInfo& Shorthand(std::string_view name, std::function<void(T&, const Value&, FieldContext&)> apply) {
    const auto read = [cast = mCast, apply](void* target, const Value& value, FieldContext& context) {
      apply(*cast(target), value, context);
    };
    return mTable.fields.emplace_back(FieldInfo{name, false, read, [](void*, void*, const CloneMap&) {}});
  }

  // The method takes nothing or one plain value. One that returns a task is started as a routine.
  template <class Result, class Owner, class... Argument>
  void Handler(std::string_view name, Result (Owner::*method)(Argument...)) {
    static_assert(sizeof...(Argument) <= 1);
    mTable.handlers.push_back({name, [cast = mCast, method](void* target, [[maybe_unused]] const Value& argument) {
                                 T& self = *cast(target);
                                 const auto call = [&] {
                                   return (self.*method)(ReadAs<std::decay_t<Argument>>(argument)...);
                                 };
                                 if constexpr (detail::kIsA<Result, Task>) {
                                   self.StartRoutine(call());
                                 } else {
                                   call();
                                 }
                               }});
  }

  // A handler that the component waits for a clip to call. The bake fails when no clip of the animator does.
  template <class Method>
  void ClipEvent(std::string_view name, Method method) {
    Handler(name, method);
    mTable.awaitedClipEvents.push_back(name);
  }

 private:
  // B is the class that declares the Describe, which a class without one of its own inherits.
  template <class B>
  void DescribeWith(void (*describe)(ComponentFields<B>&)) {
    ComponentFields<B> fields(mTable, [cast = mCast](void* target) -> B* { return cast(target); });
    describe(fields);
  }

  FieldTable& mTable;
  Cast mCast;
};

template <class T>
const FieldTable& FieldTableOf() {
  static const FieldTable table = [] {
    FieldTable described;
    ComponentFields<T> fields(described, [](void* target) { return static_cast<T*>(target); });
    if constexpr (std::derived_from<T, Component>) fields("enabled", &Component::enabled, &Component::SetEnabled);
    if constexpr (requires { &T::Describe; }) fields.template Base<T>();
    return described;
  }();
  return table;
}

template <detail::DescribedStruct T>
void detail::ReadStruct(T& out, const Value& value, FieldContext& context) {
  FieldTableOf<T>().Read(&out, value, context);
}

template <detail::DescribedStruct T>
void detail::RemapStruct(T& out, const CloneMap& clones) {
  FieldTableOf<T>().Copy(&out, &out, clones);
}

// Makes the class known to content under its own name; `JORVEL::Button` is written "JORVEL.Button" there.
#define REGISTER_COMPONENT(Type)                                                                      \
  [[maybe_unused]] static const bool JORVEL_JOIN(kComponentType, __LINE__) = ComponentType::Register( \
      typeid(Type),                                                                                   \
      {#Type, []() -> std::unique_ptr<Component> { return std::make_unique<Type>(); }, &FieldTableOf<Type>})

}  // namespace jorvel
