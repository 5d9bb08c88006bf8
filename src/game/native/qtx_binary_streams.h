// The readers and writers of files, memory and built-in resources. A constructor that cannot open its source or sink
// throws std::system_error; a destructor closes. Under the data and temporary paths, an absolute name stands alone.
#pragma once

#include "game/native/qtx_binary_reader.h"
#include "game/native/qtx_binary_writer.h"

namespace jorvel {

class QTXFileBinaryReader : public QTXBinaryReader {
 public:
  // With `closeOnDelete`, closing deletes the file.
  explicit QTXFileBinaryReader(std::string path, bool closeOnDelete = false);
  ~QTXFileBinaryReader() override;

  void Close() override;

 private:
  bool mCloseOnDelete;
};

// Unless it appends, it writes beside the file and takes its place at the first flush, so that a crash or a full disk
// never leaves half of what WriteAll was given.
class QTXFileBinaryWriter : public QTXBinaryWriter {
 public:
  explicit QTXFileBinaryWriter(std::string path, bool append = false, bool mkdir = true);
  ~QTXFileBinaryWriter() override;

  void Close() override;
  void Flush() override;

 private:
  // Empty once the stream writes to Path() itself.
  std::string mDraftPath;
};

class QTXDataBinaryReader : public QTXFileBinaryReader {
 public:
  explicit QTXDataBinaryReader(const std::string& name);
  static std::string GetBasePath();
};

// Makes no folders.
class QTXDataBinaryWriter : public QTXFileBinaryWriter {
 public:
  explicit QTXDataBinaryWriter(const std::string& name, bool append = false);
  static std::string GetBasePath();
};

// Both temporary kinds make the folders that are missing.
class QTXTempFileBinaryReader : public QTXFileBinaryReader {
 public:
  explicit QTXTempFileBinaryReader(const std::string& name);
  static std::string GetBasePath();
};

class QTXTempFileBinaryWriter : public QTXFileBinaryWriter {
 public:
  explicit QTXTempFileBinaryWriter(const std::string& name, bool append = false);
  static std::string GetBasePath();
};

class QTXMemoryBinaryReader : public QTXBinaryReader {
 public:
  explicit QTXMemoryBinaryReader(ByteSpan buffer, std::string name = "");
};

// Reads a copy of a text asset among the engine's built-in resources.
class QTXResourceBinaryReader : public QTXBinaryReader {
 public:
  explicit QTXResourceBinaryReader(std::string name);

 private:
  std::string mName;
};

using QTXAssetOrResourceBinaryReader = QTXResourceBinaryReader;

}  // namespace jorvel
