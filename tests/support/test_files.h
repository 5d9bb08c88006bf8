// Where tests find the project's files, and a scratch folder for their own.
#pragma once

#include <filesystem>

namespace jorvel {

std::filesystem::path SourceDir();
std::filesystem::path BuildDir();

// An empty folder that is removed, with all in it, when this goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return mPath; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return mPath / name; }

 private:
  std::filesystem::path mPath;
};

}  // namespace jorvel
