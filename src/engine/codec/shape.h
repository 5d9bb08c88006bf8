// What the codecs know of a C++ type, with the type itself erased. `ShapeOf<T>()` makes one small table for each type;
// all the logic is in record_pack.cpp and record_value.cpp, compiled once. Only record.h needs this header.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"
#include "engine/base/grid.h"
#include "engine/base/math.h"
#include "engine/base/value.h"

namespace jorvel {

template <class T>
class MapFields;
template <class T>
class ArrayFields;
template <class T>
class UnionKinds;

namespace detail {

struct Shape;
using ShapeGetter = const Shape& (*)();
// Handed each element of a container. `key` is null where elements have none.
using ElementVisitor = std::function<void(const void* key, const void* element)>;
// Fills a new element, before it is put into its container.
using ElementFiller = std::function<void(void* key, void* element)>;

struct Field {
  std::string_view name;
  std::ptrdiff_t offset = 0;
  ShapeGetter shape = nullptr;  // Null for a reserved index.
  Value placeholder;            // What a reserved index is written as.
  bool later = false;           // Added since the record's oldest form, whose values lack it.
};

struct RecordLayout {
  static constexpr size_t kMaxMembers = 256;

  std::vector<Field> fields;
  std::vector<std::function<void(void*)>> beforeWrite;
  std::vector<std::function<void(void*)>> afterRead;
  bool neverNil = false;
  bool neverBlank = false;
  bool addingLater = false;  // While described: the members that follow are later ones.
  // The length of the oldest form in array form: up to the last member that is not a later one.
  size_t oldestLength = 0;

  void Add(std::string_view name, std::ptrdiff_t offset, ShapeGetter shape);
  void Reserve(Value placeholder);
  void Inherit(const RecordLayout& base, std::ptrdiff_t offset);
  // Called once the record is described. Throws std::logic_error for more than kMaxMembers.
  void Finish();
  // Tries the field at `hint` first, since keys mostly come in order. Null when there is none.
  const Field* Find(std::string_view name, size_t hint) const;
  void RunBeforeWrite(const void* record) const;
  void RunAfterRead(void* record) const;
};

struct UnionLayout {
  struct Kind {
    int key;
    const std::type_info* type;
    ShapeGetter shape;
    void* (*make)(void* pointer);  // Points the union at a new record of this kind, and returns that.
  };

  std::string_view name;
  std::vector<Kind> kinds;

  const Kind* Find(int key) const;
  const Kind* Find(const std::type_info& type) const;
};

struct Shape {
  enum class Kind {
    Bool,
    Integer,
    Float,
    Double,
    String,
    Binary,
    Time,
    Any,
    Vector,
    Color,
    FixedArray,
    List,
    Stack,
    Map,
    Grid,
    Nullable,
    Union,
    MapRecord,
    ArrayRecord,
  };

  Kind kind;
  size_t size;
  bool isSigned = false;
  std::span<const EnumMember> (*enumMembers)() = nullptr;

  ShapeGetter key = nullptr;
  ShapeGetter element = nullptr;
  void (*clear)(void* container) = nullptr;
  size_t (*count)(const void* container) = nullptr;
  // A union passes the `std::type_info` of what it points at as the key.
  void (*each)(const void* container, const ElementVisitor& visit) = nullptr;
  void (*add)(void* container, const ElementFiller& fill) = nullptr;
  Vector2Int (*gridSize)(const void* grid) = nullptr;  // Rows, then columns.
  void (*fillGrid)(void* grid, int rows, int columns, const ElementFiller& fill) = nullptr;

  const RecordLayout& (*record)() = nullptr;
  const UnionLayout& (*kinds)() = nullptr;

