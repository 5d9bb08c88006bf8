#include "engine/async/queued_file.h"

#include <future>
#include <optional>

#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/on_exit.h"
#include "engine/scene/engine.h"

namespace jorvel {
namespace {

void LogRefusal(const std::filesystem::path& path, std::error_code error) {
  if (error) Log::Warning("Cannot write {}: {}", path.string(), error.message());
}

}  // namespace

struct QueuedFile::Writes {
  bool underWay = false;
  // The write under way, for the last one to wait for as the engine goes.
  std::shared_future<std::error_code> lastWrite;
  // The newest contents asked for since the write under way began, and what is told of their write.
  std::optional<Bytes> waiting;
  Completion<std::error_code> written;
};

QueuedFile::QueuedFile(std::filesystem::path path) : mPath(std::move(path)), mWrites(std::make_shared<Writes>()) {}

// As the engine goes, no later frame would take what waits to the disk.
QueuedFile::~QueuedFile() {
  if (!mWrites->waiting || !Engine::Exists() || !Engine::Current().shuttingDown()) return;
  if (mWrites->lastWrite.valid()) mWrites->lastWrite.wait();
  const std::error_code error = Write(mPath, *std::exchange(mWrites->waiting, std::nullopt));
  LogRefusal(mPath, error);
  mWrites->written.Set(error);
}

Completion<std::error_code> QueuedFile::Replace(Bytes contents) {
  mWrites->waiting = std::move(contents);
  const Completion<std::error_code> written = mWrites->written;
  if (!std::exchange(mWrites->underWay, true)) Detach(WriteWhileAnyWaits(mPath, mWrites));
  return written;
}

Task<> QueuedFile::WriteWhileAnyWaits(std::filesystem::path path, std::shared_ptr<Writes> writes) {
  // However this ends, the next replacement begins a write of its own.
  const OnExit ended([writes] { writes->underWay = false; });
  while (writes->waiting) {
    const Completion<std::error_code> written = std::exchange(writes->written, {});
    const auto job = std::make_shared<std::packaged_task<std::error_code()>>(
        [path, contents = *std::exchange(writes->waiting, std::nullopt)] { return Write(path, contents); });
    writes->lastWrite = job->get_future().share();
    co_await RunOnWorker([job] { (*job)(); }, Lane::Serial);
    std::error_code error;
    try {
      error = writes->lastWrite.get();
      LogRefusal(path, error);
    } catch (const std::exception& thrown) {
      // Told as a write that the system refused, so that whoever waits for it hears.
      Log::Error("Cannot write {}: {}", path.string(), thrown.what());
      error = std::make_error_code(std::errc::io_error);
    }
    written.Set(error);
  }
}

std::error_code QueuedFile::Write(const std::filesystem::path& path, const Bytes& contents) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  return error ? error : ReplaceFile(path, contents);
}

}  // namespace jorvel
