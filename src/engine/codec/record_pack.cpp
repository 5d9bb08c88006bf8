// Records to and from MessagePack.
#include <fmt/format.h>

#include <bitset>

#include "engine/codec/message_pack.h"
#include "engine/codec/record.h"

namespace jorvel::detail {
namespace {

using Kind = Shape::Kind;

constexpr size_t kUnionLength = 2;  // The key and the record.
constexpr size_t kGridLength = 3;   // The rows, the columns and the cells.

// Walks a shape and the object it describes side by side: Write() picks the form by kind, and the
// methods for composite kinds call it again for each part at its own address. The pointers are
// untyped, so an object must really be of the type its shape describes. Nothing is written twice
// or patched later, so a header must state exactly what follows it.
class Packer {
 public:
  Bytes Take() { return mOut.Take(); }

  void Write(const Shape& shape, const void* object) {
    switch (shape.kind) {
      case Kind::Bool: return mOut.WriteBool(*static_cast<const bool*>(object));
      case Kind::Integer: return WriteInteger(shape, object);
      case Kind::Float: return mOut.WriteFloat(*static_cast<const float*>(object));
      case Kind::Double: return mOut.WriteDouble(*static_cast<const double*>(object));
      case Kind::String: return mOut.WriteString(*static_cast<const std::string*>(object));
      case Kind::Binary: return mOut.WriteBinary(*static_cast<const Bytes*>(object));
      case Kind::Time: return mOut.WriteTime(*static_cast<const DateTime*>(object));
      case Kind::Any: return mOut.WriteValue(*static_cast<const Value*>(object));
      case Kind::Vector:
      case Kind::Color:
      case Kind::FixedArray: return WriteFixed(shape, object);
      case Kind::List:
      case Kind::Stack:
      case Kind::Map: return WriteElements(shape, object);
      case Kind::Grid: return WriteGrid(shape, object);
      case Kind::Nullable:
      case Kind::Union: return WritePointee(shape, object);
      case Kind::MapRecord:
      case Kind::ArrayRecord: return WriteRecord(shape, object);
    }
  }

 private:
  void WriteInteger(const Shape& shape, const void* object) {
    // An unsigned value of 64 bits passes through int64_t as its bit pattern, and the parameter of
    // WriteUnsigned turns it back: a loaded -1 is written as 18446744073709551615.
    const int64_t value = shape.LoadInteger(object);
    shape.isSigned ? mOut.WriteSigned(value) : mOut.WriteUnsigned(value);
  }

  void WriteFixed(const Shape& shape, const void* object) {
    const Shape& element = shape.element();
    mOut.WriteArrayHeader(shape.fixedCount());
    // The loop counts bytes, not elements: three floats have a size of 12 and are written from
    // offsets 0, 4 and 8. The size must therefore be fixedCount() times the element's, or the
    // header would be wrong.
    for (size_t offset = 0; offset < shape.size; offset += element.size) Write(element, Offset(object, offset));
  }

  void WriteElements(const Shape& shape, const void* container) {
    // Only a shape with a key gets a map header. WriteGrid comes here too, for its cells as one
    // flat array.
    shape.key ? mOut.WriteMapHeader(shape.count(container)) : mOut.WriteArrayHeader(shape.count(container));
    shape.each(container, [&](const void* key, const void* element) {
      if (key) Write(shape.key(), key);
      Write(shape.element(), element);
    });
  }

  // A grid of 2 by 3 becomes [2, 3, [six cells]], with the rows in size.x. ReadGrid relies on this
  // order.
  void WriteGrid(const Shape& shape, const void* grid) {
    const Vector2Int size = shape.gridSize(grid);
    mOut.WriteArrayHeader(kGridLength);
    mOut.WriteSigned(size.x);
    mOut.WriteSigned(size.y);
    WriteElements(shape, grid);
  }

  void WritePointee(const Shape& shape, const void* pointer) {
    // Stays false if the pointer is empty or its class is not listed. Nil must then fill the
    // place, because the header around it has already counted this value.
    bool written = false;
    shape.each(pointer, [&](const void* type, const void* pointee) {
      // Without a type this is an optional or a plain shared_ptr, whose content is written bare,
      // with no array around it.
      if (!type) {
        Write(shape.element(), pointee);
        written = true;
      } else if (const auto* kind = shape.kinds().Find(*static_cast<const std::type_info*>(type))) {
        mOut.WriteArrayHeader(kUnionLength);
        mOut.WriteSigned(kind->key);
        Write(kind->shape(), pointee);
        written = true;
      }
    });
    if (!written) mOut.WriteNil();
  }