  // Vectors, colours and fixed arrays are their elements, one after another.
  size_t fixedCount() const { return size / element().size; }
  // Gives an object the value that stands for "absent" in MessagePack.
  void Zero(void* object) const;
  int64_t LoadInteger(const void* object) const;
  void StoreInteger(void* object, int64_t value) const;
};

inline void* Offset(void* object, std::ptrdiff_t bytes) { return static_cast<char*>(object) + bytes; }
inline const void* Offset(const void* object, std::ptrdiff_t bytes) { return static_cast<const char*>(object) + bytes; }

template <class T>
const Shape& ShapeOf();

template <class T>
concept MapRecord = requires(MapFields<T>& fields) { T::Describe(fields); };
template <class T>
concept ArrayRecord = requires(ArrayFields<T>& fields) { T::Describe(fields); };
template <class T>
concept UnionPointer = requires(UnionKinds<typename T::element_type>& kinds) { T::element_type::DescribeKinds(kinds); };

template <class T>
const RecordLayout& LayoutOf() {
  static const RecordLayout layout = [] {
    RecordLayout described;
    std::conditional_t<MapRecord<T>, MapFields<T>, ArrayFields<T>> fields(described);
    T::Describe(fields);
    described.Finish();
    return described;
  }();
  return layout;
}

template <class Base>
const UnionLayout& KindsOf() {
  static const UnionLayout layout = [] {
    UnionLayout described;
    UnionKinds<Base> kinds(described);
    Base::DescribeKinds(kinds);
    return described;
  }();
  return layout;
}

// The operations on one container type. Only those that its shape names are ever compiled.
template <class C>
struct Access {
  static C& Edit(void* container) { return *static_cast<C*>(container); }
  static const C& View(const void* container) { return *static_cast<const C*>(container); }

  static void Clear(void* container) { Edit(container) = C(); }
  static size_t Count(const void* container) { return View(container).size(); }

  static void EachElement(const void* container, const ElementVisitor& visit) {
    for (const typename C::value_type& element : View(container)) visit(nullptr, &element);
  }
  static void EachEntry(const void* container, const ElementVisitor& visit) {
    for (const auto& entry : View(container)) visit(&entry.first, &entry.second);
  }
  // A queue or a stack, in the order in which it would give them up.
  static void EachPopped(const void* container, const ElementVisitor& visit) {
    for (C rest = View(container); !rest.empty(); rest.pop()) {
      if constexpr (requires { rest.top(); }) {
        visit(nullptr, &rest.top());
      } else {
        visit(nullptr, &rest.front());
      }
    }
  }
  static void EachPresent(const void* container, const ElementVisitor& visit) {
    if (const C& present = View(container)) visit(nullptr, &*present);
  }
  static void EachKind(const void* container, const ElementVisitor& visit) {
    if (const auto* base = View(container).get()) visit(&typeid(*base), dynamic_cast<const void*>(base));
  }

  static void AddElement(void* container, const ElementFiller& fill) {
    typename C::value_type element{};
    fill(nullptr, &element);
    if constexpr (requires { typename C::container_type; }) {
      Edit(container).push(std::move(element));
    } else if constexpr (requires { typename C::key_type; }) {
      Edit(container).insert(std::move(element));
    } else {
      Edit(container).push_back(std::move(element));
    }
  }
  static void AddEntry(void* container, const ElementFiller& fill) {
    typename C::key_type key{};
    typename C::mapped_type element{};
    fill(&key, &element);
    Edit(container).insert_or_assign(key, std::move(element));
  }
  // Not emplace(): inside its outer class, the compiler decides that a nested record has no default constructor.
  static void AddOptional(void* container, const ElementFiller& fill) {
    fill(nullptr, &Edit(container).emplace(typename C::value_type{}));
  }
  static void AddShared(void* container, const ElementFiller& fill) {
    const auto element = std::make_shared<std::remove_const_t<typename C::element_type>>();
    fill(nullptr, element.get());
    Edit(container) = element;
  }

