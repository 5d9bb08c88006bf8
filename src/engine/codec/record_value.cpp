// Records to and from `Value`, which is how they reach JSON and content.
#include <fmt/format.h>

#include <charconv>

#include "engine/codec/byte_text.h"
#include "engine/codec/record.h"

namespace jorvel::detail {
namespace {

using Kind = Shape::Kind;

// The double that prints as the float does: 0.1, not 0.100000001490116.
double Widen(float value) {
  // The shortest text that gives back the same float is parsed again as a double. If parsing
  // failed, `wide` would keep the plain conversion it starts with.
  const std::string text = fmt::format("{}", value);
  double wide = value;
  std::from_chars(text.data(), text.data() + text.size(), wide);
  return wide;
}

// Builds a tree of Values by the same walk over shapes as Packer. The dialect matters in one
// place, the null members of a record; all else comes out alike for JSON and content.
class Exporter {
 public:
  explicit Exporter(Dialect dialect) : mDialect(dialect) {}

  Value Write(const Shape& shape, const void* object) const {
    switch (shape.kind) {
      case Kind::Bool: return *static_cast<const bool*>(object);
      case Kind::Integer: return shape.LoadInteger(object);
      case Kind::Float: return Widen(*static_cast<const float*>(object));
      case Kind::Double: return *static_cast<const double*>(object);
      case Kind::String: return *static_cast<const std::string*>(object);
      case Kind::Binary: return *static_cast<const Bytes*>(object);
      case Kind::Time: return static_cast<const DateTime*>(object)->ToIso();
      case Kind::Any: return *static_cast<const Value*>(object);
      case Kind::Vector:
      case Kind::Color:
      case Kind::FixedArray: return WriteFixed(shape, object);
      case Kind::List:
      case Kind::Stack: return WriteList(shape, object);
      case Kind::Map: return WriteMap(shape, object);
      case Kind::Grid: return WriteGrid(shape, object);
      case Kind::Nullable:
      case Kind::Union: return WritePointee(shape, object);
      case Kind::MapRecord:
      case Kind::ArrayRecord: return WriteRecord(shape.record(), object);
    }
  }

 private:
  Value::Array WriteFixed(const Shape& shape, const void* object) const {
    Value::Array elements;
    // Colours take this path too and come out as arrays of numbers, though the Importer also
    // accepts them as text.
    for (size_t offset = 0; offset < shape.size; offset += shape.element().size) {
      elements.push_back(Write(shape.element(), Offset(object, offset)));
    }
    return elements;
  }

  Value::Array WriteList(const Shape& shape, const void* list) const {
    Value::Array elements;
    shape.each(list, [&](const void*, const void* element) { elements.push_back(Write(shape.element(), element)); });
    return elements;
  }

  Value::Map WriteMap(const Shape& shape, const void* map) const {
    Value::Map entries;
    shape.each(map, [&](const void* key, const void* element) {
      const Value name = Write(shape.key(), key);
      // Keys in a Value::Map are text. A string is used as it is and other keys as their JSON, so
      // the integer 7 becomes "7", which KeyOf turns back into a number.
      entries.push_back({name.IsString() ? name.AsString() : WriteJson(name), Write(shape.element(), element)});
    });
    return entries;
  }

  Value::Array WriteGrid(const Shape& shape, const void* grid) const {
    const Vector2Int size = shape.gridSize(grid);
    Value::Array rows(size.x, Value::Array());
    size_t index = 0;
    // Cells come row after row: with three columns, indexes 0 to 2 go to row 0 and 3 to 5 to row
    // 1. Without columns there are no cells, so the division by zero is never reached.
    for (Value& cell : WriteList(shape, grid)) rows[index++ / size.y].EditArray().push_back(std::move(cell));
    return rows;
  }

  Value WritePointee(const Shape& shape, const void* pointer) const {
    // Stays null for an empty pointer and for an object whose class is not among the union's
    // kinds.
    Value value;
    shape.each(pointer, [&](const void* type, const void* pointee) {
      if (!type) {
        value = Write(shape.element(), pointee);
      } else if (const auto* kind = shape.kinds().Find(*static_cast<const std::type_info*>(type))) {
        value = Value::Array{kind->key, Write(kind->shape(), pointee)};
      }
    });
    return value;
  }

  Value::Map WriteRecord(const RecordLayout& layout, const void* record) const {
    // Must come before the members are exported, since the hook may change them.
    layout.RunBeforeWrite(record);
    Value::Map entries;
    for (const Field& field : layout.fields) {
      // Reserved indexes matter only to the array form of MessagePack and have no name to go by
      // here.
      if (!field.shape) continue;
      Value value = Write(field.shape(), Offset(record, field.offset));
      // In content a null is kept, and reading it back clears the member. In JSON the member is
      // left out, so reading it back gives the default of the record.
      if (mDialect == Dialect::Json && value.IsNull()) continue;
      entries.push_back({std::string(field.name), std::move(value)});
    }
    return entries;
  }

