// Where tests find the project's files, and a scratch folder for their own.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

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

// Sets or clears the flag that keeps even root from changing, renaming or removing a file or a folder, which file
// modes do not. False where the file system or the process's rights do not allow it.
bool SetImmutable(const std::filesystem::path& path, bool on);

// Counts the flushes to the disk while it lives, on the thread that made it and on the others: a flush on the main
// thread is one that a frame waits for.
class FlushCount {
 public:
  FlushCount();
  ~FlushCount();
  FlushCount(const FlushCount&) = delete;
  FlushCount& operator=(const FlushCount&) = delete;

  int onThisThread() const { return mHere; }
  int elsewhere() const { return mElsewhere; }

 private:
  const std::thread::id mThread = std::this_thread::get_id();
  std::atomic<int> mHere = 0;
  std::atomic<int> mElsewhere = 0;
};

}  // namespace jorvel
