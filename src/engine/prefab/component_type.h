// What the engine knows of a registered component class: its name, fields and handlers. `Describe` fills it in.
#pragma once

#include <typeindex>

#include "engine/prefab/field_value.h"

namespace jorvel {

// The `void*` in these is the described object, as its most derived class.
struct FieldInfo {
  std::string_view name;
  bool required = false;
  std::function<void(void*, const Value&, FieldContext&)> read;
  std::function<void(void* to, void* from, const CloneMap&)> copy;

  // A Ref must be bound by the prefab, unless it is marked so.
  void Optional() { required = false; }
  void Required() { required = true; }
};

struct HandlerInfo {
  std::string_view name;
  std::function<void(void*, const Value& argument)> call;
};

struct FieldTable {
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  // The handlers that the component waits for a clip of its object's animator to call.
  std::vector<std::string_view> awaitedClipEvents;

  // Of two with one name, the later described holds.
  const FieldInfo* FindField(std::string_view name) const;
  const HandlerInfo* FindHandler(std::string_view name) const;
  // Sets the fields that `values` gives; throws on an unknown field and on a required one that is not given.
  void Read(void* target, const Value& values, FieldContext& context) const;
  void Copy(void* to, void* from, const CloneMap& clones) const;
};

struct ComponentType {
  std::string name;
  SceneObject::ComponentFactory make = nullptr;
  // Described on first use, so that registering costs next to nothing at start-up.
  const FieldTable& (*table)() = nullptr;

  // Each is null for a class that is not registered.
  static const ComponentType* Named(std::string_view name);
  static const ComponentType* Of(const Component& component);
  static const ComponentType* Of(std::type_index type);
  // "::" in the name becomes ".".
  static bool Register(std::type_index type, ComponentType description);
};

bool HasHandler(const Component& component, std::string_view handler);
// False when the component has no such handler. What the handler throws is logged.
bool CallHandler(Component& component, std::string_view handler, const Value& argument = {});
// Calls the handler on each component of the object that has it. False when none has.
bool SendMessage(SceneObject& object, std::string_view handler, const Value& argument = {});
// The same for the active object of that name or path.
bool SendMessage(std::string_view objectName, std::string_view handler, const Value& argument = {});

}  // namespace jorvel
