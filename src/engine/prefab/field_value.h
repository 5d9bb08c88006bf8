// How a field of each type is read from content and copied into a clone.
//
// Built in: bool, numbers, text, enums (by name or number), vectors ([x, y], or one number for all), Color ("#RRGGBB"
// or [r, g, b, a]), Rect ([x, y, w, h]), Value, Ref<T> (a path), shared_ptr to an asset (its name), optionals, lists,
// arrays, maps, and structs with a `Describe(ComponentFields<T>&)` of their own (see fields.h).
// Another type joins with `static T FromValue(const Value&)`, or `(const Value&, FieldContext&)`; and, if it holds
// Refs, `void Remap(const CloneMap&)`.
#pragma once

#include <charconv>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/prefab/asset.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

// Where a field is being read.
struct FieldContext {
  AssetSource& assets;
  // The object whose component has the field, and the root of the file that gave the value. Null when the value is
  // an asset's, which cannot name objects.
  SceneObject* object = nullptr;
  SceneObject* fileRoot = nullptr;

  // A path is relative to `object` ("." is itself), or with a leading "/" to `fileRoot`. Throws when nothing is there.
  SceneObject& FindObject(const Value& path) const;
  // The object at the path if it is accepted, else its first component that is. "Path:Type" picks a component by name.
  Object& FindTarget(const Value& path, bool (*accepts)(Object&), const std::type_info& wanted) const;
};

// From each object and component of a subtree to its copy.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy) { mCopies[&original] = &copy; }

  // A reference to something outside the subtree stays as it is.
  template <class T>
  Ref<T> operator()(const Ref<T>& ref) const {
    const auto found = mCopies.find(ref.get());
    return found == mCopies.end() ? ref : Ref<T>(static_cast<T*>(found->second));
  }

 private:
  std::unordered_map<const Object*, Object*> mCopies;
};

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsA<Template<Args...>, Template> = true;

template <class T>
concept DescribedStruct = requires(ComponentFields<T>& fields) { T::Describe(fields); };

template <DescribedStruct T>
void ReadStruct(T& out, const Value& value, FieldContext& context);
template <DescribedStruct T>
void RemapStruct(T& out, const CloneMap& clones);

void ReadPlain(bool& out, const Value& value);
void ReadPlain(std::string& out, const Value& value);
void ReadPlain(Vector2& out, const Value& value);
// Two numbers leave z as it is.
void ReadPlain(Vector3& out, const Value& value);
void ReadPlain(Vector4& out, const Value& value);
void ReadPlain(Vector2Int& out, const Value& value);
void ReadPlain(Color& out, const Value& value);
void ReadPlain(Rect& out, const Value& value);
inline void ReadPlain(Value& out, const Value& value) { out = value; }
int ReadEnum(const Value& value, std::span<const EnumMember> members);
// A map's key as the value that it spells: a number if it is one.
Value KeyAsValue(const Value::Entry& entry);

}  // namespace detail

template <class T>
void ReadField(T& out, const Value& value, FieldContext& context) {
  if constexpr (requires { T::FromValue(value, context); }) {
    out = T::FromValue(value, context);
  } else if constexpr (requires { T::FromValue(value); }) {
    out = T::FromValue(value);
  } else if constexpr (requires { out.ReadFrom(value, context); }) {
    out.ReadFrom(value, context);
  } else if constexpr (requires { detail::ReadPlain(out, value); }) {
    detail::ReadPlain(out, value);
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(detail::ReadEnum(value, EnumMembers<T>()));
  } else if constexpr (std::integral<T>) {
    out = static_cast<T>(value.AsInt64());
  } else if constexpr (std::floating_point<T>) {
    out = static_cast<T>(value.AsDouble());
  } else if constexpr (detail::kIsA<T, Ref>) {
    using Target = std::remove_pointer_t<decltype(out.get())>;
    const auto accepts = [](Object& object) { return dynamic_cast<Target*>(&object) != nullptr; };
    out = value.IsNull() ? nullptr : static_cast<Target*>(&context.FindTarget(value, accepts, typeid(Target)));
  } else if constexpr (detail::kIsA<T, std::shared_ptr>) {
    out = value.IsNull() ? nullptr : context.assets.Require<std::remove_const_t<typename T::element_type>>(value);
  } else if constexpr (detail::kIsA<T, std::optional>) {
    value.IsNull() ? out.reset() : ReadField(out.emplace(), value, context);
  } else if constexpr (detail::DescribedStruct<T>) {
    detail::ReadStruct(out, value, context);
  } else if constexpr (requires { typename T::mapped_type; }) {
    out.clear();
    for (const Value::Entry& entry : value.AsMap()) {
      typename T::key_type key{};
      ReadField(key, detail::KeyAsValue(entry), context);
      ReadField(out[key], entry.value, context);
    }
  } else if constexpr (requires { out.emplace_back(); }) {
    out.clear();
    for (const Value& item : value.AsArray()) {
      typename T::value_type element{};
      ReadField(element, item, context);
      out.push_back(std::move(element));
    }
  } else {
    static_assert(std::ranges::random_access_range<T>, "This type cannot be a field; see field_value.h");
    if (value.AsArray().size() != out.size()) value.Fail("expected a list of " + std::to_string(out.size()));
    for (size_t i = 0; i < out.size(); ++i) ReadField(out[i], value.AsArray()[i], context);
  }
}

// Reads a value that names no object and no asset.
template <class T>
T ReadAs(const Value& value, T fallback = T()) {
  AssetTable none;
  FieldContext context{none};
  if (!value.IsNull()) ReadField(fallback, value, context);
  return fallback;
}

// Turns the references in a copied field towards the copies.
template <class T>
void RemapField(T& field, const CloneMap& clones) {
  if constexpr (requires { field.Remap(clones); }) {
    field.Remap(clones);
  } else if constexpr (detail::kIsA<T, Ref>) {
    field = clones(field);
  } else if constexpr (detail::kIsA<T, std::optional>) {
    if (field) RemapField(*field, clones);
  } else if constexpr (detail::DescribedStruct<T>) {
    detail::RemapStruct(field, clones);
  } else if constexpr (requires { typename T::mapped_type; }) {
    for (auto&& [key, item] : field) RemapField(item, clones);
  } else if constexpr (std::ranges::range<T>) {
    if constexpr (std::is_class_v<std::ranges::range_value_t<T>>) {
      for (auto& item : field) RemapField(item, clones);
    }
  }
}

}  // namespace jorvel