  static Vector2Int GridSize(const void* grid) { return {View(grid).rows(), View(grid).columns()}; }
  static void FillGrid(void* grid, int rows, int columns, const ElementFiller& fill) {
    for (auto& cell : Edit(grid) = C(rows, columns)) fill(nullptr, &cell);
  }
};

template <class T, class... Choices>
concept OneOf = (std::is_same_v<T, Choices> || ...);

template <class T>
constexpr Shape MakeContainerShape() {
  using Kind = Shape::Kind;
  using A = Access<T>;
  Shape shape{.kind = Kind::List, .size = sizeof(T), .clear = A::Clear};
  if constexpr (UnionPointer<T>) {
    shape.kind = Kind::Union;
    shape.each = A::EachKind;
    shape.kinds = KindsOf<std::remove_const_t<typename T::element_type>>;
  } else if constexpr (requires { typename T::weak_type; }) {
    shape.kind = Kind::Nullable;
    shape.element = ShapeOf<std::remove_const_t<typename T::element_type>>;
    shape.each = A::EachPresent;
    shape.add = A::AddShared;
  } else if constexpr (requires(T& optional) { optional.has_value(); }) {
    shape.kind = Kind::Nullable;
    shape.element = ShapeOf<typename T::value_type>;
    shape.each = A::EachPresent;
    shape.add = A::AddOptional;
  } else if constexpr (requires { typename T::mapped_type; }) {
    shape.kind = Kind::Map;
    shape.key = ShapeOf<typename T::key_type>;
    shape.element = ShapeOf<typename T::mapped_type>;
    shape.count = A::Count;
    shape.each = A::EachEntry;
    shape.add = A::AddEntry;
  } else {
    static_assert(requires { typename T::value_type; }, "A record needs `static void Describe(MapFields<T>&)`");
    shape.element = ShapeOf<typename T::value_type>;
    shape.count = A::Count;
    if constexpr (requires(T& grid) { grid.columns(); }) {
      shape.kind = Kind::Grid;
      shape.each = A::EachElement;
      shape.gridSize = A::GridSize;
      shape.fillGrid = A::FillGrid;
    } else if constexpr (requires { typename T::container_type; }) {
      if (requires(T& stack) { stack.top(); }) shape.kind = Kind::Stack;
      shape.each = A::EachPopped;
      shape.add = A::AddElement;
    } else {
      shape.each = A::EachElement;
      shape.add = A::AddElement;
    }
  }
  return shape;
}

template <class T>
constexpr Shape MakeShape() {
  using Kind = Shape::Kind;
  constexpr size_t size = sizeof(T);
  if constexpr (std::is_same_v<T, bool>) {
    return {Kind::Bool, size};
  } else if constexpr (std::is_integral_v<T>) {
    return {Kind::Integer, size, std::is_signed_v<T>};
  } else if constexpr (std::is_enum_v<T>) {
    return {Kind::Integer, size, std::is_signed_v<std::underlying_type_t<T>>, EnumMembers<T>};
  } else if constexpr (OneOf<T, float, double>) {
    return {std::is_same_v<T, float> ? Kind::Float : Kind::Double, size};
  } else if constexpr (OneOf<T, std::string, Bytes>) {
    return {.kind = std::is_same_v<T, Bytes> ? Kind::Binary : Kind::String, .size = size, .clear = Access<T>::Clear};
  } else if constexpr (OneOf<T, DateTime, Value>) {
    return {.kind = std::is_same_v<T, Value> ? Kind::Any : Kind::Time, .size = size, .clear = Access<T>::Clear};
  } else if constexpr (OneOf<T, Vector2, Vector3, Vector4, Quaternion, Rect, Color>) {
    return {.kind = std::is_same_v<T, Color> ? Kind::Color : Kind::Vector, .size = size, .element = ShapeOf<float>};
  } else if constexpr (OneOf<T, Vector2Int, Vector3Int>) {
    return {.kind = Kind::Vector, .size = size, .element = ShapeOf<int>};
  } else if constexpr (MapRecord<T> || ArrayRecord<T>) {
    return {.kind = MapRecord<T> ? Kind::MapRecord : Kind::ArrayRecord, .size = size, .record = LayoutOf<T>};
  } else if constexpr (requires { std::tuple_size<T>::value; }) {
    return {.kind = Kind::FixedArray, .size = size, .element = ShapeOf<typename T::value_type>};
  } else {
    return MakeContainerShape<T>();
  }
}

template <class T>
const Shape& ShapeOf() {
  static constexpr Shape shape = MakeShape<T>();
  return shape;
}

}  // namespace detail
}  // namespace jorvel
