// Takes save files to the disk without holding up a frame.
//
// What is saved in one frame goes to a worker together at the frame's end, one batch at a time; a file that is saved
// again while it waits is written only once. Each file is always wholly old or wholly new. What the disk refuses is
// kept and tried again, and whatever waits when the engine ends is written then.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/async/callback.h"
#include "engine/async/event.h"
#include "engine/base/bytes.h"
#include "engine/scene/engine.h"

namespace jorvel {

class SaveWriter : public System {
 public:
  static constexpr double kRetrySeconds = 5;

  SaveWriter();
  ~SaveWriter() override;

  static SaveWriter& Get() { return Engine::Get<SaveWriter>(); }

  // Missing folders are made.
  void Write(const std::filesystem::path& path, Bytes contents);
  // Blocks until all has been tried. True when nothing is left unwritten.
  bool Flush();
  // Calls back at the end of a later frame, or within a `Flush`, once all that was written before this call has been
  // tried: true when the disk took it all. Those still waiting when the writer ends are told as its last flush ends.
  void WhenWritten(Callback<bool> done);

  // These two are for just after a `Flush`: what the disk refused, or null; and giving up on all of that.
  const Bytes* Unwritten(const std::filesystem::path& path) const;
  void DropUnwritten();

  // From a batch that failed until one succeeds.
  bool IsFailing() const { return static_cast<bool>(mError); }
  // Meanwhile, why the last batch failed, and one of the files that it could not write.
  std::error_code failure() const { return mError; }
  const std::filesystem::path& refusedFile() const { return mRefusedFile; }
  // Raised at the frame's end, once for each spell of failures.
  Event<std::error_code> failed;

 private:
  using Files = std::map<std::filesystem::path, Bytes>;

  struct Outcome {
    Files refused;
    std::error_code error;
    std::filesystem::path refusedFile;
  };
  // The batch that a worker is writing; kept out of this header, which many files include, with its <future>.
  struct Batch;

  struct Waiter {
    uint64_t writes;
    Callback<bool> done;
  };

  static Outcome WriteBatch(Files files);

  void Run(Phase phase) override;
  void BeginBatch();
  // `writes` is the count of `Write`s that the outcome covers.
  void Settle(Outcome outcome, uint64_t writes);
  void Answer(uint64_t writes, bool written);

  Files mWaiting;
  uint64_t mWrites = 0;
  std::vector<Waiter> mWaiters;
  // Set while a worker has a batch.
  std::unique_ptr<Batch> mBatch;
  std::error_code mError;
  std::filesystem::path mRefusedFile;
  bool mAnnounced = false;
  double mRetryTime = 0;
};

}  // namespace jorvel
