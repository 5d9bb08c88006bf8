/*
 * Holds the registered component classes and lets content reach them by name. Registration files
 * each class under its C++ type and its content name; a lookup by either leads to its FieldTable,
 * which reads and copies fields and finds handlers. Messages go from an object to its components,
 * and through CallHandler to the method.
 */
#include "engine/prefab/component_type.h"

#include <fmt/format.h>

#include <array>
#include <ranges>
#include <span>

namespace jorvel {
namespace {

// byType owns the descriptions. byName holds views of their names and pointers to them, which stay
// good because an unordered_map does not move its elements when it grows; erasing from byType
// would leave them dangling.
struct Registry {
  std::unordered_map<std::type_index, ComponentType> byType;
  std::map<std::string_view, const ComponentType*> byName;
};

// Made on first call, since registration runs while statics of other source files are initialized,
// in no fixed order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Searches from the back, so a class that describes a name again after its Base overrides the
// inherited entry.
template <class Info>
const Info* FindLast(const std::vector<Info>& list, std::string_view name) {
  const auto found = std::find_if(list.rbegin(), list.rend(), [name](const Info& info) { return info.name == name; });
  return found == list.rend() ? nullptr : &*found;
}

const HandlerInfo* FindHandler(const Component& component, std::string_view name) {
  const ComponentType* type = ComponentType::Of(component);
  return type ? type->table().FindHandler(name) : nullptr;
}

bool SendMessageToAll(SceneObject& object, std::string_view handler, const Value& argument) {
  bool heard = false;
  for (const Ref<Component>& component : object.GetComponents<Component>()) {
    heard |= CallHandler(*component, handler, argument);
  }
  return heard;
}

}  // namespace

const FieldInfo* FieldTable::FindField(std::string_view name) const { return FindLast(fields, name); }

const HandlerInfo* FieldTable::FindHandler(std::string_view name) const { return FindLast(handlers, name); }

void FieldTable::Read(void* target, const Value& values, FieldContext& context) const {
  // Names are checked before any field is set, so an unknown one leaves the target untouched.
  for (const auto& [name, value] : values.AsMap()) {
    if (!FindField(name)) value.Fail(fmt::format("unknown field '{}'", name));
  }
  for (const FieldInfo& field : fields) {
    // An optional field that is not given keeps its value. Of two with one name both are read, the
    // later one last.
    if (field.required || values.Find(field.name)) field.read(target, values.At(field.name), context);
  }
}

// `to` and `from` may be the same object, as in RemapStruct; then only references change.
void FieldTable::Copy(void* to, void* from, const CloneMap& clones) const {
  for (const FieldInfo& field : fields) field.copy(to, from, clones);
}

const ComponentType* ComponentType::Named(std::string_view name) {
  const auto found = TheRegistry().byName.find(name);
  return found == TheRegistry().byName.end() ? nullptr : found->second;
}

// typeid gives the most derived class, so an unregistered subclass of a registered component
// yields null.
const ComponentType* ComponentType::Of(const Component& component) { return Of(typeid(component)); }

const ComponentType* ComponentType::Of(std::type_index type) {
  const auto found = TheRegistry().byType.find(type);
  return found == TheRegistry().byType.end() ? nullptr : &found->second;
}

bool ComponentType::Register(std::type_index type, ComponentType description) {
  for (size_t at = 0; (at = description.name.find("::")) != std::string::npos;) description.name.replace(at, 2, ".");
  if (Named(description.name)) throw std::logic_error("Two components are named " + description.name);
  // A type registered before keeps its first description, and the result is false. The key must
  // view the stored name, as the parameter has been moved from.
  const ComponentType& stored = TheRegistry().byType.emplace(type, std::move(description)).first->second;
  return TheRegistry().byName.emplace(stored.name, &stored).second;
}

bool HasHandler(const Component& component, std::string_view handler) { return FindHandler(component, handler); }

bool CallHandler(Component& component, std::string_view handler, const Value& argument) {
  const HandlerInfo* found = FindHandler(component, handler);
  // The field table casts from `void*` to the most derived class, so it needs that object's
  // address, which a base pointer need not hold.
  if (found) Guarded(&component, [&] { found->call(dynamic_cast<void*>(&component), argument); });
  return found;
}

bool SendMessage(SceneObject& object, std::string_view handler, const Value& argument) {
  // The listeners as they are now, since a handler may add or remove components. Animation events send a message every
  // few frames, and an object has few listeners, so they are gathered on the stack; memory is freed only between
  // frames, so the pointers stay good.
  constexpr size_t kListenersOnStack = 8;
  std::array<Component*, kListenersOnStack> listeners{};
  size_t count = 0;
  for (const std::unique_ptr<Component>& component : object.components()) {
    if (!FindHandler(*component, handler)) continue;
    // Nothing has been called yet when a ninth listener turns up, so starting over with the full
    // list calls none twice.
    if (count == kListenersOnStack) return SendMessageToAll(object, handler, argument);
    listeners[count++] = component.get();
  }
  for (Component* listener : std::span(listeners).first(count)) CallHandler(*listener, handler, argument);
  return count > 0;
}

bool SendMessage(std::string_view objectName, std::string_view handler, const Value& argument) {
  const Ref<SceneObject> object = SceneObject::Find(objectName);
  return object && SendMessage(*object, handler, argument);
}

}  // namespace jorvel