  void WriteRecord(const Shape& shape, const void* record) {
    const RecordLayout& layout = shape.record();
    const bool isMap = shape.kind == Kind::MapRecord;
    // The hook may change members, so it has to run before the first of them is written.
    layout.RunBeforeWrite(record);
    isMap ? mOut.WriteMapHeader(layout.fields.size()) : mOut.WriteArrayHeader(layout.fields.size());
    for (const Field& field : layout.fields) {
      if (isMap) mOut.WriteString(field.name);
      // A field without a shape is a reserved index. Its placeholder is written so that the
      // members after it keep their positions.
      field.shape ? Write(field.shape(), Offset(record, field.offset)) : mOut.WriteValue(field.placeholder);
    }
  }

  MessagePackWriter mOut;
};

// Says whether nil may stand for an empty or zero value. A time is refused even if its shape can
// be cleared, and a fixed array is accepted although it is not judged by `clear`.
bool AcceptsNil(const Shape& shape) {
  if (shape.record) return !shape.record().neverNil;
  return shape.kind == Kind::FixedArray || (shape.clear && shape.kind != Kind::Time);
}

// The members of the oldest form that a map has given, each once however often its key comes.
class MembersMet {
 public:
  void Add(const RecordLayout& layout, const Field& field) {
    // The index comes from the field's address, so the field must be an element of this layout's
    // own vector, not a copy. Members added later are not recorded, since their absence is
    // allowed.
    if (!field.later) mMet.set(&field - layout.fields.data());
  }

  const Field* FirstMissing(const RecordLayout& layout) const {
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      if (!layout.fields[i].later && !mMet.test(i)) return &layout.fields[i];
    }
    return nullptr;
  }

 private:
  std::bitset<RecordLayout::kMaxMembers> mMet;
};

// The counterpart of Packer: it fills an existing object in place while one cursor moves through
// the bytes. Each read must consume exactly one value, even one it ignores, or everything after it
// would be misread. A failure throws without restoring the depth or the mode, which does no harm
// because Unpack makes a new Unpacker for each call.
class Unpacker {
 public:
  explicit Unpacker(ByteSpan bytes) : mIn(bytes) {}

  void ReadWhole(const Shape& shape, void* object) {
    // Inside another value, nil for a record means zeroed members, but as the whole input it is an
    // error. A record marked neverNil passes this line and is refused by Read().
    if (shape.record && AcceptsNil(shape) && mIn.TakeNil()) mIn.Fail("the record is nil");
    Read(shape, object);
  }

 private:
  void Read(const Shape& shape, void* object) {
    if (mIn.PeekType() == MessagePackType::Nil) {
      // AcceptsNil is asked first because TakeNil moves the cursor. Where nil is neither accepted
      // here nor refused on the next line, the typed read in ReadPresent deals with it.
      if (AcceptsNil(shape) && mIn.TakeNil()) return shape.Zero(object);
      if (shape.record || shape.element) throw ValueError("typecode is null, struct not supported");
    }
    // Bounds the recursion for types that contain themselves through a pointer. Numbers and
    // strings count as a level too, and so does an optional although it adds no bytes: a number
    // inside 64 nested arrays is at level 65 and fails.
    if (++mDepth > kMaxNesting) mIn.Fail("nested too deeply");
    ReadPresent(shape, object);
    --mDepth;
  }

