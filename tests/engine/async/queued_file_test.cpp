// A file replaced behind the frame: a write that throws is told as a failure, and the next replacement is written.
#include "engine/async/queued_file.h"

#include <atomic>
#include <thread>

#include "engine/base/files.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

class QueuedFileTest : public EngineTest {
 protected:
  ~QueuedFileTest() override {
    WatchDiskFlushes({});
    mEngine.reset();
  }

  std::error_code Written(const Completion<std::error_code>& written) {
    EXPECT_TRUE(StepUntil([&] { return written.Ready(); }));
    return written.Ready() ? written.Result() : std::error_code();
  }

  TempDir mFolder;
  QueuedFile mFile{mFolder / "kept" / "file.bin"};
};

TEST_F(QueuedFileTest, AWriteThatThrowsIsToldAndTheNextOneIsWritten) {
  ExpectLoggedError("disk on fire");
  // Thrown on the worker as it flushes the first write, and only then.
  std::atomic<bool> thrown = false;
  WatchDiskFlushes([&, mainThread = std::this_thread::get_id()] {
    if (std::this_thread::get_id() != mainThread && !thrown.exchange(true)) throw std::runtime_error("disk on fire");
  });
  EXPECT_TRUE(Written(mFile.Replace(ToBytes("first"))));

  const Completion<std::error_code> second = mFile.Replace(ToBytes("second"));
  EXPECT_FALSE(Written(second));
  EXPECT_TRUE(second.Ready()) << "a write began for it";
  EXPECT_EQ(AsText(ReadFile(mFile.path()).value_or(Bytes())), "second");
}

}  // namespace
}  // namespace jorvel
