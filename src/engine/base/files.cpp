#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <mutex>
#include <set>

namespace jorvel {
namespace {

constexpr size_t kMaxNameLength = 240;  // Leaves room for the suffix below and a writer's number.
constexpr std::string_view kUnfinishedSuffix = ".writing";
// The renames of files replaced together, a line each: the unfinished file, a tab, the file; both below the note's
// folder.
constexpr std::string_view kReplacingNote = ".replacing";
constexpr size_t kMaxReplacingNoteSize = size_t{1} << 20;

// Workers write too. The errno of the failure that every write meets, or 0.
std::atomic<int> gDiskFailure = 0;
std::mutex gFlushWatchMutex;
std::function<void()> gFlushWatch;
std::atomic<bool> gWritesWatched = false;
std::mutex gWriteWatchMutex;
std::function<void(const std::filesystem::path&)> gWriteWatch;
// The unfinished files that writes hold.
std::mutex gUnfinishedMutex;
std::set<std::filesystem::path> gUnfinishedInUse;

std::error_code LastError() { return {errno, std::generic_category()}; }

class OpenFile {
 public:
  OpenFile(const std::filesystem::path& path, int flags) : mDescriptor(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (IsOpen()) ::close(mDescriptor);
  }

  bool IsOpen() const { return mDescriptor >= 0; }
  int descriptor() const { return mDescriptor; }

 private:
  int mDescriptor;
};

std::error_code ReadInto(Bytes& contents, const std::filesystem::path& path, size_t maxSize) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const OpenFile file(path, O_RDONLY | O_NONBLOCK);
  struct stat status{};
  if (!file.IsOpen() || ::fstat(file.descriptor(), &status) != 0) return LastError();
  if (!S_ISREG(status.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  if (static_cast<size_t>(status.st_size) > maxSize) return std::make_error_code(std::errc::file_too_large);

  contents.resize(status.st_size);
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t count = ::read(file.descriptor(), contents.data() + done, contents.size() - done);
    if (count == 0) break;
    if (count > 0) done += count;
    if (count < 0 && errno != EINTR) return LastError();
  }
  contents.resize(done);
  return {};
}

int Flush(const OpenFile& file) {
  std::function<void()> watch;
  {
    const std::scoped_lock lock(gFlushWatchMutex);
    watch = gFlushWatch;
  }
  if (watch) watch();
  return ::fsync(file.descriptor());
}

std::error_code WriteAll(const OpenFile& file, ByteSpan contents) {
  // As on a full disk, where a file can still be made, and nothing written to it.
  if (gDiskFailure != 0 && !contents.empty()) return SimulatedDiskFailure();
  while (!contents.empty()) {
    const ssize_t count = ::write(file.descriptor(), contents.data(), contents.size());
    if (count > 0) contents = contents.subspan(count);
    if (count < 0 && errno != EINTR) return LastError();
  }
  return {};
}

std::error_code WriteAndFlush(const std::filesystem::path& path, ByteSpan contents) {
  const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (!file.IsOpen()) return LastError();
  if (const std::error_code error = WriteAll(file, contents)) return error;
  return Flush(file) == 0 ? std::error_code() : LastError();
}

// The name beside a file that one write fills before it is renamed over the file. Writers of one file at once each
// take a name of their own: the first "NAME.writing", the others "NAME.writing2" and up, the lowest that no write
// holds. A write cut short by a crash leaves its name behind, and the next write that takes that name empties it and
// renames it away.
class UnfinishedFile {
 public:
  explicit UnfinishedFile(const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(target, error).lexically_normal();
    if (error) whole = target;
    const std::scoped_lock lock(gUnfinishedMutex);
    for (int writer = 1;; ++writer) {
      std::filesystem::path name = whole;
      name += kUnfinishedSuffix;
      if (writer > 1) name += std::to_string(writer);
      if (gUnfinishedInUse.insert(name).second) {
        mPath = std::move(name);
        return;
      }
    }
  }
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;
  ~UnfinishedFile() {
    const std::scoped_lock lock(gUnfinishedMutex);
    gUnfinishedInUse.erase(mPath);
  }

