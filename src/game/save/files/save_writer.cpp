#include "game/save/files/save_writer.h"

#include <future>

#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace jorvel {

struct SaveWriter::Batch {
  std::future<Outcome> outcome;
};

SaveWriter::SaveWriter() = default;

SaveWriter::~SaveWriter() { Flush(); }

void SaveWriter::Write(const std::filesystem::path& path, Bytes contents) {
  mWaiting.insert_or_assign(path, std::move(contents));
}

bool SaveWriter::Flush() {
  if (mBatch) Settle(std::exchange(mBatch, nullptr)->outcome.get());
  if (!mWaiting.empty()) Settle(WriteBatch(std::exchange(mWaiting, {})));
  return mWaiting.empty();
}

const Bytes* SaveWriter::Unwritten(const std::filesystem::path& path) const {
  const auto file = mWaiting.find(path);
  return file == mWaiting.end() ? nullptr : &file->second;
}

void SaveWriter::DropUnwritten() {
  mWaiting.clear();
  Settle({});
}

void SaveWriter::Run(Phase phase) {
  if (phase != Phase::EndOfFrame) return;
  if (mBatch && mBatch->outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Settle(std::exchange(mBatch, nullptr)->outcome.get());
  }
  if (IsFailing() && !std::exchange(mAnnounced, true)) failed.Emit(mError);
  if (!mBatch && !mWaiting.empty() && (!IsFailing() || Time::realTime() >= mRetryTime)) BeginBatch();
}

// The result comes by a future, not by the job's completion, so that `Flush` can wait for it within a frame.
void SaveWriter::BeginBatch() {
  const auto job = std::make_shared<std::packaged_task<Outcome()>>(
      [files = std::exchange(mWaiting, {})]() mutable { return WriteBatch(std::move(files)); });
  mBatch = std::make_unique<Batch>(Batch{job->get_future()});
  mRetryTime = Time::realTime() + kRetrySeconds;
  RunOnWorker([job] { (*job)(); }, Lane::Serial);
}

SaveWriter::Outcome SaveWriter::WriteBatch(Files files) {
  for (const auto& [path, contents] : files) {
    std::error_code reportedByTheWrite;
    std::filesystem::create_directories(path.parent_path(), reportedByTheWrite);
  }
  Outcome outcome;
  for (const auto& [path, error] : ReplaceFiles(files)) {
    outcome.refused.insert(files.extract(path));
    outcome.error = error;
  }
  return outcome;
}

void SaveWriter::Settle(Outcome outcome) {
  if (outcome.error && !IsFailing()) Log::Warning("The save cannot be written: {}", outcome.error.message());
  mError = outcome.error;
  if (!mError) mAnnounced = false;
  // A file that was saved again meanwhile keeps its newer bytes.
  mWaiting.merge(outcome.refused);
}

}  // namespace jorvel
