// Keeps a second game out of a data folder, where the two would overwrite each other's save.
// A program holds one from before it reads the folder until after its engine has ended. The system lets go of it when
// the process dies, so a crash leaves nothing to clean up.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace jorvel {

// Another game holds the folder.
class DataFolderInUse : public std::runtime_error {
 public:
  explicit DataFolderInUse(const std::filesystem::path& folder);

  const std::filesystem::path& folder() const { return mFolder; }

 private:
  std::filesystem::path mFolder;
};

class DataFolderLock {
 public:
  // Makes the folder if need be. Throws DataFolderInUse, or else std::runtime_error, with one line for the player, when
  // it cannot be had.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int mDescriptor = -1;
};

}  // namespace jorvel
