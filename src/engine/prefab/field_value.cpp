/*
 * Reads content values into plain field types and resolves the paths by which fields name objects
 * and components. ReadField in the header picks a ReadPlain overload, ReadEnum or FindTarget by
 * the field's type. Whatever does not fit ends in Fail on the value concerned.
 */
#include "engine/prefab/field_value.h"

#include <fmt/format.h>

#include "engine/base/type_name.h"
#include "engine/prefab/component_type.h"

namespace jorvel {
namespace {

template <class Vector>
void ReadNumbers(Vector& out, const Value& value, size_t atLeast) {
  using Number = typename Vector::value_type;
  // One number fills every component: 2 becomes (2, 2, 2) in a Vector3.
  if (value.IsNumber()) {
    out = Vector(static_cast<Number>(value.AsDouble()));
    return;
  }
  const Value::Array& items = value.AsArray();
  const size_t atMost = Vector::length();
  if (items.size() < atLeast || items.size() > atMost) value.Fail(fmt::format("expected {} numbers", atMost));
  for (size_t i = 0; i < items.size(); ++i) out[i] = static_cast<Number>(items[i].AsDouble());
}

SceneObject& ObjectAt(const FieldContext& context, std::string_view path, const Value& source) {
  if (!context.object) source.Fail("an object cannot be named here");
  const bool fromRoot = path.starts_with('/');
  // fromRoot counts as 0 or 1 here, so it also drops the slash: "/Panel/Title" looks for
  // "Panel/Title" from the file's root, "Title" for a child of the object.
  const Ref<Transform> found = (fromRoot ? context.fileRoot : context.object)->transform().Find(path.substr(fromRoot));
  if (!found) source.Fail(fmt::format("no object at '{}'", path));
  return found->sceneObject();
}

}  // namespace

SceneObject& FieldContext::FindObject(const Value& path) const { return ObjectAt(*this, path.AsString(), path); }

// "Shop/Buy:JORVEL.Button" splits at the first colon into a path and a registered name. With a
// name given, the object itself is passed over and only components count. The caller casts the
// result without a check, so nothing may be returned that `accepts` has refused.
Object& FieldContext::FindTarget(const Value& path, bool (*accepts)(Object&), const std::type_info& wanted) const {
  const std::string_view text = path.AsString();
  const size_t colon = text.find(':');
  const std::string_view typeName = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  SceneObject& target = ObjectAt(*this, text.substr(0, colon), path);
  if (typeName.empty() && accepts(target)) return target;
  for (const auto& component : target.components()) {
    const ComponentType* type = ComponentType::Of(*component);
    // A component of an unregistered class can be found by its C++ type alone, but not by name.
    if (accepts(*component) && (typeName.empty() || (type && type->name == typeName))) return *component;
  }
  path.Fail(fmt::format("'{}' has no {}", text, typeName.empty() ? TypeName(wanted) : typeName));
}

namespace detail {

void ReadPlain(bool& out, const Value& value) { out = value.AsBool(); }

void ReadPlain(std::string& out, const Value& value) {
  if (value.IsNull()) return out.clear();
  // Unquoted digits arrive as an integer, so 42 is taken as the text "42".
  out = value.IsInt() ? std::to_string(value.AsInt64()) : value.AsString();
}

void ReadPlain(Vector2& out, const Value& value) { ReadNumbers(out, value, 2); }
void ReadPlain(Vector3& out, const Value& value) { ReadNumbers(out, value, 2); }
void ReadPlain(Vector4& out, const Value& value) { ReadNumbers(out, value, 4); }
void ReadPlain(Vector2Int& out, const Value& value) { ReadNumbers(out, value, 2); }

void ReadPlain(Color& out, const Value& value) {
  // YAML takes an unquoted "#FFF" for a comment, which leaves null.
  if (value.IsArray()) {
    // Starts at 1 so that three numbers give an opaque colour: [1, 0.5, 0] keeps an alpha of 1.
    Vector4 channels(1);
    ReadNumbers(channels, value, 3);
    out = {channels.x, channels.y, channels.z, channels.w};
  } else if (const std::optional<Color> color = value.IsString() ? Color::Parse(value.AsString()) : std::nullopt) {
    out = *color;
  } else {
    value.Fail("expected a colour such as \"#FF6B57\", in quotes");
  }
}

void ReadPlain(Rect& out, const Value& value) {
  // Read into a separate vector, so a value that fails leaves `out` unchanged.
  const auto numbers = ReadAs<Vector4>(value);
  out = {numbers.x, numbers.y, numbers.z, numbers.w};
}

int ReadEnum(const Value& value, std::span<const EnumMember> members) {
  // A number is passed on without being looked up among the members.
  if (value.IsInt()) return value.AsInt();
  const auto found = std::ranges::find(members, value.AsString(), &EnumMember::name);
  if (found != members.end()) return found->value;
  std::string names;
  for (const EnumMember& member : members) names += fmt::format("{}{}", names.empty() ? "" : ", ", member.name);
  value.Fail(fmt::format("'{}' is not one of: {}", value.AsString(), names));
}

Value KeyAsValue(const Value::Entry& entry) {
  int64_t number = 0;
  const auto [end, error] = std::from_chars(entry.key.data(), entry.key.data() + entry.key.size(), number);
  // Only a key that prints back the same is a number. "12" is; "007" parses as 7 and "12px" as 12,
  // so both stay text, as does a number too large for 64 bits.
  const bool isNumber = error == std::errc() && std::to_string(number) == entry.key;
  Value key = isNumber ? Value(number) : Value(entry.key);
  key.TakeSourceOf(entry.value);
  return key;
}

}  // namespace detail
}  // namespace jorvel
