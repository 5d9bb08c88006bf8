/*
 * Handles described C++ types without knowing the types themselves: it builds a record's list of
 * fields, looks up fields and union kinds, and loads, stores or zeroes raw memory. A layout is
 * filled member by member and then closed by Finish, which measures its oldest form. Fields and
 * hooks reach into a record by byte offset, so a base's description can serve again inside a
 * derived record.
 */
#include "engine/codec/shape.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace jorvel::detail {

static_assert(std::endian::native == std::endian::little, "Integers of every size are copied by their low bytes");
static_assert(offsetof(Quaternion, x) == 0, "A rotation is stored as x, y, z, w");

void RecordLayout::Add(std::string_view name, std::ptrdiff_t offset, ShapeGetter shape) {
  fields.push_back({.name = name, .offset = offset, .shape = shape, .later = addingLater});
}

void RecordLayout::Reserve(Value placeholder) {
  fields.push_back({.placeholder = std::move(placeholder), .later = addingLater});
}

void RecordLayout::Inherit(const RecordLayout& base, std::ptrdiff_t offset) {
  for (Field field : base.fields) {
    field.offset += offset;
    field.later = field.later || addingLater;
    fields.push_back(std::move(field));
  }
  // The hooks hold the base's layout by reference, so it must outlive this one, as the static
  // layouts of LayoutOf do.
  beforeWrite.emplace_back([&base, offset](void* record) { base.RunBeforeWrite(Offset(record, offset)); });
  afterRead.emplace_back([&base, offset](void* record) { base.RunAfterRead(Offset(record, offset)); });
}

void RecordLayout::Finish() {
  if (fields.size() > kMaxMembers) throw std::logic_error("a record has too many members");
  const auto last =
      std::ranges::find_if(fields.rbegin(), fields.rend(), [](const Field& field) { return !field.later; });
  // With members a, b (later), c, d (later), the search from the back stops at c and the length is
  // 3, b included. It is 0 when all are later.
  oldestLength = static_cast<size_t>(fields.rend() - last);
}

const Field* RecordLayout::Find(std::string_view name, size_t hint) const {
  const auto matches = [name](const Field& field) { return field.shape && field.name == name; };
  if (hint < fields.size() && matches(fields[hint])) return &fields[hint];
  const auto field = std::ranges::find_if(fields, matches);
  return field == fields.end() ? nullptr : &*field;
}

void RecordLayout::RunBeforeWrite(const void* record) const {
  for (const auto& hook : beforeWrite) hook(const_cast<void*>(record));
}

void RecordLayout::RunAfterRead(void* record) const {
  for (const auto& hook : afterRead) hook(record);
}

const UnionLayout::Kind* UnionLayout::Find(int key) const {
  const auto kind = std::ranges::find(kinds, key, &Kind::key);
  return kind == kinds.end() ? nullptr : &*kind;
}

const UnionLayout::Kind* UnionLayout::Find(const std::type_info& type) const {
  const auto kind = std::ranges::find_if(kinds, [&type](const Kind& candidate) { return *candidate.type == type; });
  return kind == kinds.end() ? nullptr : &*kind;
}

void Shape::Zero(void* object) const {
  // This test comes first because lists, maps and nullables have an element shape too, but do not
  // hold their elements side by side.
  if (clear) {
    clear(object);
  } else if (record) {
    // Any other record held by value stands for a null one, and stays as its owner made it.
    if (!record().neverNil) return;
    for (const Field& field : record().fields) {
      if (field.shape) field.shape().Zero(Offset(object, field.offset));
    }
  } else if (element) {
    for (size_t offset = 0; offset < size; offset += element().size) element().Zero(Offset(object, offset));
  } else {
    std::memset(object, 0, size);
  }
}

int64_t Shape::LoadInteger(const void* object) const {
  uint64_t bits = 0;
  std::memcpy(&bits, object, size);
  // An int8_t of -1 loads as 0xFF, moves up 56 bits and comes back down with its sign, as -1. An
  // unsigned 0xFF is not shifted and stays 255.
  const size_t unusedBits = isSigned ? 64 - 8 * size : 0;
  return static_cast<int64_t>(bits << unusedBits) >> unusedBits;
}

// The value must already fit, since only its low bytes are kept: 300 stored in one byte reads back
// as 44.
void Shape::StoreInteger(void* object, int64_t value) const { std::memcpy(object, &value, size); }

}  // namespace jorvel::detail
