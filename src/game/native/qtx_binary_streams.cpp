/*
 * Connects the binary readers and writers to files, memory and bundled resources. A file writer
 * that does not append fills a draft beside the target, and its first successful Flush syncs the
 * draft and renames it over the target, so the old content stays until the new is complete. Close
 * flushes too, but logs a failure instead of throwing it. The data and temp variants only put a
 * base folder before the name.
 */
#include "game/native/qtx_binary_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/prefab/resources.h"
#include "game/native/qtx_native.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// Reads errno, so nothing that could change it may come between the failed call and this one.
[[noreturn]] void ThrowLastError(const std::string& path) {
  throw std::system_error(errno, std::generic_category(), path);
}

template <class Stream>
std::unique_ptr<Stream> Open(const std::string& path, std::ios::openmode mode) {
  auto stream = std::make_unique<Stream>(path, mode | std::ios::binary);
  if (!*stream) ThrowLastError(path);
  return stream;
}

// Syncs through a descriptor of its own, because a standard stream exposes none. It covers only
// what the stream has already handed to the system, hence the flush before it.
void SyncToDisk(const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const bool synced = file >= 0 && fsync(file) == 0;
  if (file >= 0) close(file);
  if (!synced) ThrowLastError(path);
}

fs::path WithFoldersMade(const fs::path& file) {
  // A bare file name has no parent, and there is then no folder to make.
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  return file;
}

}  // namespace

QTXFileBinaryReader::QTXFileBinaryReader(std::string path, bool closeOnDelete) : mCloseOnDelete(closeOnDelete) {
  mPath = std::move(path);
  // On Linux a directory can be opened for reading and fails only at the first read, so it is
  // refused here.
  if (fs::is_directory(mPath)) throw std::system_error(std::make_error_code(std::errc::is_a_directory), mPath);
  SetReader(Open<std::ifstream>(mPath, std::ios::in));
}

// The base destructor does not call Close, so without this call a file marked for deletion would
// stay.
QTXFileBinaryReader::~QTXFileBinaryReader() { QTXFileBinaryReader::Close(); }

void QTXFileBinaryReader::Close() {
  QTXBinaryReader::Close();
  std::error_code ignored;
  // The flag is cleared on first use, so a repeated Close cannot delete a newer file at the same
  // path.
  if (std::exchange(mCloseOnDelete, false)) fs::remove(mPath, ignored);
}

QTXFileBinaryWriter::QTXFileBinaryWriter(std::string path, bool append, bool mkdir) {
  mPath = std::move(path);
  if (mkdir) WithFoldersMade(mPath);
  if (append) {
    // Appending has no draft: bytes go straight into the target, and Flush ends after the stream's
    // own flush.
    SetWriter(Open<std::ofstream>(mPath, std::ios::app | std::ios::ate));
  } else {
    mDraftPath = mPath + ".part";
    SetWriter(Open<std::ofstream>(mDraftPath, std::ios::trunc));
  }
}

QTXFileBinaryWriter::~QTXFileBinaryWriter() { QTXFileBinaryWriter::Close(); }

void QTXFileBinaryWriter::Flush() {
  QTXBinaryWriter::Flush();
  if (mDraftPath.empty()) return;
  if (const std::error_code full = SimulatedDiskFailure()) throw std::system_error(full, mDraftPath);
  // The sync must precede the rename, or a power loss could leave the target's name on incomplete
  // content.
  SyncToDisk(mDraftPath);
  fs::rename(mDraftPath, mPath);
  // The open stream follows the renamed file, so later writes reach the target directly and later
  // flushes skip the sync and rename.
  mDraftPath.clear();
  NoteCompletedWrite(mPath);
}

void QTXFileBinaryWriter::Close() {
  try {
    QTXFileBinaryWriter::Flush();
  } catch (const std::system_error& error) {
    Log::Warning("{}", error.what());
    std::error_code ignored;
    // Drops the unfinished draft and forgets its path; the target keeps its earlier content.
    fs::remove(std::exchange(mDraftPath, {}), ignored);
  }
  QTXBinaryWriter::Close();
}

QTXDataBinaryReader::QTXDataBinaryReader(const std::string& name)
    : QTXFileBinaryReader(fs::path(GetBasePath()) / name) {}

QTXDataBinaryWriter::QTXDataBinaryWriter(const std::string& name, bool append)
    : QTXFileBinaryWriter(fs::path(GetBasePath()) / name, append, /*mkdir=*/false) {}

// Makes the folders, but a missing file still throws when it is opened.
QTXTempFileBinaryReader::QTXTempFileBinaryReader(const std::string& name)
    : QTXFileBinaryReader(WithFoldersMade(fs::path(GetBasePath()) / name)) {}

QTXTempFileBinaryWriter::QTXTempFileBinaryWriter(const std::string& name, bool append)
    : QTXFileBinaryWriter(fs::path(GetBasePath()) / name, append) {}

std::string QTXDataBinaryReader::GetBasePath() { return QTXNative::getDataPath(); }
std::string QTXDataBinaryWriter::GetBasePath() { return QTXNative::getDataPath(); }
std::string QTXTempFileBinaryReader::GetBasePath() { return QTXNative::getTempPath(); }
std::string QTXTempFileBinaryWriter::GetBasePath() { return QTXNative::getTempPath(); }

QTXMemoryBinaryReader::QTXMemoryBinaryReader(ByteSpan buffer, std::string name) {
  mPath = std::move(name);
  OpenMemory(buffer);
}

QTXResourceBinaryReader::QTXResourceBinaryReader(std::string name) : mName(std::move(name)) {
  // The asset is needed only during construction, since OpenMemory copies its bytes.
  const std::shared_ptr<TextAsset> asset = Resources::Get().Find<TextAsset>(mName);
  if (!asset) throw std::ios_base::failure("Could not found resource: " + mName);
  OpenMemory(asset->bytes());
}

}  // namespace jorvel