  const std::filesystem::path& path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// Puts the unfinished file in its place, or removes it after an error.
std::error_code FinishReplacing(const std::filesystem::path& path, const UnfinishedFile& unfinished,
                                std::error_code error) {
  if (!error) std::filesystem::rename(unfinished.path(), path, error);
  if (error) {
    ::unlink(unfinished.path().c_str());
  } else {
    NoteCompletedWrite(path);
  }
  return error;
}

// Makes a rename last through a power cut. Not every file system can, and the file is whole either way.
void FlushFolder(const std::filesystem::path& path) {
  const OpenFile folder(path.empty() ? "." : path, O_RDONLY | O_DIRECTORY);
  if (folder.IsOpen()) Flush(folder);
}

}  // namespace

std::optional<Bytes> ReadFile(const std::filesystem::path& path, size_t maxSize, std::error_code* error) {
  Bytes contents;
  const std::error_code failure = ReadInto(contents, path, maxSize);
  if (error) *error = failure;
  if (failure) return std::nullopt;
  return contents;
}

std::error_code ReplaceFile(const std::filesystem::path& path, ByteSpan contents) {
  const UnfinishedFile unfinished(path);
  const std::error_code error = FinishReplacing(path, unfinished, WriteAndFlush(unfinished.path(), contents));
  if (!error) FlushFolder(path.parent_path());
  return error;
}

namespace {

std::filesystem::path Whole(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error).lexically_normal();
  return error ? path : whole;
}

bool IsBelow(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path relative = Whole(file).lexically_relative(Whole(folder));
  return !relative.empty() && IsSafeRelativePath(relative.string());
}

std::string RenamesNote(const std::filesystem::path& folder, const std::map<std::filesystem::path, Bytes>& files,
                        const std::deque<UnfinishedFile>& unfinished) {
  std::string note;
  auto written = unfinished.begin();
  for (const auto& [path, contents] : files) {
    note += Whole(written++->path()).lexically_relative(Whole(folder)).string() + '\t' +
            Whole(path).lexically_relative(Whole(folder)).string() + '\n';
  }
  return note;
}

}  // namespace

std::map<std::filesystem::path, std::error_code> ReplaceFiles(const std::filesystem::path& folder,
                                                              const std::map<std::filesystem::path, Bytes>& files) {
  std::deque<UnfinishedFile> unfinished;
  // A note elsewhere would not be found by the load that finishes this folder: nothing is written.
  std::error_code writeError = std::ranges::all_of(files, [&](const auto& file) { return IsBelow(file.first, folder); })
                                   ? std::error_code()
                                   : std::make_error_code(std::errc::invalid_argument);
  for (const auto& [path, contents] : files) {
    unfinished.emplace_back(path);
    if (!writeError) writeError = WriteAndFlush(unfinished.back().path(), contents);
  }
  // With the note on the disk the renames are as good as done: a crash amid them is finished at the next start.
  const std::filesystem::path note = files.size() > 1 ? folder / kReplacingNote : std::filesystem::path();
  if (!writeError && !note.empty()) writeError = ReplaceFile(note, AsBytes(RenamesNote(folder, files, unfinished)));

  std::map<std::filesystem::path, std::error_code> failures;
  std::set<std::filesystem::path> folders;
  auto written = unfinished.begin();
  for (const auto& [path, contents] : files) {
    if (const std::error_code error = FinishReplacing(path, *written++, writeError)) failures.emplace(path, error);
    folders.insert(path.parent_path());
  }
  std::ranges::for_each(folders, FlushFolder);
  // Gone for good before another batch can take the unfinished names that it lists.
  if (!writeError && !note.empty() && ::unlink(note.c_str()) == 0) FlushFolder(note.parent_path());
  return failures;
}

std::error_code FinishReplacingFiles(const std::filesystem::path& folder) {
  const std::filesystem::path note = folder / kReplacingNote;
  std::error_code error;
  const std::optional<Bytes> renames = ReadFile(note, kMaxReplacingNoteSize, &error);
  if (!renames) return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
  std::string_view lines = AsText(*renames);
  std::set<std::filesystem::path> folders;
  for (size_t end; (end = lines.find('\n')) != std::string_view::npos; lines.remove_prefix(end + 1)) {
    const std::string_view line = lines.substr(0, end);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || !IsSafeRelativePath(line.substr(0, tab)) ||
        !IsSafeRelativePath(line.substr(tab + 1))) {
      continue;
    }
    const std::filesystem::path unfinished = folder / line.substr(0, tab);
    const std::filesystem::path file = folder / line.substr(tab + 1);
    // One that is gone was renamed before the crash.
    std::error_code renamed;
    if (std::filesystem::is_regular_file(unfinished, renamed)) {
      std::filesystem::rename(unfinished, file, renamed);
    } else {
      renamed.clear();
    }
    if (renamed && !error) error = renamed;
    folders.insert(file.parent_path());
  }
  std::ranges::for_each(folders, FlushFolder);
  if (!error && ::unlink(note.c_str()) != 0) error = LastError();
  if (!error) FlushFolder(folder);
  return error;
}

