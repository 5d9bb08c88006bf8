/*
 * Writes and reads MessagePack, either value by value or as whole Value trees. The writer appends
 * to one buffer and picks the shortest integer, length and timestamp forms, apart from the calls
 * named wide. The reader moves a view forward over the input: PeekType classifies the next code
 * without consuming it, TakeCodeOf checks and consumes it, and the Read methods then take the
 * payload. Every failure leaves through Fail as a ValueError. Reading a tree is also bound by
 * nesting depth and a memory budget that is used up across the whole read.
 */
#include "engine/codec/message_pack.h"

#include <fmt/format.h>

#include <bit>

#include "engine/codec/json.h"

namespace jorvel {
namespace {

// The first byte of a value. The wider forms of a family follow its narrowest, each twice as wide as the last.
namespace Code {
// The fix forms carry their count or length in the low bits of the code itself: a map of 3 entries
// starts with 0x83, a string of 5 bytes with 0xa5.
constexpr uint8_t kFixMap = 0x80;
constexpr uint8_t kFixArray = 0x90;
constexpr uint8_t kFixString = 0xa0;
constexpr uint8_t kNil = 0xc0;
constexpr uint8_t kFalse = 0xc2;
constexpr uint8_t kTrue = 0xc3;
constexpr uint8_t kBinary8 = 0xc4;
constexpr uint8_t kExtension8 = 0xc7;
constexpr uint8_t kExtension32 = 0xc9;
constexpr uint8_t kFloat32 = 0xca;
constexpr uint8_t kFloat64 = 0xcb;
constexpr uint8_t kUnsigned8 = 0xcc;
constexpr uint8_t kUnsigned64 = 0xcf;
constexpr uint8_t kSigned8 = 0xd0;
constexpr uint8_t kSigned32 = 0xd2;
// From here five codes stand for bodies of 1, 2, 4, 8 and 16 bytes with no length field, which
// SizeInFamily works out as for the other families.
constexpr uint8_t kFixExtension1 = 0xd4;
constexpr uint8_t kFixExtension4 = 0xd6;
constexpr uint8_t kFixExtension8 = 0xd7;
constexpr uint8_t kString8 = 0xd9;
constexpr uint8_t kArray16 = 0xdc;
constexpr uint8_t kMap16 = 0xde;
constexpr uint8_t kNegativeFixInt = 0xe0;
}  // namespace Code

// ReadCount also uses this as a bit mask for the low four bits, so it must stay one less than a
// power of two.
constexpr size_t kMaxFixCount = 15;
constexpr size_t kMaxFixStringLength = 31;
// As a single byte this is 0xe0, the same value as kNegativeFixInt, so a small negative number is
// its own code.
constexpr int64_t kMinFixInt = -32;

constexpr int8_t kTimestampExtension = -1;
constexpr int kTimestampSecondBits = 34;
constexpr int kWideTimestampSize = 12;
constexpr int64_t kNanosecondsPerTick = 100;

// 0 for one byte, up to 3 for eight.
int WidthStep(uint64_t value) { return value <= UINT8_MAX ? 0 : value <= UINT16_MAX ? 1 : value <= UINT32_MAX ? 2 : 3; }

int SizeInFamily(uint8_t code, uint8_t narrowest) { return 1 << (code - narrowest); }

}  // namespace

Bytes ValueToMessagePack(const Value& value) {
  MessagePackWriter writer;
  writer.WriteValue(value);
  return writer.Take();
}

Value MessagePackToValue(ByteSpan bytes) { return MessagePackReader(bytes).ReadValue(); }

// Writes the lowest `size` bytes of the value, highest first. Negative numbers arrive
// sign-extended to 64 bits, so their low bytes are already the right two's complement.
void MessagePackWriter::PutNumber(uint64_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) mBytes.push_back(static_cast<uint8_t>(value >> shift));
}

void MessagePackWriter::PutCode(uint8_t code, uint64_t value, int size) {
  mBytes.push_back(code);
  PutNumber(value, size);
}

void MessagePackWriter::PutLength(uint8_t code16, size_t length) {
  if (length <= UINT16_MAX) return PutCode(code16, length, 2);
  PutCode(code16 + 1, length, 4);
}

