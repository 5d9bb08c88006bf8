#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/test_files.h"

namespace jorvel {
namespace {

TEST(FilesTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  const TempDir folder;
  ASSERT_FALSE(ReplaceFile(folder / "save", AsBytes("old")));

  // A size limit fails a write half-way, as a full disk does.
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{16, limit.rlim_max};
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const std::error_code error = ReplaceFile(folder / "save", Bytes(100));
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler);

  EXPECT_TRUE(error);
  EXPECT_EQ(ReadFile(folder / "save"), ToBytes("old"));
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path())), 1);
}

TEST(FilesTest, ReadingTellsMissingFromTooLarge) {
  const TempDir folder;
  std::error_code error;
  EXPECT_FALSE(ReadFile(folder / "file", 3, &error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  ASSERT_FALSE(ReplaceFile(folder / "file", Bytes(4)));
  EXPECT_FALSE(ReadFile(folder / "file", 3, &error));
  EXPECT_EQ(error, std::errc::file_too_large);
  EXPECT_FALSE(ReadFile(folder.path()));
}

TEST(FilesTest, SafePathsStayInsideTheirFolder) {
  EXPECT_TRUE(IsSafeRelativePath("Save/写真..1.dat"));
  for (const char* path : {"", "/etc", "a/../b", "a//b", "a/", "a\\b", "a\nb"}) {
    EXPECT_FALSE(IsSafeRelativePath(path)) << path;
  }
}

}  // namespace
}  // namespace jorvel
