#include "game/save/files/save_writer.h"

#include <algorithm>
#include <future>

#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace jorvel {

struct SaveWriter::Batch {
  std::future<Outcome> outcome;
  uint64_t writes;
};

SaveWriter::SaveWriter() = default;

SaveWriter::~SaveWriter() { Flush(); }

void SaveWriter::Write(const std::filesystem::path& path, Bytes contents) {
  mWaiting.insert_or_assign(path, std::move(contents));
  ++mWrites;
}

bool SaveWriter::Flush() {
  if (mBatch) {
    const std::unique_ptr<Batch> batch = std::exchange(mBatch, nullptr);
    Settle(batch->outcome.get(), batch->writes);
  }
  if (!mWaiting.empty()) Settle(WriteBatch(std::exchange(mWaiting, {})), mWrites);
  // Those still waiting had all theirs written by earlier batches.
  Answer(mWrites, true);
  return mWaiting.empty();
}

void SaveWriter::WhenWritten(Callback<bool> done) { mWaiters.push_back({mWrites, std::move(done)}); }

const Bytes* SaveWriter::Unwritten(const std::filesystem::path& path) const {
  const auto file = mWaiting.find(path);
  return file == mWaiting.end() ? nullptr : &file->second;
}

void SaveWriter::DropUnwritten() {
  mWaiting.clear();
  Answer(mWrites, false);
  Settle({}, 0);
}

void SaveWriter::Run(Phase phase) {
  if (phase != Phase::EndOfFrame) return;
  if (mBatch && mBatch->outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const std::unique_ptr<Batch> batch = std::exchange(mBatch, nullptr);
    Settle(batch->outcome.get(), batch->writes);
  }
  if (IsFailing() && !std::exchange(mAnnounced, true)) failed.Emit(mError);
  if (!mBatch && !mWaiting.empty() && (!IsFailing() || Time::realTime() >= mRetryTime)) BeginBatch();
  if (!mBatch && mWaiting.empty()) Answer(mWrites, true);
}

// The result comes by a future, not by the job's completion, so that `Flush` can wait for it within a frame.
void SaveWriter::BeginBatch() {
  const auto job = std::make_shared<std::packaged_task<Outcome()>>(
      [files = std::exchange(mWaiting, {})]() mutable { return WriteBatch(std::move(files)); });
  mBatch = std::make_unique<Batch>(Batch{job->get_future(), mWrites});
  mRetryTime = Time::realTime() + kRetrySeconds;
  RunOnWorker([job] { (*job)(); }, Lane::Serial);
}

SaveWriter::Outcome SaveWriter::WriteBatch(Files files) {
  for (const auto& [path, contents] : files) {
    std::error_code reportedByTheWrite;
    std::filesystem::create_directories(path.parent_path(), reportedByTheWrite);
  }
  // The files of one folder are replaced together, and the load of that folder finishes what a crash left of them:
  // a save is the files of one folder.
  std::map<std::filesystem::path, Files> byFolder;
  while (!files.empty()) {
    auto file = files.extract(files.begin());
    byFolder[file.key().parent_path()].insert(std::move(file));
  }
  Outcome outcome;
  for (auto& [folder, together] : byFolder) {
    for (const auto& [path, error] : ReplaceFiles(folder, together)) {
      outcome.refused.insert(together.extract(path));
      outcome.error = error;
      outcome.refusedFile = path;
    }
  }
  return outcome;
}

void SaveWriter::Settle(Outcome outcome, uint64_t writes) {
  if (outcome.error && !IsFailing()) {
    Log::Warning("The save cannot be written to {}: {}", outcome.refusedFile.string(), outcome.error.message());
  }
  mError = outcome.error;
  mRefusedFile = outcome.refusedFile;
  if (!mError) mAnnounced = false;
  // A file that was saved again meanwhile keeps its newer bytes.
  mWaiting.merge(outcome.refused);
  Answer(writes, !outcome.error);
}

void SaveWriter::Answer(uint64_t writes, bool written) {
  if (mWaiters.empty()) return;
  // Taken out first: a callback may save again, and wait again.
  const auto later = std::stable_partition(mWaiters.begin(), mWaiters.end(),
                                           [&](const Waiter& waiter) { return waiter.writes <= writes; });
  const std::vector<Waiter> due(std::make_move_iterator(mWaiters.begin()), std::make_move_iterator(later));
  mWaiters.erase(mWaiters.begin(), later);
  for (const Waiter& waiter : due) waiter.done(written);
}

}  // namespace jorvel