  Dialect mDialect;
};

// Matches the name exactly, case included. Fail() does not return, so an unknown name never yields
// a number.
int64_t EnumValue(const Shape& shape, const Value& name) {
  for (const EnumMember& member : shape.enumMembers()) {
    if (member.name == name.AsString()) return member.value;
  }
  name.Fail(fmt::format("unknown name '{}'", name.AsString()));
}

void ReadInteger(const Shape& shape, void* object, const Value& value) {
  // Names are accepted only for shapes that list enum members, in both dialects. A number for an
  // enum is not checked against that list.
  const int64_t number = shape.enumMembers && value.IsString() ? EnumValue(shape, value) : value.AsInt64();
  shape.StoreInteger(object, number);
  // Reading the member back shows whether the number fitted: 300 in an unsigned byte becomes 44,
  // which differs, and so fails. The member has already been overwritten by then.
  if (shape.LoadInteger(object) != number) value.Fail(fmt::format("{} is out of range", number));
}

template <class T>
T Require(std::optional<T> parsed, const Value& value, std::string_view expected) {
  // Fail() throws, so the optional is known to hold something when it is moved from below.
  if (!parsed) value.Fail(fmt::format("expected {}", expected));
  return std::move(*parsed);
}

Bytes BytesOf(const Value& value) {
  // JSON has no binary values, so text is taken as Base64. Anything else must be binary already.
  return value.IsString() ? Require(FromBase64(value.AsString()), value, "Base64") : value.AsBinary();
}

// Keys are always text; this is the value that one spells.
Value KeyOf(const Shape& shape, const Value::Entry& entry) {
  int64_t number = 0;
  const char* end = entry.key.data() + entry.key.size();
  const auto [stop, error] = std::from_chars(entry.key.data(), end, number);
  // The whole text must be a number that fits: "12" becomes 12, while "12a", "+5" or a number too
  // large for 64 bits stays text. For an enum key that text is then looked up as a name; for a
  // plain integer it fails. A string key of digits stays text because its kind is not Integer.
  const bool isNumber = shape.kind == Kind::Integer && stop == end && error == std::errc();
  return isNumber ? Value(number) : Value(entry.key);
}

// Fills an object in place from a Value. Unlike Unpacker it does not zero a record first, so
// whatever the value does not mention keeps what it had. Content is stricter than JSON about
// unknown keys but looser about form: it also takes a record as a list of its members and a whole
// number as text.
class Importer {
 public:
  explicit Importer(Dialect dialect) : mDialect(dialect) {}

  void Read(const Shape& shape, void* object, const Value& value) const {
    // Null empties whatever can be cleared. Other kinds go on with the null to their own reads
    // below. A null member of a JSON record does not get this far, but a null element of a list
    // does.
    if (value.IsNull() && shape.clear) return shape.clear(object);
    switch (shape.kind) {
      case Kind::Bool: *static_cast<bool*>(object) = value.AsBool(); return;
      case Kind::Integer: return ReadInteger(shape, object, value);
      case Kind::Float: *static_cast<float*>(object) = value.AsFloat(); return;
      case Kind::Double: *static_cast<double*>(object) = value.AsDouble(); return;
      case Kind::String: *static_cast<std::string*>(object) = TextOf(value); return;
      case Kind::Binary: *static_cast<Bytes*>(object) = BytesOf(value); return;
      case Kind::Time:
        *static_cast<DateTime*>(object) = Require(DateTime::ParseIso(value.AsString()), value, "a date and time");
        return;
      case Kind::Any: *static_cast<Value*>(object) = value; return;
      case Kind::Color:
        // A colour may be text or an array of its components, which is the form the Exporter
        // writes.
        if (!value.IsString()) return ReadFixed(shape, object, value);
        *static_cast<Color*>(object) = Require(Color::Parse(value.AsString()), value, "a colour");
        return;
      case Kind::Vector:
      case Kind::FixedArray: return ReadFixed(shape, object, value);
      case Kind::List:
      case Kind::Stack: return ReadList(shape, object, value.AsArray());
      case Kind::Map: return ReadMap(shape, object, value);
      case Kind::Grid: return ReadGrid(shape, object, value.AsArray());
      case Kind::Nullable: return Add(shape, object, value);
      case Kind::Union: return ReadUnion(shape, object, value);
      case Kind::MapRecord:
      case Kind::ArrayRecord: return ReadRecord(shape.record(), object, value);
    }
  }

 private:
  // In YAML, a text of digits need not be quoted.
  std::string TextOf(const Value& value) const {
    // In content 123 becomes "123". JSON gets no such conversion.
    return mDialect == Dialect::Content && value.IsInt() ? std::to_string(value.AsInt64()) : value.AsString();
  }

  void Add(const Shape& shape, void* container, const Value& value) const {
    // The shape makes room for one element and hands over its address, which Read() then fills.
    shape.add(container, [&](void*, void* element) { Read(shape.element(), element, value); });
  }

  void ReadFixed(const Shape& shape, void* object, const Value& value) const {
    // The count must match exactly, where MessagePack skips a surplus and may leave missing
    // elements zero.
    if (value.AsArray().size() != shape.fixedCount()) value.Fail(fmt::format("expected {} values", shape.fixedCount()));
    for (const Value& element : value.AsArray()) {
      Read(shape.element(), object, element);
      // Moves on to the next element, so `object` no longer points to the start of the array.
      object = Offset(object, shape.element().size);
    }
  }