void MessagePackWriter::WriteNil() { mBytes.push_back(Code::kNil); }
void MessagePackWriter::WriteBool(bool value) { mBytes.push_back(value ? Code::kTrue : Code::kFalse); }
void MessagePackWriter::WriteFloat(float value) { PutCode(Code::kFloat32, std::bit_cast<uint32_t>(value), 4); }
void MessagePackWriter::WriteDouble(double value) { PutCode(Code::kFloat64, std::bit_cast<uint64_t>(value), 8); }
// Takes five bytes even for small values; WrapLz4 counts on that when it announces the size of its
// extension.
void MessagePackWriter::WriteWideInt32(int32_t value) { PutCode(Code::kSigned32, value, 4); }
void MessagePackWriter::WriteRaw(ByteSpan bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }

void MessagePackWriter::WriteUnsigned(uint64_t value) {
  if (value <= INT8_MAX) return PutNumber(value, 1);
  // The step picks both the code and the width: 300 gives step 1, so the bytes are 0xcd 0x01 0x2c.
  const int step = WidthStep(value);
  PutCode(Code::kUnsigned8 + step, value, 1 << step);
}

void MessagePackWriter::WriteSigned(int64_t value) {
  // Non-negative numbers use the unsigned forms, which ReadInteger accepts for signed members as
  // long as the value fits.
  if (value >= 0) return WriteUnsigned(value);
  if (value >= kMinFixInt) return PutNumber(value, 1);
  // -32 is still one byte, while -33 takes step 0 here and becomes 0xd0 0xdf.
  const int step = value >= INT8_MIN ? 0 : value >= INT16_MIN ? 1 : value >= INT32_MIN ? 2 : 3;
  PutCode(Code::kSigned8 + step, value, 1 << step);
}

void MessagePackWriter::WriteString(std::string_view text) {
  if (text.size() <= kMaxFixStringLength) {
    PutNumber(Code::kFixString + text.size(), 1);
  } else {
    const int step = WidthStep(text.size());
    PutCode(Code::kString8 + step, text.size(), 1 << step);
  }
  WriteRaw(AsBytes(text));
}

void MessagePackWriter::WriteBinary(ByteSpan bytes) {
  const int step = WidthStep(bytes.size());
  PutCode(Code::kBinary8 + step, bytes.size(), 1 << step);
  WriteRaw(bytes);
}

void MessagePackWriter::WriteTime(DateTime time) {
  const int64_t seconds = time.ToUnixSeconds();
  const uint64_t nanoseconds = time.ticks() % TimeSpan::kTicksPerSecond * kNanosecondsPerTick;
  // The shift keeps the sign, so times before 1970 give a nonzero result and take the 12-byte form
  // too, the only one with signed seconds.
  if (seconds >> kTimestampSecondBits != 0) {
    PutCode(Code::kExtension8, kWideTimestampSize, 1);
    PutNumber(kTimestampExtension, 1);
    PutNumber(nanoseconds, 4);
    PutNumber(seconds, 8);
    return;
  }
  // Nanoseconds stay below 2^30 and so fit above the 34 bits of seconds. The 4-byte form is
  // possible only when they are 0 and the seconds fit 32 bits.
  const uint64_t packed = nanoseconds << kTimestampSecondBits | seconds;
  const bool isShort = packed <= UINT32_MAX;
  PutCode(isShort ? Code::kFixExtension4 : Code::kFixExtension8, kTimestampExtension, 1);
  PutNumber(packed, isShort ? 4 : 8);
}

void MessagePackWriter::WriteArrayHeader(size_t count) {
  count <= kMaxFixCount ? PutNumber(Code::kFixArray + count, 1) : PutLength(Code::kArray16, count);
}

void MessagePackWriter::WriteMapHeader(size_t count) {
  count <= kMaxFixCount ? PutNumber(Code::kFixMap + count, 1) : PutLength(Code::kMap16, count);
}

// The size leaves out the type byte. The caller must follow with exactly that many bytes, or a
// reader will lose its place.
void MessagePackWriter::WriteWideExtensionHeader(int8_t type, size_t size) {
  PutCode(Code::kExtension32, size, 4);
  PutNumber(type, 1);
}

