/*
 * Reads and writes bytes in memory, and reads a file through its descriptor, each at a position
 * kept here. A position may lie past the end, where reads give 0 bytes, but never before the
 * start.
 */
#include "engine/base/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace jorvel {
namespace {

[[noreturn]] void Fail(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

int64_t CheckedPosition(int64_t position) {
  if (position < 0) Fail(EINVAL, "seeking before the start of a stream");
  return position;
}

}  // namespace

int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
  SetPosition(offset + (origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? Position() : Length()));
  return Position();
}

void MemoryStream::SetPosition(int64_t position) { mPosition = CheckedPosition(position); }

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
  if (!mOpen) Fail(EBADF, "reading a closed stream");
  // Signed, for a position past the end: at 12 of 10 bytes it is -2, and nothing is copied.
  const int64_t count = std::min(std::ssize(buffer), Length() - mPosition);
  if (count <= 0) return 0;
  std::copy_n(mBytes.data() + mPosition, count, buffer.data());
  mPosition += count;
  return count;
}

void MemoryStream::Write(std::span<uint8_t> buffer) {
  if (!mOpen) Fail(EBADF, "writing a closed stream");
  // Grows but never cuts: 5 bytes written at 8 of 10 make 13, while at 2 the length stays 10.
  SetLength(std::max(Length(), mPosition + std::ssize(buffer)));
  std::copy_n(buffer.data(), buffer.size(), mBytes.data() + mPosition);
  mPosition += std::ssize(buffer);
}

FileStream::FileStream(const std::filesystem::path& path) : mFile(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (mFile < 0) Fail(errno, path.string());
}

FileStream::~FileStream() { Dispose(); }

int64_t FileStream::Length() const {
  struct stat status{};
  if (fstat(mFile, &status) != 0) Fail(errno, "measuring a file");
  return status.st_size;
}

void FileStream::SetPosition(int64_t position) { mPosition = CheckedPosition(position); }

size_t FileStream::Read(std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    // pread takes the position from here, not from the descriptor. It may return less than was
    // asked for, hence the loop.
    const ssize_t count = pread(mFile, buffer.data() + done, buffer.size() - done, mPosition);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(errno, "reading a file");
    done += count;
    mPosition += count;
  }
  return done;
}

void FileStream::SetLength(int64_t) { Fail(EBADF, "resizing a file that is open for reading"); }

void FileStream::Write(std::span<uint8_t>) { Fail(EBADF, "writing a file that is open for reading"); }

void FileStream::Dispose() {
  if (mFile >= 0) close(mFile);
  // The -1 keeps a second call, such as the destructor's, from closing a number that may by then
  // be another file's.
  mFile = -1;
}

}  // namespace jorvel