  void ReadList(const Shape& shape, void* list, const Value::Array& elements) const {
    shape.clear(list);
    for (size_t i = 0; i < elements.size(); ++i) {
      // A stack is listed from the top, which must be added last: [3, 2, 1] is added as 1, 2, 3.
      Add(shape, list, elements[shape.kind == Kind::Stack ? elements.size() - 1 - i : i]);
    }
  }

  void ReadMap(const Shape& shape, void* map, const Value& value) const {
    // A given map or list replaces the one that was there; it is not merged with it, as the
    // members of a record are.
    shape.clear(map);
    for (const Value::Entry& entry : value.AsMap()) {
      shape.add(map, [&](void* key, void* element) {
        ReadKey(shape.key(), key, entry);
        Read(shape.element(), element, entry.value);
      });
    }
  }

  void ReadKey(const Shape& shape, void* key, const Value::Entry& entry) const {
    try {
      Read(shape, key, KeyOf(shape, entry));
    } catch (const ValueError& error) {
      // The key's Value was made from bare text just now, so the error is raised again on the
      // entry's value, with the key named in the message.
      entry.value.Fail(fmt::format("key '{}': {}", entry.key, error.what()));
    }
  }

  void ReadGrid(const Shape& shape, void* grid, const Value::Array& rows) const {
    // The first row sets the width, so an empty list gives a grid of 0 by 0.
    const size_t columns = rows.empty() ? 0 : rows.front().AsArray().size();
    // Every row is checked before the grid is filled. That blames the uneven row itself and keeps
    // the indexing below within bounds.
    for (const Value& row : rows) {
      if (row.AsArray().size() != columns) row.Fail(fmt::format("expected {} cells, as in the first row", columns));
    }
    size_t index = 0;
    shape.fillGrid(grid, rows.size(), columns, [&](void*, void* cell) {
      // With three columns, index 4 is cell 1 of row 1. With none, there is no cell to fill and
      // nothing is divided.
      Read(shape.element(), cell, rows[index / columns].AsArray()[index % columns]);
      ++index;
    });
  }

  void ReadUnion(const Shape& shape, void* pointer, const Value& value) const {
    const Value::Array& pair = value.AsArray();
    const UnionLayout::Kind* kind = pair.size() == 2 ? shape.kinds().Find(pair[0].AsInt()) : nullptr;
    // An unknown kind fails here, whereas in MessagePack it reads as null.
    if (!kind) value.Fail(fmt::format("expected [kind, record] of {}", shape.kinds().name));
    Read(kind->shape(), kind->make(pointer), pair[1]);
  }

  void ReadRecord(const RecordLayout& layout, void* record, const Value& value) const {
    // Only content may give a record as a list. A JSON array goes on to the reading by name, which
    // needs a map.
    if (value.IsArray() && mDialect == Dialect::Content) {
      ReadMembersInOrder(layout, record, value);
    } else {
      ReadMembersByName(layout, record, value);
    }
    layout.RunAfterRead(record);
  }

  void ReadMembersInOrder(const RecordLayout& layout, void* record, const Value& value) const {
    const Value::Array& members = value.AsArray();
    // A shorter list is fine, and the members it does not reach keep their values. A reserved
    // index still takes up a place: if the second of three is reserved, the third value goes to
    // the third field and the second is ignored.
    if (members.size() > layout.fields.size()) {
      value.Fail(fmt::format("expected at most {} values", layout.fields.size()));
    }
    for (size_t i = 0; i < members.size(); ++i) {
      const Field& field = layout.fields[i];
      if (field.shape) Read(field.shape(), Offset(record, field.offset), members[i]);
    }
  }

  void ReadMembersByName(const RecordLayout& layout, void* record, const Value& value) const {
    size_t position = 0;
    for (const auto& [key, member] : value.AsMap()) {
      // The position counts the entries that are skipped too, so it is the key's place in the map
      // and not always the member's index.
      const Field* field = layout.Find(key, position++);
      // In content a null member is not skipped: it goes to Read(), which clears what can be
      // cleared.
      if (mDialect == Dialect::Json && (!field || member.IsNull())) continue;
      // The error points to the member, or to the whole record if the member does not know where
      // it came from.
      if (!field) (member.Source().empty() ? value : member).Fail(fmt::format("unknown key '{}'", key));
      Read(field->shape(), Offset(record, field->offset), member);
    }
  }

  Dialect mDialect;
};

}  // namespace

Value Export(const Shape& shape, const void* object, Dialect dialect) { return Exporter(dialect).Write(shape, object); }

void Import(const Shape& shape, void* object, const Value& value, Dialect dialect) {
  // Within a record, a null in JSON means that a member keeps its default, but a null for the
  // whole record is refused. The test is for records alone, so a type that can itself be null is
  // not stopped here.
  if (dialect == Dialect::Json && shape.record && value.IsNull()) value.Fail("the record is null");
  Importer(dialect).Read(shape, object, value);
}

}  // namespace jorvel::detail
