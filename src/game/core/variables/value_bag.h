// An ordered list of named, typed values that content fills and code reads by name. This is what the classes of
// variables.h have in common; docs/core.md has the syntax.
//
//   Ref<Button> button = bag.Get<Button>("ItemButton");
//   int index = bag.Get<int>("Index");
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefab/asset.h"
#include "engine/render/bounds.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/curve.h"
#include "game/core/define/define_type.h"

namespace jorvel {

class CloneMap;
struct FieldContext;
namespace Types {
struct Variable;
}

class ValueBag {
 public:
  using Kind = Define::Jorvel::DefineType;
  // In the order of `Kind`.
  using AnyValue = std::variant<int32_t, float, bool, std::string, Vector2, Vector3, Vector4, Rect, Bounds, Color,
                                AnimationCurve, Ref<Object>, Ref<SceneObject>, Ref<Component>, std::shared_ptr<Asset>>;

  struct TypeData {
    std::string Name;
    AnyValue Held;

    Kind DefineType() const { return static_cast<Kind>(Held.index()); }
  };

  // What reading a `T` gives: a `Ref` to an object, a `shared_ptr` to an asset, or else the value.
  template <class T>
  using Result = std::conditional_t<std::derived_from<T, Object>, Ref<T>,
                                    std::conditional_t<std::derived_from<T, Asset>, std::shared_ptr<T>, T>>;

  virtual ~ValueBag() = default;

  std::vector<std::string> Keys() const;
  int Count() const { return static_cast<int>(entries().size()); }
  // Of two entries with one name, every lookup finds the first.
  bool IsDefined(std::string_view name) const { return Find(name) != nullptr; }
  // Also `Int` for an unknown name.
  Kind GetTypeName(std::string_view name) const;

  // An entry that names an object or a component gives that object, or any component on it (empty if there is none).
  // An unknown name gives an empty reference or text. Throws std::invalid_argument on an entry of another kind, and
  // on an unknown name when `T` has no empty form.
  template <class T>
  Result<T> Get(std::string_view name) const {
    const TypeData* entry = Find(name);
    if (!entry && (kIsReference<T> || std::same_as<T, std::string> || std::same_as<T, AnimationCurve>)) return {};
    std::optional<Result<T>> value = entry ? As<T>(entry->Held) : std::nullopt;
    if (!value) FailToRead(name);
    return std::move(*value);
  }

  // Never throws; false when there is no such value, or it is an empty reference.
  template <class T>
  bool TryGet(std::string_view name, T& value) const {
    return TryRead<T>(name, value);
  }
  template <class T, template <class> class Handle>
    requires std::derived_from<T, Object> || std::derived_from<T, Asset>
  bool TryGet(std::string_view name, Handle<T>& value) const {
    return TryRead<T>(name, value) && value;
  }

  // Nothing unless the entry is of exactly this kind.
  std::optional<AnyValue> Get(std::string_view name, Kind kind) const;

  // The entry takes the value's kind. Silently refused by a read-only bag, and for a new name unless the bag can add.
  template <class T>
  void Set(std::string_view name, const T& value) {
    if constexpr (std::convertible_to<T, Ref<Component>>) {
      Store(name, AnyValue(std::in_place_type<Ref<Component>>, value));
    } else if constexpr (std::convertible_to<T, Ref<SceneObject>>) {
      Store(name, AnyValue(std::in_place_type<Ref<SceneObject>>, value));
    } else {
      Store(name, value);
    }
  }

  // A dump holds every plain value; references are written as nil. `zip` is the LZ4 form of the save files.
  Types::Variable ToData() const;
  Bytes ToBinary(bool zip) const;
  std::string ToJson() const;
  // These replace the contents. On a malformed dump they throw ValueError, and change nothing.
  void FromData(const Types::Variable& dump);
  void FromBinary(ByteSpan bytes, bool unzip);
  void FromJson(std::string_view text);

 protected:
  // The entries as a field of a prefab.
  struct Content {
    std::vector<TypeData> entries;

    static Content FromValue(const Value& value, FieldContext& context);
    void Remap(const CloneMap& clones);
  };

  // The bag that holds the entries, if there is one: usually this.
  virtual ValueBag* storage() const { return const_cast<ValueBag*>(this); }

  Content m_Content;
  bool m_IsReadOnly = false;
  bool m_CanAddData = false;

 private:
  template <class T>
  static constexpr bool kIsReference = !std::same_as<Result<T>, T>;

  // Nothing when the value is of another kind.
  template <class T>
  static std::optional<Result<T>> As(const AnyValue& held) {
    if constexpr (std::derived_from<T, Object>) {
      const std::optional<Ref<Object>> object = ObjectIn(held);
      return object ? std::optional(Related<T>(*object)) : std::nullopt;
    } else if constexpr (std::derived_from<T, Asset>) {
      const auto* asset = std::get_if<std::shared_ptr<Asset>>(&held);
      const auto typed = asset ? std::dynamic_pointer_cast<T>(*asset) : nullptr;
      return asset && (typed || !*asset) ? std::optional(typed) : std::nullopt;
    } else {
      const T* value = std::get_if<T>(&held);
      return value ? std::optional(*value) : std::nullopt;
    }
  }

  template <class T>
  static Ref<T> Related(Ref<Object> object) {
    if (const Ref<T> itself = object.As<T>()) return itself;
    const Ref<Component> component = object.As<Component>();
    const Ref<SceneObject> holder = component ? component->sceneObject() : object.As<SceneObject>();
    if (const Ref<T> asHolder = holder.As<T>()) return asHolder;
    return holder ? holder->GetComponent<T>() : nullptr;
  }

  template <class T>
  bool TryRead(std::string_view name, Result<T>& value) const {
    const TypeData* entry = Find(name);
    const std::optional<Result<T>> read = entry ? As<T>(entry->Held) : std::nullopt;
    value = read.value_or(Result<T>());
    return read.has_value();
  }

  static std::optional<Ref<Object>> ObjectIn(const AnyValue& held);
  std::span<TypeData> entries() const;
  TypeData* Find(std::string_view name) const;
  void Store(std::string_view name, AnyValue value);
  [[noreturn]] void FailToRead(std::string_view name) const;
};

}  // namespace jorvel
