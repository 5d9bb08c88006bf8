// Bytes that are read and written at a position, for what is too large to hold whole.
// A failing operation throws std::system_error.
#pragma once

#include <filesystem>

#include "engine/base/bytes.h"

namespace jorvel {

enum class SeekOrigin { Begin, Current, End };

class Stream {
 public:
  virtual ~Stream() = default;

  virtual bool CanRead() const { return true; }
  virtual bool CanSeek() const { return true; }
  virtual bool CanWrite() const = 0;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;
  virtual void SetLength(int64_t length) = 0;
  // Returns how many bytes were read: fewer than asked for only at the end.
  virtual size_t Read(std::span<uint8_t> buffer) = 0;
  // The stream may use the buffer as its scratch space.
  virtual void Write(std::span<uint8_t> buffer) = 0;
  virtual void Flush() {}
  // Every later read or write fails.
  virtual void Dispose() = 0;

  // Returns the new position.
  int64_t Seek(int64_t offset, SeekOrigin origin);
};

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(Bytes bytes = {}) : mBytes(std::move(bytes)) {}

  const Bytes& bytes() const { return mBytes; }

  bool CanRead() const override { return mOpen; }
  bool CanWrite() const override { return mOpen; }
  int64_t Length() const override { return std::ssize(mBytes); }
  int64_t Position() const override { return mPosition; }
  void SetPosition(int64_t position) override;
  void SetLength(int64_t length) override { mBytes.resize(length); }
  size_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<uint8_t> buffer) override;
  void Dispose() override { mOpen = false; }

 private:
  Bytes mBytes;
  int64_t mPosition = 0;
  bool mOpen = true;
};

// An existing file, open for reading. It stays readable when the file is replaced or deleted.
class FileStream : public Stream {
 public:
  explicit FileStream(const std::filesystem::path& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool CanRead() const override { return mFile >= 0; }
  bool CanWrite() const override { return false; }
  int64_t Length() const override;
  int64_t Position() const override { return mPosition; }
  void SetPosition(int64_t position) override;
  void SetLength(int64_t length) override;
  size_t Read(std::span<uint8_t> buffer) override;
  void Write(std::span<uint8_t> buffer) override;
  void Dispose() final;

 private:
  int mFile;
  int64_t mPosition = 0;
};

}  // namespace jorvel
