/*
 * Takes an exclusive `flock` on a file named "lock" in the data folder and holds it through an
 * open descriptor for the object's lifetime. The constructor either gets the lock or throws, with
 * a type of its own for a folder that is already held.
 */
#include "game/save/files/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace jorvel {

DataFolderInUse::DataFolderInUse(const std::filesystem::path& folder)
    : std::runtime_error(fmt::format("Jorvel is already running with the data folder {}", folder.string())),
      mFolder(folder) {}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) {
    // `O_CLOEXEC` keeps a program started from the game from inheriting the descriptor and holding
    // the lock after the game ends.
    mDescriptor = ::open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (mDescriptor >= 0 && ::flock(mDescriptor, LOCK_EX | LOCK_NB) == 0) return;
    // `errno` is copied before `close`, which may overwrite it.
    error.assign(errno, std::generic_category());
    if (mDescriptor >= 0) ::close(mDescriptor);
  }
  if (error == std::errc::operation_would_block) {
    throw DataFolderInUse(folder);
  }
  throw std::runtime_error(fmt::format("The data folder {} cannot be used: {}", folder.string(), error.message()));
}

// A constructor that threw runs no destructor, so the descriptor is open here. The lock file
// itself stays.
DataFolderLock::~DataFolderLock() { ::close(mDescriptor); }

}  // namespace jorvel
