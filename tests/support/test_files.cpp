/*
 * Gives tests the project's folders, scratch space that cleans up after itself, a switch for the
 * immutable flag and a count of disk flushes.
 */
#include "support/test_files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/base/files.h"

namespace jorvel {

std::filesystem::path SourceDir() { return JORVEL_SOURCE_DIR; }
std::filesystem::path BuildDir() { return JORVEL_BUILD_DIR; }

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path() / "jorvel-test-XXXXXX";
  // `mkdtemp` writes the name it chose over the six X's, so it needs the string's own writable
  // buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
  mPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code does not throw, as a destructor must not. A file still marked
  // immutable stays behind, so clear the flag first.
  std::filesystem::remove_all(mPath, ignored);
}

bool SetImmutable(const std::filesystem::path& path, bool on) {
  // O_NONBLOCK keeps the open from hanging on a FIFO.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  // Changes one bit and keeps the file's other flags. If they could not be read, `done` is false
  // and nothing is written.
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(descriptor);
  return done;
}

FlushCount::FlushCount() {
  WatchDiskFlushes([this] { ++(std::this_thread::get_id() == mThread ? mHere : mElsewhere); });
}

FlushCount::~FlushCount() { WatchDiskFlushes({}); }

}  // namespace jorvel