  void ReadPresent(const Shape& shape, void* object) {
    switch (shape.kind) {
      case Kind::Bool: *static_cast<bool*>(object) = mIn.ReadBool(); return;
      case Kind::Integer: return shape.StoreInteger(object, mIn.ReadInteger(shape.size, shape.isSigned));
      case Kind::Float: *static_cast<float*>(object) = mIn.ReadFloat(); return;
      case Kind::Double: *static_cast<double*>(object) = mIn.ReadDouble(); return;
      case Kind::String: *static_cast<std::string*>(object) = mIn.ReadString(); return;
      case Kind::Binary: *static_cast<Bytes*>(object) = ToBytes(AsText(mIn.ReadBinary())); return;
      case Kind::Time: *static_cast<DateTime*>(object) = mIn.ReadTime(); return;
      // The current depth goes along, so that arrays inside the Value do not start a fresh
      // allowance.
      case Kind::Any: *static_cast<Value*>(object) = mIn.ReadValue(mDepth); return;
      case Kind::Vector:
      case Kind::Color:
      case Kind::FixedArray: return ReadFixed(shape, object);
      case Kind::List: return ReadElements(shape, object, mIn.ReadArrayHeader());
      case Kind::Map: return ReadElements(shape, object, mIn.ReadMapHeader());
      // Nil was dealt with in Read(), so a value is present. It has no header and is read as a
      // container of one element.
      case Kind::Nullable: return ReadElements(shape, object, 1);
      case Kind::Stack: return ReadStack(shape, object);
      case Kind::Grid: return ReadGrid(shape, object);
      case Kind::Union: return ReadUnion(shape, object);
      case Kind::MapRecord:
      case Kind::ArrayRecord: return ReadRecord(shape, object);
    }
  }

  void ReadFixed(const Shape& shape, void* object) {
    const Shape& element = shape.element();
    const size_t count = mIn.ReadArrayHeader();
    // Outside a file or block of its own, a short array leaves its last elements zero: two values
    // for three places leave the third at zero. Surplus values are skipped in both modes.
    if (mToShape && count < shape.fixedCount()) {
      mIn.Fail(fmt::format("an array of {} is shorter than its member, of {}", count, shape.fixedCount()));
    }
    shape.Zero(object);
    for (size_t i = 0; i < count; ++i) {
      i < shape.fixedCount() ? Read(element, Offset(object, i * element.size)) : mIn.Skip();
    }
  }

  void ReadElements(const Shape& shape, void* container, size_t count) {
    constexpr size_t kMapNodeSize = 96;
    // Charged before anything is allocated. A thousand map entries with elements of 8 bytes cost
    // 104000 bytes of the allowance, 96 of them per entry on top of the element.
    mIn.ChargeMemory(count, shape.element().size + (shape.key ? kMapNodeSize : 0));
    shape.clear(container);
    const ElementFiller fill = Filler(shape);
    for (size_t i = 0; i < count; ++i) shape.add(container, fill);
    // Equal keys end up as one entry, so three entries with the keys 1, 2 and 1 leave a count of 2
    // and fail.
    if (shape.key && shape.count(container) != count) mIn.Fail("a key is repeated");
  }

  ElementFiller Filler(const Shape& shape) {
    // The key is read before the element because that is their order in the bytes. The shape is
    // held by reference, so the filler must not outlive the call that made it.
    return [this, &shape](void* key, void* element) {
      if (key) Read(shape.key(), key);
      Read(shape.element(), element);
    };
  }

  // The top comes first in the bytes, and must be pushed last.
  void ReadStack(const Shape& shape, void* stack) {
    const size_t count = mIn.ReadArrayHeader();
    mIn.ChargeMemory(count, shape.element().size + sizeof(ByteSpan));
    // The first pass only notes where each element starts, since elements vary in length and
    // cannot be read backwards. For [3, 2, 1] the second pass then pushes 1, 2 and 3, leaving 3 on
    // top.
    std::vector<ByteSpan> starts(count);
    for (ByteSpan& start : starts) {
      start = mIn.rest();
      mIn.Skip();
    }
    const ByteSpan end = mIn.rest();
    shape.clear(stack);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
      mIn.Seek(*start);
      shape.add(stack, Filler(shape));
    }
    // The last element read was the first in the bytes, so the cursor must be moved past the whole
    // array again.
    mIn.Seek(end);
  }

  void ReadGrid(const Shape& shape, void* grid) {
    if (mIn.ReadArrayHeader() != kGridLength) mIn.Fail("a grid is an array of three");
    const int rows = mIn.ReadInt32();
    const int columns = mIn.ReadInt32();
    size_t given = mIn.ReadArrayHeader();
    // A negative size gives a meaningless product here, but the next line refuses it before the
    // product is used. Two non-negative 32-bit sizes cannot overflow a 64-bit size_t.
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (rows < 0 || columns < 0 || given > cells) mIn.Fail("the grid has more cells than its size allows");
    // The charge is for the claimed size, not the given cells: a few bytes can claim 100000 by
    // 100000.
    mIn.ChargeMemory(cells, shape.element().size);
    shape.fillGrid(grid, rows, columns, [&](void*, void* cell) {
      // Fewer cells than the size allows are accepted, and the rest stay as fillGrid made them.
      if (given == 0) return;
      --given;
      Read(shape.element(), cell);
    });
  }

