// A small file replaced on the serial worker lane, behind the frame and behind the saves and preferences begun before
// it, so that a slow disk holds up no frame. A replacement begins at once when none is on its way to the disk; those
// asked for meanwhile wait for it, and are written once, with the newest contents. What still waits as the engine goes
// is written as this goes. For files that this run keeps in memory and does not read back.
#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/async/completion.h"
#include "engine/base/bytes.h"

namespace jorvel {

class QueuedFile {
 public:
  explicit QueuedFile(std::filesystem::path path);
  ~QueuedFile();
  QueuedFile(const QueuedFile&) = delete;
  QueuedFile& operator=(const QueuedFile&) = delete;

  // Missing folders are made. The completion tells on a later frame how the write that holds these contents, or newer
  // ones, ended: it tests false on success, and a write that threw is told as an I/O error. A failure is logged, and
  // the next replacement is written all the same.
  Completion<std::error_code> Replace(Bytes contents);

  const std::filesystem::path& path() const { return mPath; }

 private:
  // The writes under way and waiting, shared with the task that takes them to the disk.
  struct Writes;
  static Task<> WriteWhileAnyWaits(std::filesystem::path path, std::shared_ptr<Writes> writes);
  static std::error_code Write(const std::filesystem::path& path, const Bytes& contents);

  std::filesystem::path mPath;
  std::shared_ptr<Writes> mWrites;
};

}  // namespace jorvel
