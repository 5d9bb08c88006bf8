// Whole files, read within a bound and replaced in one step. Nothing here throws or logs: the caller reports.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/bytes.h"

namespace jorvel {

inline constexpr size_t kDefaultMaxFileSize = size_t{256} << 20;

// Empty when the file is missing, unreadable, not a regular file or longer than `maxSize`; `error` tells which.
std::optional<Bytes> ReadFile(const std::filesystem::path& path, size_t maxSize = kDefaultMaxFileSize,
                              std::error_code* error = nullptr);

// Writes beside `path`, flushes to the disk and renames, so that the file is always wholly old or wholly new.
// Threads that replace one file at once each write beside it under a name of their own: each write succeeds, and the
// file is the whole of the one renamed last. The folder must exist. Returns the failure, which tests false on success.
[[nodiscard]] std::error_code ReplaceFile(const std::filesystem::path& path, ByteSpan contents);

// Adds to the end of a file, which is made when missing. For logs and lists that a cut line cannot spoil.
[[nodiscard]] std::error_code AppendFile(const std::filesystem::path& path, ByteSpan contents);

// Makes a file that is missing, and leaves one that is there as it is. Nothing waits for the disk: this is for markers,
// whose loss or cut at a power cut costs only work that a later run does again. A file that could not be written whole
// is removed, so that the next call tries again.
[[nodiscard]] std::error_code MakeMissingFile(const std::filesystem::path& path, ByteSpan contents);

// For tests and the driver: while on, every write through this file fails as a full disk fails (no space on the
// device), before a byte of it is written; an empty file can still be made, as on a full disk. Reads work as before.
// Writers that keep a stream of their own ask `SimulatedDiskFailure` before they finish, and fail the same way.
// `SimulateDiskFailure` fails the same writes with another reason, such as a disk mounted read-only; an empty reason
// ends it, as `SimulateFullDisk(false)` does.
void SimulateFullDisk(bool full);
void SimulateDiskFailure(std::error_code reason);
std::error_code SimulatedDiskFailure();
// For tests: called before each flush of a file or folder to the disk, on the thread that waits for it, as a slow disk
// would hold that thread. An empty function removes it.
void WatchDiskFlushes(std::function<void()> watch);
// For the tools: called once each write has reached its file (a file replaced or made, an append, a commit of a
// database), on the thread that wrote and before that thread goes on, with the file's path. Every writer of the data
// folder calls `NoteCompletedWrite`, which costs one load of a flag while nothing watches. An empty function removes
// it.
void WatchCompletedWrites(std::function<void(const std::filesystem::path& file)> watch);
void NoteCompletedWrite(const std::filesystem::path& file);

// The folder of the running program; empty when the system does not tell.
std::filesystem::path ProgramFolder();
// The baked content that goes with the programs: content/ beside their bin/ folder in a build, or share/jorvel/content
// of the prefix that they are installed in.
std::filesystem::path ShippedContentFolder();

// The same for files that belong together, all in `folder` or below it: none is replaced unless all could be written,
// so a full disk leaves them all as they were. Returns the files that were not replaced, each with the reason; a file
// outside `folder` fails them all with `invalid_argument`. Once all are written, a note of the renames goes into
// `folder`, and goes again once they are done: a crash amid the renames leaves it, and `FinishReplacingFiles(folder)`,
// before anything there is read, makes them all new.
[[nodiscard]] std::map<std::filesystem::path, std::error_code> ReplaceFiles(
    const std::filesystem::path& folder, const std::map<std::filesystem::path, Bytes>& files);
// Finishes what a crash left of a `ReplaceFiles` on `folder`; a batch on a folder above or below it is not seen.
// Returns the failure.
std::error_code FinishReplacingFiles(const std::filesystem::path& folder);

// Whether a name from outside may become one step of a path: not empty, "." or "..", no separator, no control code.
bool IsSafeFileName(std::string_view name);
// Whether every step of a '/'-separated path is such a name, so that it stays inside the folder it is joined to.
bool IsSafeRelativePath(std::string_view path);

}  // namespace jorvel