  void ReadUnion(const Shape& shape, void* pointer) {
    if (mIn.ReadArrayHeader() != kUnionLength) {
      throw ValueError(fmt::format("Invalid Union data was detected. Type:global::{}", shape.kinds().name));
    }
    const UnionLayout::Kind* kind = shape.kinds().Find(mIn.ReadInt32());
    shape.clear(pointer);
    // The pointer is already empty here, so an unknown key or a nil record reads as null. The
    // second value of the pair must still be stepped over.
    if (!kind || mIn.PeekType() == MessagePackType::Nil) return mIn.Skip();
    mIn.ChargeMemory(1, kind->shape().size);
    // make() returns the address of the derived object, which the offsets in its shape are
    // measured from. An address of the base could differ.
    Read(kind->shape(), kind->make(pointer));
  }

  // Within a file or block, a value that lacks a member of the record's oldest form is something else, whose members
  // would be taken for zeroes: a file of its version alone would read as a record that has lost all the rest.
  void ReadRecord(const Shape& shape, void* record) {
    const RecordLayout& layout = shape.record();
    const bool isMap = shape.kind == Kind::MapRecord;
    // The strict mode starts at a record marked neverBlank and passes down to whatever it holds.
    const bool toShape = mToShape || layout.neverBlank;
    const size_t count = isMap ? mIn.ReadMapHeader() : mIn.ReadArrayHeader();
    if (toShape && !isMap && count < layout.oldestLength) {
      mIn.Fail(fmt::format("an array of {} is shorter than any form of its record, of {}", count, layout.oldestLength));
    }
    // This is what makes an absent member zero or empty instead of leaving its constructor's
    // default.
    for (const Field& field : layout.fields) {
      if (field.shape) field.shape().Zero(Offset(record, field.offset));
    }
    // Set only while the members are read and put back afterwards, so that a value following this
    // record is not held to its rules.
    const bool outer = std::exchange(mToShape, toShape);
    MembersMet met;
    size_t given = 0;
    for (size_t i = 0; i < count; ++i) {
      // In an array the index is the member. Indexes past the known members give null and are
      // skipped, so a longer array still reads.
      const Field* field = isMap ? ReadKey(layout, i) : i < layout.fields.size() ? &layout.fields[i] : nullptr;
      if (!field || !field->shape) {
        mIn.Skip();
        continue;
      }
      if (isMap) met.Add(layout, *field);
      // A key with nil counts as met but not as given. A map with every key and nothing but nil
      // thus passes the test for missing members and fails the one for blank records.
      if (mIn.PeekType() != MessagePackType::Nil) ++given;
      Read(field->shape(), Offset(record, field->offset));
    }
    mToShape = outer;
    if (toShape && isMap) {
      if (const Field* missing = met.FirstMissing(layout)) {
        mIn.Fail(fmt::format("the record has no '{}', which every form of it has", missing->name));
      }
    }
    if (layout.neverBlank && given == 0) mIn.Fail("none of the record's members is there");
    // Runs after the checks, so a hook never sees a record that they refuse.
    layout.RunAfterRead(record);
  }

  const Field* ReadKey(const RecordLayout& layout, size_t position) {
    // A nil key counts as unknown, and the caller skips its value. In bytes from Packer the
    // position equals the member's own index.
    return mIn.TakeNil() ? nullptr : layout.Find(mIn.ReadString(), position);
  }

  MessagePackReader mIn;
  int mDepth = 0;
  // Within a file or block of its own, whose records are read to their shape.
  bool mToShape = false;
};

}  // namespace

Bytes Pack(const Shape& shape, const void* object) {
  Packer packer;
  packer.Write(shape, object);
  return packer.Take();
}

void Unpack(const Shape& shape, void* object, ByteSpan bytes) { Unpacker(bytes).ReadWhole(shape, object); }

}  // namespace jorvel::detail
