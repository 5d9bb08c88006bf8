/*
 * Decodes big-endian values, texts and arrays from an input stream that the reader owns. Typed
 * reads go through ReadBigEndian, which demands the full number of bytes, and ReadRaw, which
 * accepts fewer; arrays repeat an element read after their count. The stream's position is the
 * only progress kept, so values must be read in exactly the order and with the same length forms
 * as they were written.
 */
#include "game/native/qtx_binary_reader.h"

#include <bit>
#include <functional>
#include <sstream>

#include "game/native/general_date_text.h"

namespace jorvel {

QTXBinaryReader::QTXBinaryReader() = default;

QTXBinaryReader::QTXBinaryReader(std::unique_ptr<std::istream> reader) : mReader(std::move(reader)) {}

QTXBinaryReader::~QTXBinaryReader() = default;

void QTXBinaryReader::Close() { mReader.reset(); }

void QTXBinaryReader::SetReader(std::unique_ptr<std::istream> reader) { mReader = std::move(reader); }

void QTXBinaryReader::OpenMemory(ByteSpan bytes) {
  SetReader(std::make_unique<std::istringstream>(std::string(AsText(bytes))));
}

// Goes through the virtual Reader and not mReader, so a subclass that supplies its own stream is
// served too.
std::istream& QTXBinaryReader::Stream() const {
  if (!Reader()) throw std::ios_base::failure("the reader is closed: " + mPath);
  // Having once met the end must not stop a later seek or read.
  Reader()->clear();
  return *Reader();
}

int64_t QTXBinaryReader::Seek(int64_t offset, std::ios::seekdir origin) {
  // Tested before Stream is called, which would throw for a closed reader.
  if (!Reader()) return 0;
  if (!Stream().seekg(offset, origin)) throw std::ios_base::failure("cannot seek in " + mPath);
  return Stream().tellg();
}

// Only a read of 0 bytes ends the loop: 5000 bytes arrive as 4096, 904 and then 0. At the end of
// the stream the result is empty.
Bytes QTXBinaryReader::ReadAll() {
  constexpr int kChunkSize = 4096;
  Bytes bytes;
  uint8_t chunk[kChunkSize];
  while (const int count = ReadRaw(chunk, 0, kChunkSize)) bytes.insert(bytes.end(), chunk, chunk + count);
  return bytes;
}

int QTXBinaryReader::ReadRaw(std::span<uint8_t> buffer, int index, int count) {
  // Subtracting instead of adding index and count avoids an overflow. With a buffer of 10 and
  // index 4, count may be at most 6.
  if (index < 0 || count < 0 || count > std::ssize(buffer) - index) throw std::out_of_range("slice outside the buffer");
  std::istream& stream = Stream().read(reinterpret_cast<char*>(buffer.data()) + index, count);
  // Meeting the end sets the eof and fail bits but not bad, so a short read is reported by its
  // count and only a real device error throws.
  if (stream.bad()) throw std::ios_base::failure("cannot read " + mPath);
  return static_cast<int>(stream.gcount());
}

// Size may be at most 8. The bytes 01 02 give 258. The value is not sign-extended here; the
// callers' casts do that, so FF FE is 65534 here and -2 from ReadShort. After a failed read the
// remaining bytes have been consumed.
uint64_t QTXBinaryReader::ReadBigEndian(int size) {
  uint8_t bytes[sizeof(uint64_t)];
  if (ReadRaw(bytes, 0, size) != size) throw std::ios_base::failure("read past the end of " + mPath);
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// Grows as elements arrive, so that a damaged count meets the end of the stream before it can exhaust the memory.
template <class T, class ReadElement>
std::vector<T> QTXBinaryReader::ReadArray(bool isIntLength, ReadElement read) {
  const int count = isIntLength ? ReadInt() : ReadUShort();
  // Only the 32-bit count can be negative; the 16-bit one is unsigned and reaches 65535.
  if (count < 0) throw std::ios_base::failure("negative count in " + mPath);
  std::vector<T> elements;
  // std::invoke lets read be either a member function pointer or a lambda that takes the reader.
  for (int i = 0; i < count; ++i) elements.push_back(std::invoke(read, this));
  return elements;
}

bool QTXBinaryReader::ReadBool() { return ReadByte() != 0; }
uint8_t QTXBinaryReader::ReadByte() { return static_cast<uint8_t>(ReadBigEndian(1)); }
int16_t QTXBinaryReader::ReadShort() { return static_cast<int16_t>(ReadBigEndian(2)); }
uint16_t QTXBinaryReader::ReadUShort() { return static_cast<uint16_t>(ReadBigEndian(2)); }
int32_t QTXBinaryReader::ReadInt() { return static_cast<int32_t>(ReadBigEndian(4)); }
int64_t QTXBinaryReader::ReadLong() { return static_cast<int64_t>(ReadBigEndian(8)); }
// Reinterprets the bits instead of converting the number: 3F800000 becomes 1.0.
float QTXBinaryReader::ReadFloat() { return std::bit_cast<float>(ReadInt()); }
double QTXBinaryReader::ReadDouble() { return std::bit_cast<double>(ReadLong()); }
// The count before a text is in bytes, not characters, and the bytes are not checked to be valid
// UTF-8.
std::string QTXBinaryReader::ReadUTF(bool isIntLength) { return std::string(AsText(ReadByteArray(isIntLength))); }
DateTime QTXBinaryReader::ReadDateTime() { return ParseGeneralDate(ReadUTF()).value_or(DateTime()); }

std::vector<bool> QTXBinaryReader::ReadBoolArray(bool isIntLength) {
  return ReadArray<bool>(isIntLength, &QTXBinaryReader::ReadBool);
}

std::vector<uint8_t> QTXBinaryReader::ReadByteArray(bool isIntLength) {
  return ReadArray<uint8_t>(isIntLength, &QTXBinaryReader::ReadByte);
}

std::vector<int16_t> QTXBinaryReader::ReadShortArray(bool isIntLength) {
  return ReadArray<int16_t>(isIntLength, &QTXBinaryReader::ReadShort);
}

std::vector<int32_t> QTXBinaryReader::ReadIntArray(bool isIntLength) {
  return ReadArray<int32_t>(isIntLength, &QTXBinaryReader::ReadInt);
}

std::vector<int64_t> QTXBinaryReader::ReadLongArray(bool isIntLength) {
  return ReadArray<int64_t>(isIntLength, &QTXBinaryReader::ReadLong);
}

std::vector<float> QTXBinaryReader::ReadFloatArray(bool isIntLength) {
  return ReadArray<float>(isIntLength, &QTXBinaryReader::ReadFloat);
}

std::vector<double> QTXBinaryReader::ReadDoubleArray(bool isIntLength) {
  return ReadArray<double>(isIntLength, &QTXBinaryReader::ReadDouble);
}

// Each element takes two bytes in the stream and is widened with its sign, so FF FF becomes -1.
// ReadIntArray would take four bytes for each.
std::vector<int32_t> QTXBinaryReader::ReadShortArrayToIntList(bool isIntLength) {
  return ReadArray<int32_t>(isIntLength, &QTXBinaryReader::ReadShort);
}

// The flag sets the width of the array's count and of each text's length alike. An array holding
// just "ab" takes 2 + 2 + 2 bytes, or 4 + 4 + 2 with the flag.
std::vector<std::string> QTXBinaryReader::ReadUTFArray(bool isIntLength) {
  return ReadArray<std::string>(isIntLength, [=](QTXBinaryReader* reader) { return reader->ReadUTF(isIntLength); });
}

}  // namespace jorvel
