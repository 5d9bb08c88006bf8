#include "support/test_files.h"

#include <cstdlib>
#include <string>

#include "engine/base/files.h"

namespace jorvel {

std::filesystem::path SourceDir() { return JORVEL_SOURCE_DIR; }
std::filesystem::path BuildDir() { return JORVEL_BUILD_DIR; }

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path() / "jorvel-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
  mPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

FlushCount::FlushCount() {
  WatchDiskFlushes([this] { ++(std::this_thread::get_id() == mThread ? mHere : mElsewhere); });
}

FlushCount::~FlushCount() { WatchDiskFlushes({}); }

}  // namespace jorvel