std::error_code MakeMissingFile(const std::filesystem::path& path, ByteSpan contents) {
  const OpenFile file(path, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.IsOpen()) return errno == EEXIST ? std::error_code() : LastError();
  const std::error_code error = WriteAll(file, contents);
  if (error) {
    ::unlink(path.c_str());
  } else {
    NoteCompletedWrite(path);
  }
  return error;
}

std::error_code AppendFile(const std::filesystem::path& path, ByteSpan contents) {
  const OpenFile file(path, O_WRONLY | O_CREAT | O_APPEND);
  if (!file.IsOpen()) return LastError();
  const std::error_code error = WriteAll(file, contents);
  if (!error && !contents.empty()) NoteCompletedWrite(path);
  return error;
}

void SimulateFullDisk(bool full) { gDiskFailure = full ? ENOSPC : 0; }

void SimulateDiskFailure(std::error_code reason) { gDiskFailure = reason.value(); }

void WatchDiskFlushes(std::function<void()> watch) {
  const std::scoped_lock lock(gFlushWatchMutex);
  gFlushWatch = std::move(watch);
}

void WatchCompletedWrites(std::function<void(const std::filesystem::path&)> watch) {
  const std::scoped_lock lock(gWriteWatchMutex);
  gWritesWatched = static_cast<bool>(watch);
  gWriteWatch = std::move(watch);
}

void NoteCompletedWrite(const std::filesystem::path& file) {
  if (!gWritesWatched.load(std::memory_order_relaxed)) return;
  // Held through the call, so that writers on several threads are told one at a time.
  const std::scoped_lock lock(gWriteWatchMutex);
  if (gWriteWatch) gWriteWatch(file);
}

std::error_code SimulatedDiskFailure() {
  const int failure = gDiskFailure;
  return failure != 0 ? std::error_code(failure, std::generic_category()) : std::error_code();
}

std::filesystem::path ProgramFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

std::filesystem::path ShippedContentFolder() {
  const std::filesystem::path prefix = ProgramFolder().parent_path();
  std::error_code ignored;
  if (std::filesystem::is_directory(prefix / "content", ignored)) return prefix / "content";
  return prefix / "share" / "jorvel" / "content";
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
  return std::ranges::none_of(name, [](unsigned char c) { return c < ' ' || c == 0x7f || c == '/' || c == '\\'; });
}

bool IsSafeRelativePath(std::string_view path) {
  for (size_t slash; (slash = path.find('/')) != std::string_view::npos; path.remove_prefix(slash + 1)) {
    if (!IsSafeFileName(path.substr(0, slash))) return false;
  }
  return IsSafeFileName(path);
}

}  // namespace jorvel
