#include "engine/base/log.h"

#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "support/logged_errors.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

std::string Contents(const std::filesystem::path& file) {
  return std::string(AsText(ReadFile(file).value_or(Bytes())));
}

// The terminal prints only what a player can act on unless the details are asked for, while the file takes them as
// well; a run's file is kept beside the next run's.
TEST(Log, TheFileHoldsTheDetailsThatTheTerminalLeavesOut) {
  const TempDir folder;
  const std::filesystem::path file = folder / "Logs/game.log";
  ASSERT_TRUE(Log::OpenFile(file));
  // As a developer asks for it, by leaving the print level as it starts: the details, without the debugging ones.
  testing::internal::CaptureStderr();
  Log::Debug("a debugging detail");
  Log::Info("the first run's detail");
  const std::string detailed = testing::internal::GetCapturedStderr();
  EXPECT_THAT(detailed, HasSubstr("the first run's detail"));
  EXPECT_THAT(detailed, Not(HasSubstr("debugging")));

  Log::SetPrintLevel(Log::Level::Warning);
  ASSERT_TRUE(Log::OpenFile(file));
  testing::internal::CaptureStderr();
  Log::Info("a detail of the second run");
  Log::Warning("a warning of the second run");
  Log::Debug("below the file's level");
  const std::string printed = testing::internal::GetCapturedStderr();
  Log::CloseFile();
  Log::Info("after the close");
  Log::SetPrintLevel(Log::Level::Info);

  EXPECT_THAT(printed, HasSubstr("a warning of the second run"));
  EXPECT_THAT(printed, Not(HasSubstr("detail")));
  const std::string kept = Contents(file);
  EXPECT_THAT(kept, HasSubstr("info: a detail of the second run"));
  EXPECT_THAT(kept, HasSubstr("warning: a warning of the second run"));
  for (const char* absent : {"the first run's detail", "below the file's level", "after the close"}) {
    EXPECT_THAT(kept, Not(HasSubstr(absent)));
  }
  const std::string previous = Contents(folder / "Logs/game.log.previous");
  EXPECT_THAT(previous, HasSubstr("the first run's detail"));
  EXPECT_THAT(previous, Not(HasSubstr("debugging")));
}

TEST(Log, AFileThatCannotBeWrittenIsWarnedOfAndLeftOut) {
  const TempDir folder;
  ASSERT_FALSE(AppendFile(folder / "Logs", {}));
  ExpectLoggedWarning("The log cannot be written to");
  EXPECT_FALSE(Log::OpenFile(folder / "Logs/game.log"));
  Log::Info("still logged");
}

}  // namespace
}  // namespace jorvel
