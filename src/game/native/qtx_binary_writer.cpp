#include "game/native/qtx_binary_writer.h"

#include <bit>
#include <ostream>

#include "game/native/general_date_text.h"

namespace jorvel {

QTXBinaryWriter::QTXBinaryWriter() = default;

QTXBinaryWriter::QTXBinaryWriter(std::unique_ptr<std::ostream> writer) : mWriter(std::move(writer)) {}

QTXBinaryWriter::~QTXBinaryWriter() = default;

void QTXBinaryWriter::Close() { mWriter.reset(); }

void QTXBinaryWriter::Flush() {
  if (Writer() && !Writer()->flush()) throw std::ios_base::failure("cannot write " + mPath);
}

void QTXBinaryWriter::SetWriter(std::unique_ptr<std::ostream> writer) { mWriter = std::move(writer); }

int64_t QTXBinaryWriter::Seek(int64_t offset, std::ios::seekdir origin) {
  if (!Writer()) return 0;
  if (!Writer()->seekp(offset, origin)) throw std::ios_base::failure("cannot seek in " + mPath);
  return Writer()->tellp();
}

void QTXBinaryWriter::Write(ByteSpan bytes) {
  if (!Writer() || !Writer()->write(AsText(bytes).data(), std::ssize(bytes))) {
    throw std::ios_base::failure("cannot write " + mPath);
  }
}

void QTXBinaryWriter::WriteAll(ByteSpan bytes) {
  Write(bytes);
  Flush();
}

void QTXBinaryWriter::WriteRaw(ByteSpan bytes, int index, int count) {
  if (index < 0 || count < 0 || count > std::ssize(bytes) - index) throw std::out_of_range("slice outside the bytes");
  Write(bytes.subspan(index, count));
}

void QTXBinaryWriter::WriteBigEndian(uint64_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) WriteByte(static_cast<uint8_t>(value >> shift));
}

void QTXBinaryWriter::WriteCount(size_t count, bool isIntLength) {
  if (count > (isIntLength ? INT32_MAX : UINT16_MAX)) throw std::length_error("too long for its count in " + mPath);
  WriteBigEndian(count, isIntLength ? 4 : 2);
}

void QTXBinaryWriter::WriteBool(bool value) { WriteByte(value ? 1 : 0); }
void QTXBinaryWriter::WriteByte(uint8_t value) { Write({&value, 1}); }
void QTXBinaryWriter::WriteShort(int16_t value) { WriteBigEndian(value, 2); }
void QTXBinaryWriter::WriteUShort(uint16_t value) { WriteBigEndian(value, 2); }
void QTXBinaryWriter::WriteInt(int32_t value) { WriteBigEndian(value, 4); }
void QTXBinaryWriter::WriteLong(int64_t value) { WriteBigEndian(value, 8); }
void QTXBinaryWriter::WriteFloat(float value) { WriteInt(std::bit_cast<int32_t>(value)); }
void QTXBinaryWriter::WriteDouble(double value) { WriteLong(std::bit_cast<int64_t>(value)); }
void QTXBinaryWriter::WriteUTF(std::string_view text, bool isIntLength) { WriteByteArray(AsBytes(text), isIntLength); }
void QTXBinaryWriter::WriteDateTime(DateTime time) { WriteUTF(GeneralDateText(time.ToUniversalTime())); }

void QTXBinaryWriter::WriteByteArray(ByteSpan values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  Write(values);
}

void QTXBinaryWriter::WriteBoolArray(const std::vector<bool>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const bool value : values) WriteBool(value);
}

void QTXBinaryWriter::WriteShortArray(const std::vector<int16_t>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const int16_t value : values) WriteShort(value);
}

void QTXBinaryWriter::WriteIntArray(const std::vector<int32_t>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const int32_t value : values) WriteInt(value);
}

void QTXBinaryWriter::WriteLongArray(const std::vector<int64_t>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const int64_t value : values) WriteLong(value);
}

void QTXBinaryWriter::WriteFloatArray(const std::vector<float>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const float value : values) WriteFloat(value);
}

void QTXBinaryWriter::WriteDoubleArray(const std::vector<double>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const double value : values) WriteDouble(value);
}

void QTXBinaryWriter::WriteUTFArray(const std::vector<std::string>& values, bool isIntLength) {
  WriteCount(values.size(), isIntLength);
  for (const std::string& value : values) WriteUTF(value, isIntLength);
}

}  // namespace jorvel