// Containers write their count first and then their contents in stored order, map keys directly
// before their values. A real stays a 64-bit float even when it is whole, so its type survives a
// round trip.
void MessagePackWriter::WriteValue(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null: return WriteNil();
    case Value::Type::Bool: return WriteBool(value.AsBool());
    case Value::Type::Int: return WriteSigned(value.AsInt64());
    case Value::Type::Real: return WriteDouble(value.AsDouble());
    case Value::Type::String: return WriteString(value.AsString());
    case Value::Type::Binary: return WriteBinary(value.AsBinary());
    case Value::Type::Array:
      WriteArrayHeader(value.AsArray().size());
      for (const Value& element : value.AsArray()) WriteValue(element);
      return;
    case Value::Type::Map:
      WriteMapHeader(value.AsMap().size());
      for (const Value::Entry& entry : value.AsMap()) {
        WriteString(entry.key);
        WriteValue(entry.value);
      }
      return;
  }
}

// The place is the number of bytes consumed so far. A wrong type is therefore reported at its code
// byte, but an integer that is too large just after its last byte. A reader made for an
// extension's body counts from the start of that body.
void MessagePackReader::Fail(std::string_view message) const {
  throw ValueError(fmt::format("MessagePack, byte {}: {}", mSize - mRest.size(), message));
}

void MessagePackReader::ChargeMemory(size_t count, size_t sizeOfEach) {
  // Dividing the budget avoids the overflow that multiplying an untested count could cause.
  // Nothing is given back, so many small containers add up just as one large one does.
  if (count > mMemoryLeft / sizeOfEach) Fail("the value would need too much memory");
  mMemoryLeft -= count * sizeOfEach;
}

uint8_t MessagePackReader::PeekCode() const {
  if (mRest.empty()) Fail("the bytes end inside a value");
  return mRest.front();
}

// The result is a view into the input, not a copy. What ReadString, ReadBinary and ReadExtension
// return is therefore valid only while the input is.
ByteSpan MessagePackReader::TakeBytes(size_t count) {
  if (count > mRest.size()) Fail("the bytes end inside a value");
  const ByteSpan bytes = mRest.first(count);
  mRest = mRest.subspan(count);
  return bytes;
}

uint64_t MessagePackReader::TakeNumber(int size) {
  uint64_t value = 0;
  for (const uint8_t byte : TakeBytes(size)) value = value << 8 | byte;
  return value;
}

uint8_t MessagePackReader::TakeCodeOf(MessagePackType type, std::string_view expected) {
  // The type is checked before anything is consumed, so the message can still show the offending
  // code.
  if (PeekType() != type) Fail(fmt::format("expected {}, found the code {:#04x}", expected, PeekCode()));
  return TakeBytes(1).front();
}

MessagePackType MessagePackReader::PeekType() const {
  using enum MessagePackType;
  const uint8_t code = PeekCode();
  // Both ends of the code range are integers that hold their own value. The tests below go upwards
  // and each relies on those before it: 0xd9 is not below kString8 but is below kArray16, hence a
  // string.
  if (code < Code::kFixMap || code >= Code::kNegativeFixInt) return Integer;
  if (code < Code::kFixArray) return Map;
  if (code < Code::kFixString) return Array;
  if (code < Code::kNil) return String;
  if (code == Code::kNil) return Nil;
  if (code < Code::kFalse) Fail("no value starts with 0xc1");
  if (code < Code::kBinary8) return Bool;
  if (code < Code::kExtension8) return Binary;
  if (code < Code::kFloat32) return Extension;
  if (code < Code::kUnsigned8) return Real;
  if (code < Code::kFixExtension1) return Integer;
  if (code < Code::kString8) return Extension;
  if (code < Code::kArray16) return String;
  return code < Code::kMap16 ? Array : Map;
}

// Consumes the code only if it is nil, so that a caller can test for an absent value and otherwise
// read on from the same place.
bool MessagePackReader::TakeNil() {
  if (PeekCode() != Code::kNil) return false;
  TakeBytes(1);
  return true;
}

bool MessagePackReader::ReadBool() { return TakeCodeOf(MessagePackType::Bool, "true or false") == Code::kTrue; }

