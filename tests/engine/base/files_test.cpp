#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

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

// The driver and the tests fill the disk at will; each way of writing then fails as a full disk fails.
TEST(FilesTest, ASimulatedFullDiskFailsEveryWriteAndKeepsWhatWasThere) {
  const TempDir folder;
  ASSERT_FALSE(ReplaceFile(folder / "save", AsBytes("old")));
  ASSERT_FALSE(AppendFile(folder / "log", AsBytes("one\n")));
  const std::error_code full = std::make_error_code(std::errc::no_space_on_device);

  SimulateFullDisk(true);
  EXPECT_EQ(SimulatedDiskFailure(), full);
  EXPECT_EQ(ReplaceFile(folder / "save", AsBytes("new")), full);
  const auto refused =
      ReplaceFiles(folder.path(), {{folder / "save", ToBytes("new")}, {folder / "other", ToBytes("new")}});
  EXPECT_EQ(refused.size(), 2);
  EXPECT_EQ(refused.at(folder / "other"), full);
  EXPECT_EQ(AppendFile(folder / "log", AsBytes("two\n")), full);
  EXPECT_EQ(ReadFile(folder / "save"), ToBytes("old"));
  // An empty file needs no room, as a program that probes its folder finds.
  EXPECT_FALSE(ReplaceFile(folder / "probe", {}));
  std::filesystem::remove(folder / "probe");
  SimulateFullDisk(false);

  EXPECT_FALSE(SimulatedDiskFailure());
  EXPECT_EQ(ReadFile(folder / "log"), ToBytes("one\n"));
  EXPECT_FALSE(std::filesystem::exists(folder / "other"));
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path())), 2);
  ASSERT_FALSE(AppendFile(folder / "log", AsBytes("two\n")));
  EXPECT_EQ(ReadFile(folder / "log"), ToBytes("one\ntwo\n"));
}

// The tools cut the game right after a write, so each write is told once it is in its file, and a refused one is not.
TEST(FilesTest, EveryWriteIsToldOnceItIsInItsFile) {
  const TempDir folder;
  std::vector<std::pair<std::filesystem::path, std::optional<Bytes>>> told;
  WatchCompletedWrites([&](const std::filesystem::path& file) { told.emplace_back(file, ReadFile(file)); });
  ASSERT_FALSE(ReplaceFile(folder / "save", AsBytes("one")));
  ASSERT_TRUE(ReplaceFiles(folder.path(), {{folder / "a", ToBytes("a")}, {folder / "b", ToBytes("b")}}).empty());
  ASSERT_FALSE(AppendFile(folder / "log", AsBytes("line\n")));
  ASSERT_FALSE(AppendFile(folder / "log", {}));
  ASSERT_FALSE(MakeMissingFile(folder / "marker", AsBytes("m")));
  ASSERT_FALSE(MakeMissingFile(folder / "marker", AsBytes("again")));
  SimulateFullDisk(true);
  EXPECT_TRUE(ReplaceFile(folder / "save", AsBytes("two")));
  EXPECT_FALSE(ReplaceFiles(folder.path(), {{folder / "a", ToBytes("aa")}}).empty());
  EXPECT_TRUE(AppendFile(folder / "log", AsBytes("more\n")));
  SimulateFullDisk(false);
  WatchCompletedWrites({});
  ASSERT_FALSE(ReplaceFile(folder / "save", AsBytes("unwatched")));

  const std::vector<std::pair<std::filesystem::path, std::optional<Bytes>>> expected = {
      {folder / "save", ToBytes("one")},   {folder / ".replacing", ToBytes("a.writing\ta\nb.writing\tb\n")},
      {folder / "a", ToBytes("a")},        {folder / "b", ToBytes("b")},
      {folder / "log", ToBytes("line\n")}, {folder / "marker", ToBytes("m")}};
  EXPECT_EQ(told, expected);
}

