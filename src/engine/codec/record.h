// A record states its members once, and that list drives MessagePack, JSON and content (see docs/engine/records.md):
//
//   struct RewardRow {
//     int32_t rewardid = 0;
//     static void Describe(MapFields<RewardRow>& f) { f("rewardid", &RewardRow::rewardid); }
//   };
//
// A member is a number, bool, enum, std::string, Bytes, DateTime, Value, vector, colour or another record, or a
// std::vector, deque, array, queue, stack, OrderedMap, OrderedSet, Grid, std::optional or shared_ptr of those.
// Only optional and shared_ptr are ever written as nil. Any other string or container reads nil as empty, and a record
// held by value then stays as its owner's constructor made it. Every failed read throws ValueError.
#pragma once

#include <bit>

#include "engine/base/ordered_map.h"
#include "engine/codec/compression.h"
#include "engine/codec/json.h"
#include "engine/codec/shape.h"

namespace jorvel {

// Written as an array of integers, where `Bytes` is written as one binary value.
struct ByteList : std::vector<uint8_t> {
  using vector::vector;
};

// A string whose absence reaches the bytes: nil in MessagePack, left out of a JSON object.
using NullableString = std::optional<std::string>;

namespace detail {

template <class T>
class Fields {
 public:
  explicit Fields(RecordLayout& layout) : mLayout(layout) {}

  // The next member. The name must outlive the program's records, as a literal does.
  template <class Member, class Owner>
  void operator()(std::string_view name, Member Owner::* member) {
    mLayout.Add(name, OffsetOf<Member>(member), ShapeOf<Member>);
  }

  // The members of a base, at this place in the order, and its hooks.
  template <class Base>
  void Inherit() {
    mLayout.Inherit(LayoutOf<Base>(), OffsetOf<char>(std::bit_cast<char Base::*>(std::ptrdiff_t{0})));
  }

  // The members of a record held by value, at this place in the order, as if they were this record's own.
  template <class Group>
  void Flatten(Group T::* member) {
    mLayout.Inherit(LayoutOf<Group>(), OffsetOf<Group>(member));
  }

  // Hooks run for nested records too. The first may change the record, though the writers take it as const.
  void BeforeWrite(void (T::*hook)()) { mLayout.beforeWrite.push_back(Erase(hook)); }
  void AfterRead(void (T::*hook)()) { mLayout.afterRead.push_back(Erase(hook)); }

  // For a small value such as a point: nil in its place fails the read, and its absence zeroes its members.
  void NeverNil() { mLayout.neverNil = true; }

  // For a record that is a file or a block of its own. In MessagePack it is read to its shape, and so is every record
  // within it: a map or an array that lacks a member of the record's oldest form fails the read, and so does one in
  // which none of its members is there with a value. Taking such a value for a record, its members zero or empty,
  // would put that in place of the player's progress.
  void NeverBlank() { mLayout.neverBlank = true; }

  // The members described after this were added since the record's first form. A file or block of an older version
  // lacks them and still reads, with those members zero or empty. Without this call, every form has every member.
  void OldestFormEnds() { mLayout.addingLater = true; }

 protected:
  RecordLayout& mLayout;

 private:
  // In the ABI of our compiler, a pointer to a data member is its offset.
  template <class Member>
  static std::ptrdiff_t OffsetOf(Member T::* member) {
    return __builtin_bit_cast(std::ptrdiff_t, member);
  }

  static std::function<void(void*)> Erase(void (T::*hook)()) {
    return [hook](void* record) { (static_cast<T*>(record)->*hook)(); };
  }
};

enum class Dialect { Content, Json };

Bytes Pack(const Shape& shape, const void* object);
void Unpack(const Shape& shape, void* object, ByteSpan bytes);
Value Export(const Shape& shape, const void* object, Dialect dialect);
void Import(const Shape& shape, void* object, const Value& value, Dialect dialect);

}  // namespace detail

// In MessagePack, a map from the members' names to their values.
template <class T>
class MapFields : public detail::Fields<T> {
 public:
  using detail::Fields<T>::Fields;
};

// In MessagePack, an array of the members in the order given; JSON and content still go by name.
template <class T>
class ArrayFields : public detail::Fields<T> {
 public:
  using detail::Fields<T>::Fields;

  // The next index holds no member: it is written as `placeholder` and skipped when read.
  void Reserved(Value placeholder = {}) { this->mLayout.Reserve(std::move(placeholder)); }
};

// A polymorphic base with `static void DescribeKinds(UnionKinds<Base>&)` makes `shared_ptr<Base>` a union, written as
// [key, record]. An object of an unlisted class is written as nil, and an unknown key reads as null.
template <class Base>
class UnionKinds {
 public:
  explicit UnionKinds(detail::UnionLayout& layout) : mLayout(layout) {}

  // For error messages.
  void Name(std::string_view name) { mLayout.name = name; }

  template <class Derived>
  void Kind(int key) {
    mLayout.kinds.push_back({key, &typeid(Derived), detail::ShapeOf<Derived>, [](void* pointer) -> void* {
                               const auto record = std::make_shared<Derived>();
                               *static_cast<std::shared_ptr<Base>*>(pointer) = record;
                               return record.get();
                             }});
  }

 private:
  detail::UnionLayout& mLayout;
};

template <class T>
Bytes ToMessagePack(const T& record) {
  return detail::Pack(detail::ShapeOf<T>(), &record);
}

// Strict about types. Unknown keys are skipped; an absent member is zero or empty, whatever its default, except in a
// file or block of its own (see NeverBlank). Nil in place of the whole record fails, unless T is an optional or a
// shared_ptr.
template <class T>
T FromMessagePack(ByteSpan bytes) {
  T record = T();
  detail::Unpack(detail::ShapeOf<T>(), &record, bytes);
  return record;
}

template <class T>
Bytes ToLz4MessagePack(const T& record) {
  return WrapLz4(ToMessagePack(record));
}

template <class T>
T FromLz4MessagePack(ByteSpan bytes) {
  return FromMessagePack<T>(UnwrapLz4(bytes));
}

// Null members are left out.
template <class T>
std::string ToJson(const T& record) {
  return WriteJson(detail::Export(detail::ShapeOf<T>(), &record, detail::Dialect::Json));
}

// Unknown keys are ignored; an absent or null member keeps its default.
template <class T>
T FromJson(std::string_view text) {
  T record = T();
  detail::Import(detail::ShapeOf<T>(), &record, ParseJson(text), detail::Dialect::Json);
  return record;
}

// What FromValue reads back.
template <class T>
Value ToValue(const T& record) {
  return detail::Export(detail::ShapeOf<T>(), &record, detail::Dialect::Content);
}

// For content: an absent member keeps the value it has, an unknown key fails with its file and line, and an enum may
// be given by name.
template <class T>
void ReadValue(const Value& value, T& record) {
  detail::Import(detail::ShapeOf<T>(), &record, value, detail::Dialect::Content);
}

template <class T>
T FromValue(const Value& value) {
  T record = T();
  ReadValue(value, record);
  return record;
}

}  // namespace jorvel