// `size` is the width in bytes of the member to be filled. The width of the form counts, not the
// value: a 5 written in two bytes is refused for a one-byte member. For an unsigned 64-bit member
// the result carries the bits, and the caller casts them back.
int64_t MessagePackReader::ReadInteger(int size, bool isSigned) {
  const uint8_t code = TakeCodeOf(MessagePackType::Integer, "an integer");
  if (code < Code::kFixMap) return code;
  const bool isSignedForm = code >= Code::kSigned8;
  if (isSignedForm && !isSigned) Fail("expected an unsigned integer");
  if (code >= Code::kNegativeFixInt) return static_cast<int8_t>(code);

  const int formSize = SizeInFamily(code, isSignedForm ? Code::kSigned8 : Code::kUnsigned8);
  if (formSize > size) Fail("the integer is wider than its member");
  const uint64_t bits = TakeNumber(formSize);
  if (isSignedForm) {
    const int unusedBits = 64 - 8 * formSize;
    // Moves the sign bit to the top and shifts back arithmetically to extend it: 0xdf from a
    // one-byte form becomes -33.
    return static_cast<int64_t>(bits << unusedBits) >> unusedBits;
  }
  // An unsigned form may set the bit that a signed member needs for its sign: 200 in one byte
  // shifted right by 7 leaves 1 and fails.
  if (isSigned && bits >> (8 * size - 1) != 0) Fail("the integer is too large for its member");
  return static_cast<int64_t>(bits);
}

float MessagePackReader::ReadFloat() {
  // A 64-bit float is refused rather than rounded. Integers pass and are converted.
  if (PeekCode() == Code::kFloat64) Fail("expected a 32-bit float, found a 64-bit one");
  return static_cast<float>(ReadDouble());
}

double MessagePackReader::ReadDouble() {
  // Read as signed, values from 2^63 up would be refused. Read as unsigned they come back as
  // negative bits, and the cast restores them.
  if (PeekCode() == Code::kUnsigned64) return static_cast<double>(static_cast<uint64_t>(ReadInteger(8, false)));
  if (PeekType() == MessagePackType::Integer) return static_cast<double>(ReadInteger(8, true));
  if (TakeCodeOf(MessagePackType::Real, "a number") == Code::kFloat64) return std::bit_cast<double>(TakeNumber(8));
  return std::bit_cast<float>(static_cast<uint32_t>(TakeNumber(4)));
}

std::string_view MessagePackReader::ReadString() {
  const uint8_t code = TakeCodeOf(MessagePackType::String, "a string");
  return AsText(
      TakeBytes(code < Code::kNil ? code - Code::kFixString : TakeNumber(SizeInFamily(code, Code::kString8))));
}

ByteSpan MessagePackReader::ReadBinary() {
  const uint8_t code = TakeCodeOf(MessagePackType::Binary, "bytes");
  return TakeBytes(TakeNumber(SizeInFamily(code, Code::kBinary8)));
}

MessagePackExtension MessagePackReader::ReadExtension() {
  const uint8_t code = TakeCodeOf(MessagePackType::Extension, "an extension");
  // The size field precedes the type byte, so it must be taken first. For 0xd6 there is no such
  // field and the code alone gives 4.
  const size_t size = code >= Code::kFixExtension1 ? SizeInFamily(code, Code::kFixExtension1)
                                                   : TakeNumber(SizeInFamily(code, Code::kExtension8));
  const auto type = static_cast<int8_t>(TakeNumber(1));
  return {type, TakeBytes(size)};
}

DateTime MessagePackReader::ReadTime() {
  const auto [type, body] = ReadExtension();
  const int size = static_cast<int>(body.size());
  if (type != kTimestampExtension || (size != 4 && size != 8 && size != kWideTimestampSize)) {
    Fail("expected a timestamp");
  }

  MessagePackReader parts(body);
  uint64_t nanoseconds = 0;
  int64_t seconds = 0;
  if (size == kWideTimestampSize) {
    nanoseconds = parts.TakeNumber(4);
    seconds = static_cast<int64_t>(parts.TakeNumber(8));
  } else {
    const uint64_t packed = parts.TakeNumber(size);
    // In the 4-byte form the shift leaves 0 nanoseconds, so both packed sizes share this path.
    // Subtracting the shifted part leaves the low 34 bits as seconds.
    nanoseconds = packed >> kTimestampSecondBits;
    seconds = static_cast<int64_t>(packed - (nanoseconds << kTimestampSecondBits));
  }
  const DateTime time = DateTime::FromUnixSeconds(seconds) + TimeSpan(nanoseconds / kNanosecondsPerTick);
  // Nanoseconds of a full second or more are caught here as well, since they move the time on to a
  // later second.
  if (time.ToUnixSeconds() != seconds) Fail("the timestamp is outside the calendar");
  return time;
}

