// Single MessagePack values. Most code wants record.h instead.
// Stored files fix more than a general library promises: a whole float stays a float, and a reader refuses an integer
// form wider than its member. Every failed read throws ValueError.
#pragma once

#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/date_time.h"
#include "engine/base/value.h"

namespace jorvel {

// How deep arrays and maps from outside may nest, in any format.
inline constexpr int kMaxNesting = 64;

Bytes ValueToMessagePack(const Value& value);
// Keys that are not strings become their text, and timestamps ISO 8601 strings.
Value MessagePackToValue(ByteSpan bytes);

enum class MessagePackType { Nil, Bool, Integer, Real, String, Binary, Array, Map, Extension };

struct MessagePackExtension {
  int8_t type = 0;
  ByteSpan body;
};

// Integers and lengths take their shortest form.
class MessagePackWriter {
 public:
  void WriteNil();
  void WriteBool(bool value);
  void WriteSigned(int64_t value);
  void WriteUnsigned(uint64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteString(std::string_view text);
  void WriteBinary(ByteSpan bytes);
  void WriteTime(DateTime time);
  void WriteArrayHeader(size_t count);
  void WriteMapHeader(size_t count);
  void WriteValue(const Value& value);

  // Always the 32-bit forms.
  void WriteWideInt32(int32_t value);
  void WriteWideExtensionHeader(int8_t type, size_t size);
  void WriteRaw(ByteSpan bytes);

  Bytes Take() { return std::move(mBytes); }

 private:
  void PutNumber(uint64_t value, int size);
  void PutCode(uint8_t code, uint64_t value, int size);
  void PutLength(uint8_t code16, size_t length);

  Bytes mBytes;
};

// Borrows its bytes, and so do the views that it returns.
class MessagePackReader {
 public:
  explicit MessagePackReader(ByteSpan bytes) : mRest(bytes), mSize(bytes.size()) {}

  ByteSpan rest() const { return mRest; }
  // Goes on from what rest() once returned.
  void Seek(ByteSpan rest) { mRest = rest; }
  MessagePackType PeekType() const;

  // Steps over the next value only if it is nil.
  bool TakeNil();
  bool ReadBool();
  // For a member of `size` bytes. An unsigned value of 64 bits is returned as its bit pattern.
  int64_t ReadInteger(int size, bool isSigned);
  int32_t ReadInt32() { return static_cast<int32_t>(ReadInteger(sizeof(int32_t), true)); }
  // Both take integers; only ReadDouble takes the 64-bit float.
  float ReadFloat();
  double ReadDouble();
  std::string_view ReadString();
  ByteSpan ReadBinary();
  DateTime ReadTime();
  MessagePackExtension ReadExtension();
  // The counts are never more than the remaining bytes could hold.
  size_t ReadArrayHeader();
  size_t ReadMapHeader();
  Value ReadValue(int depth = 0);
  void Skip();

  // Called before making objects for what is read, since one byte of input can stand for a large record.
  void ChargeMemory(size_t count, size_t sizeOfEach);
  [[noreturn]] void Fail(std::string_view message) const;

 private:
  uint8_t PeekCode() const;
  ByteSpan TakeBytes(size_t count);
  uint64_t TakeNumber(int size);
  uint8_t TakeCodeOf(MessagePackType type, std::string_view expected);
  size_t ReadCount(uint8_t code, uint8_t code16, size_t valuesEach);
  Value ReadArrayValue(int depth);
  Value ReadMapValue(int depth);

  ByteSpan mRest;
  size_t mSize;
  size_t mMemoryLeft = size_t{256} << 20;
};

}  // namespace jorvel
