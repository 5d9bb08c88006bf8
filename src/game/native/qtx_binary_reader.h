// Reads a stream whole, or as big-endian values in the order a QTXBinaryWriter wrote them.
// Texts and arrays are preceded by a 16-bit count, or with `isIntLength` (the _32L forms) by a 32-bit one.
// Reading past the end, or after Close, throws std::ios_base::failure.
#pragma once

#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/date_time.h"

namespace jorvel {

class QTXBinaryReader {
 public:
  QTXBinaryReader();
  explicit QTXBinaryReader(std::unique_ptr<std::istream> reader);
  virtual ~QTXBinaryReader();

  void Dispose() { Close(); }
  // Never fails, and may be repeated.
  virtual void Close();
  virtual std::istream* Reader() const { return mReader.get(); }
  virtual void SetReader(std::unique_ptr<std::istream> reader);
  const std::string& Path() const { return mPath; }

  // Returns the new position; 0 when there is no stream.
  int64_t Seek(int64_t offset, std::ios::seekdir origin);
  // From the position to the end.
  Bytes ReadAll();
  // Returns how many bytes there were.
  int ReadRaw(std::span<uint8_t> buffer, int index, int count);

  bool ReadBool();
  uint8_t ReadByte();
  int16_t ReadShort();
  uint16_t ReadUShort();
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadUTF(bool isIntLength = false);
  // The UTC clock reading; the earliest date for a text that is none.
  DateTime ReadDateTime();

  std::vector<bool> ReadBoolArray(bool isIntLength = false);
  Bytes ReadByteArray(bool isIntLength = false);
  std::vector<int16_t> ReadShortArray(bool isIntLength = false);
  std::vector<int32_t> ReadShortArrayToIntList(bool isIntLength = false);
  std::vector<int32_t> ReadIntArray(bool isIntLength = false);
  std::vector<int64_t> ReadLongArray(bool isIntLength = false);
  std::vector<float> ReadFloatArray(bool isIntLength = false);
  std::vector<double> ReadDoubleArray(bool isIntLength = false);
  std::vector<std::string> ReadUTFArray(bool isIntLength = false);

  std::string ReadUTF_32L() { return ReadUTF(true); }
  std::vector<bool> ReadBoolArray_32L() { return ReadBoolArray(true); }
  Bytes ReadByteArray_32L() { return ReadByteArray(true); }
  std::vector<int16_t> ReadShortArray_32L() { return ReadShortArray(true); }
  std::vector<int32_t> ReadShortArrayToIntList_32L() { return ReadShortArrayToIntList(true); }
  std::vector<int32_t> ReadIntArray_32L() { return ReadIntArray(true); }
  std::vector<int64_t> ReadLongArray_32L() { return ReadLongArray(true); }
  std::vector<float> ReadFloatArray_32L() { return ReadFloatArray(true); }
  std::vector<double> ReadDoubleArray_32L() { return ReadDoubleArray(true); }
  std::vector<std::string> ReadUTFArray_32L() { return ReadUTFArray(true); }

 protected:
  // Reads from a copy of the bytes.
  void OpenMemory(ByteSpan bytes);

  std::string mPath;

 private:
  std::istream& Stream() const;
  uint64_t ReadBigEndian(int size);
  template <class T, class ReadElement>
  std::vector<T> ReadArray(bool isIntLength, ReadElement read);

  std::unique_ptr<std::istream> mReader;
};

}  // namespace jorvel