size_t MessagePackReader::ReadCount(uint8_t code, uint8_t code16, size_t valuesEach) {
  const size_t count = code < code16 ? code & kMaxFixCount : TakeNumber(2 * SizeInFamily(code, code16));
  // Every value takes at least one byte, so a map of 3 entries with 5 bytes left cannot be
  // complete. Testing this now keeps a false count from reaching `reserve`.
  if (count * valuesEach > mRest.size()) Fail("more elements are announced than there are bytes");
  return count;
}

size_t MessagePackReader::ReadArrayHeader() {
  return ReadCount(TakeCodeOf(MessagePackType::Array, "an array"), Code::kArray16, 1);
}

size_t MessagePackReader::ReadMapHeader() {
  return ReadCount(TakeCodeOf(MessagePackType::Map, "a map"), Code::kMap16, 2);
}

// Counts the values still to be passed instead of recursing, so deep nesting costs no stack. For
// [1, [2]] the count goes 1, 2, 1, 1, 0 as each value is finished.
void MessagePackReader::Skip() {
  for (size_t pending = 1; pending > 0; --pending) {
    switch (PeekType()) {
      case MessagePackType::Nil:
      case MessagePackType::Bool: TakeBytes(1); break;
      case MessagePackType::Integer:
      // ReadDouble accepts every integer and float form, including unsigned 64-bit values that a
      // signed read would refuse.
      case MessagePackType::Real: ReadDouble(); break;
      case MessagePackType::String: ReadString(); break;
      case MessagePackType::Binary: ReadBinary(); break;
      case MessagePackType::Extension: ReadExtension(); break;
      case MessagePackType::Array: pending += ReadArrayHeader(); break;
      case MessagePackType::Map: pending += 2 * ReadMapHeader(); break;
    }
  }
}

Value MessagePackReader::ReadValue(int depth) {
  if (depth > kMaxNesting) Fail("nested too deeply");
  switch (PeekType()) {
    case MessagePackType::Nil: TakeNil(); return {};
    case MessagePackType::Bool: return ReadBool();
    // Value holds signed 64-bit integers, so an unsigned number above INT64_MAX fails here,
    // whereas ParseJson turns one into a real.
    case MessagePackType::Integer: return ReadInteger(sizeof(int64_t), true);
    case MessagePackType::Real: return ReadDouble();
    case MessagePackType::String: return ReadString();
    case MessagePackType::Binary: return ToBytes(AsText(ReadBinary()));
    // Only timestamps are accepted, and they become ISO text. Writing the tree again therefore
    // gives a string, not a timestamp.
    case MessagePackType::Extension: return ReadTime().ToIso();
    case MessagePackType::Array: return ReadArrayValue(depth);
    case MessagePackType::Map: return ReadMapValue(depth);
  }
}

Value MessagePackReader::ReadArrayValue(int depth) {
  const size_t count = ReadArrayHeader();
  // Charged before reserving, because an element of one input byte grows to a whole Value in
  // memory.
  ChargeMemory(count, sizeof(Value));
  Value::Array elements;
  elements.reserve(count);
  for (size_t i = 0; i < count; ++i) elements.push_back(ReadValue(depth + 1));
  return elements;
}

Value MessagePackReader::ReadMapValue(int depth) {
  const size_t count = ReadMapHeader();
  ChargeMemory(count, sizeof(Value::Entry));
  Value::Map entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const Value key = ReadValue(depth + 1);
    if (key.IsArray() || key.IsMap()) Fail("a key is an array or a map");
    // Keys that are not strings become their JSON text, so 5 turns into "5" and nil into "null".
    // Entries are appended in input order, and repeated keys are all kept.
    entries.push_back({key.IsString() ? key.AsString() : WriteJson(key), ReadValue(depth + 1)});
  }
  return entries;
}

}  // namespace jorvel