// Files replaced together are all new after a crash amid their renames, once the next start has finished them.
TEST(FilesTest, ACrashAmidTheRenamesOfFilesReplacedTogetherIsFinishedAtTheNextStart) {
  const TempDir folder;
  std::filesystem::create_directory(folder / "sub");
  const std::map<std::filesystem::path, Bytes> older = {
      {folder / "a", ToBytes("old a")}, {folder / "b", ToBytes("old b")}, {folder / "sub/c", ToBytes("old c")}};
  ASSERT_TRUE(ReplaceFiles(folder.path(), older).empty());
  EXPECT_FALSE(std::filesystem::exists(folder / ".replacing"));
  EXPECT_FALSE(FinishReplacingFiles(folder.path()));

  // The process ends right after the first rename, as a kill would end it.
  struct Crash {};
  WatchCompletedWrites([&](const std::filesystem::path& file) {
    if (file == folder / "a") throw Crash();
  });
  EXPECT_THROW(std::ignore = ReplaceFiles(folder.path(), {{folder / "a", ToBytes("new a")},
                                                          {folder / "b", ToBytes("new b")},
                                                          {folder / "sub/c", ToBytes("new c")}}),
               Crash);
  WatchCompletedWrites({});
  ASSERT_EQ(ReadFile(folder / "a"), ToBytes("new a"));
  ASSERT_EQ(ReadFile(folder / "b"), ToBytes("old b"));
  // The batch's folder holds the note, and no other.
  EXPECT_FALSE(FinishReplacingFiles(folder / "sub"));
  EXPECT_EQ(ReadFile(folder / "sub/c"), ToBytes("old c"));

  EXPECT_FALSE(FinishReplacingFiles(folder.path()));
  EXPECT_EQ(ReadFile(folder / "a"), ToBytes("new a"));
  EXPECT_EQ(ReadFile(folder / "b"), ToBytes("new b"));
  EXPECT_EQ(ReadFile(folder / "sub/c"), ToBytes("new c"));
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path())), 3);
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder / "sub")), 1);
  // Done once: a later start changes nothing.
  ASSERT_TRUE(
      ReplaceFiles(folder.path(), {{folder / "a", ToBytes("newer a")}, {folder / "b", ToBytes("newer b")}}).empty());
  EXPECT_FALSE(FinishReplacingFiles(folder.path()));
  EXPECT_EQ(ReadFile(folder / "b"), ToBytes("newer b"));
}

// The note goes where the caller's next load looks, so a batch with a file outside that folder writes nothing.
TEST(FilesTest, FilesReplacedTogetherWithOneOutsideTheirFolderAreAllRefused) {
  const TempDir folder;
  std::filesystem::create_directory(folder / "save");
  const auto refused = ReplaceFiles(
      folder / "save",
      {{folder / "save/a", ToBytes("a")}, {folder / "other", ToBytes("b")}, {folder / "save/../sly", ToBytes("c")}});
  EXPECT_EQ(refused.size(), 3);
  EXPECT_EQ(refused.at(folder / "other"), std::errc::invalid_argument);
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path())), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "save"));
}

// A bundle's download and its load may write one file at once. Both are held at their flush until both have written,
// and each must still see its own write succeed, leave the file whole, and take up what a crash amid two such writes
// left behind.
TEST(FilesTest, TwoWritersOfOneFileAtOnceBothSucceedAndLeaveOneWholeWrite) {
  const TempDir folder;
  for (const char* leftover : {"bundle.writing", "bundle.writing2"}) {
    ASSERT_FALSE(ReplaceFile(folder / leftover, AsBytes("cut short")));
  }
  const Bytes byOne(1 << 16, 'a');
  const Bytes byOther(1 << 16, 'b');
  std::atomic<int> flushes = 0;
  WatchDiskFlushes([&] {
    ++flushes;
    while (flushes < 2) std::this_thread::yield();
  });
  std::error_code oneError;
  std::map<std::filesystem::path, std::error_code> otherErrors;
  {
    const std::jthread one([&] { oneError = ReplaceFile(folder / "bundle", byOne); });
    const std::jthread other([&] { otherErrors = ReplaceFiles(folder.path(), {{folder / "bundle", byOther}}); });
  }
  WatchDiskFlushes({});

  EXPECT_FALSE(oneError) << oneError.message();
  EXPECT_TRUE(otherErrors.empty());
  const std::optional<Bytes> written = ReadFile(folder / "bundle");
  ASSERT_TRUE(written);
  EXPECT_TRUE(*written == byOne || *written == byOther);
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.path())), 1);
}

// A marker keeps what it first said, and waits for no disk; one that a full disk cut short is not left behind.
TEST(FilesTest, AMissingFileIsMadeOnceWithoutAFlush) {
  const TempDir folder;
  const FlushCount flushes;
  ASSERT_FALSE(MakeMissingFile(folder / "marker", AsBytes("first")));
  ASSERT_FALSE(MakeMissingFile(folder / "marker", AsBytes("second")));
  EXPECT_EQ(ReadFile(folder / "marker"), ToBytes("first"));
  EXPECT_EQ(flushes.onThisThread(), 0);

  SimulateFullDisk(true);
  EXPECT_EQ(MakeMissingFile(folder / "other", AsBytes("text")), std::errc::no_space_on_device);
  SimulateFullDisk(false);
  EXPECT_FALSE(std::filesystem::exists(folder / "other"));
  EXPECT_TRUE(MakeMissingFile(folder / "missing" / "marker", {}));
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
