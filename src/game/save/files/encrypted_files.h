// Readers and writers of encrypted files, which are handled whole in memory: a reader has decrypted its file by the
// time it exists, and a writer touches the disk only when it is closed.
// Trouble with a file throws std::system_error; bytes that cannot be decrypted throw ValueError.
#pragma once

#include <exception>
#include <filesystem>

#include "game/native/qtx_binary_reader.h"
#include "game/native/qtx_binary_writer.h"

namespace jorvel {

std::filesystem::path InDataFolder(std::string_view name);

class QTXAssetEncryptDataReader : public QTXBinaryReader {
 public:
  enum class MODE {
    RJ128,  // As the writers here make it.
    RJ256,  // The text of a `CryptionManager`.
  };

  explicit QTXAssetEncryptDataReader(const std::filesystem::path& file, MODE mode = MODE::RJ128);

  static Bytes Decrypt(ByteSpan bytes, MODE mode = MODE::RJ128);
};

// Makes no folders.
class QTXAssetEncryptDataWriter : public QTXBinaryWriter {
 public:
  explicit QTXAssetEncryptDataWriter(const std::filesystem::path& file);
  // Closes, but only warns of a failure. When an exception has cut the writing short, the old file is left alone.
  ~QTXAssetEncryptDataWriter() override;

  // Replaces the file in one step. Unlike the base's, it throws when it fails, and may then be tried again.
  void Close() override;

 private:
  int mExceptionsAtStart = std::uncaught_exceptions();
};

// These two take a name within the data folder.

class QTXEncryptDataReader : public QTXAssetEncryptDataReader {
 public:
  explicit QTXEncryptDataReader(std::string_view name, MODE mode = MODE::RJ128)
      : QTXAssetEncryptDataReader(InDataFolder(name), mode) {}
};

class QTXEncryptDataWriter : public QTXAssetEncryptDataWriter {
 public:
  explicit QTXEncryptDataWriter(std::string_view name, bool mkdir = true);
};

}  // namespace jorvel
