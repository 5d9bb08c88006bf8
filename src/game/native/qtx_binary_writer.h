// Writes raw bytes, or big-endian values for a QTXBinaryReader to read back in the same order.
// Texts and arrays are preceded by a 16-bit count, or with `isIntLength` (the _32L forms) by a 32-bit one; one that is
// too long for its count throws std::length_error. A failed write throws std::ios_base::failure.
#pragma once

#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/date_time.h"

namespace jorvel {

class QTXBinaryWriter {
 public:
  QTXBinaryWriter();
  explicit QTXBinaryWriter(std::unique_ptr<std::ostream> writer);
  // A kind that overrides Close calls it from its own destructor.
  virtual ~QTXBinaryWriter();

  void Dispose() { Close(); }
  // Never fails, and may be repeated. To learn of a failure, Flush first.
  virtual void Close();
  virtual void Flush();
  virtual std::ostream* Writer() const { return mWriter.get(); }
  virtual void SetWriter(std::unique_ptr<std::ostream> writer);
  const std::string& Path() const { return mPath; }

  // Returns the new position; 0 when there is no stream.
  int64_t Seek(int64_t offset, std::ios::seekdir origin);
  // Writes the bytes without a count, and flushes.
  void WriteAll(ByteSpan bytes);
  void WriteRaw(ByteSpan bytes, int index, int count);

  void WriteBool(bool value);
  void WriteByte(uint8_t value);
  void WriteShort(int16_t value);
  void WriteUShort(uint16_t value);
  void WriteInt(int32_t value);
  void WriteLong(int64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteUTF(std::string_view text, bool isIntLength = false);
  // As a text, in UTC and to the second.
  void WriteDateTime(DateTime time);

  void WriteBoolArray(const std::vector<bool>& values, bool isIntLength = false);
  void WriteByteArray(ByteSpan values, bool isIntLength = false);
  void WriteShortArray(const std::vector<int16_t>& values, bool isIntLength = false);
  void WriteIntArray(const std::vector<int32_t>& values, bool isIntLength = false);
  void WriteLongArray(const std::vector<int64_t>& values, bool isIntLength = false);
  void WriteFloatArray(const std::vector<float>& values, bool isIntLength = false);
  void WriteDoubleArray(const std::vector<double>& values, bool isIntLength = false);
  void WriteUTFArray(const std::vector<std::string>& values, bool isIntLength = false);

  void WriteUTF_32L(std::string_view text) { WriteUTF(text, true); }
  void WriteBoolArray_32L(const std::vector<bool>& values) { WriteBoolArray(values, true); }
  void WriteByteArray_32L(ByteSpan values) { WriteByteArray(values, true); }
  void WriteShortArray_32L(const std::vector<int16_t>& values) { WriteShortArray(values, true); }
  void WriteIntArray_32L(const std::vector<int32_t>& values) { WriteIntArray(values, true); }
  void WriteLongArray_32L(const std::vector<int64_t>& values) { WriteLongArray(values, true); }
  void WriteFloatArray_32L(const std::vector<float>& values) { WriteFloatArray(values, true); }
  void WriteDoubleArray_32L(const std::vector<double>& values) { WriteDoubleArray(values, true); }
  void WriteUTFArray_32L(const std::vector<std::string>& values) { WriteUTFArray(values, true); }

 protected:
  std::string mPath;

 private:
  void Write(ByteSpan bytes);
  void WriteBigEndian(uint64_t value, int size);
  void WriteCount(size_t count, bool isIntLength);

  std::unique_ptr<std::ostream> mWriter;
};

}  // namespace jorvel
