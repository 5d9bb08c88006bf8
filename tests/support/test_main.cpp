/*
 * Runs all tests with two listeners attached: one gives each test its own settings, data folder
 * and device, the other holds the log against what the test expected. Log messages reach
 * `ErrorWatch` through the listener set in `main`, and the free functions at the end pass the
 * tests' expectations and counts to it through `gWatch`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "engine/base/log.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/logged_errors.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

// Messages may come from any thread, so each method takes the lock.
class ErrorWatch : public testing::EmptyTestEventListener {
 public:
  void Expect(Log::Level level, std::string text) {
    std::scoped_lock lock(mMutex);
    mExpected.push_back({level, std::move(text)});
  }

  void Hear(Log::Level level, std::string_view message) {
    if (level == Log::Level::Debug) return;
    std::scoped_lock lock(mMutex);
    mHeard.emplace_back(level, message);
    // Info is kept for `Count` but needs no expectation.
    if (level == Log::Level::Info) return;
    bool allowed = false;
    // Goes through all expectations without stopping: one message can fulfil several, and one
    // expectation covers any number of messages. It must be set before the message comes.
    for (Expected& expected : mExpected) {
      if (expected.level == level && message.find(expected.text) != std::string_view::npos) {
        allowed = expected.seen = true;
      }
    }
    // An unexpected warning does not fail the test; only an expected one that is missing does.
    if (!allowed && level == Log::Level::Error) ADD_FAILURE() << "Unexpected logged error: " << message;
  }

  int Count(Log::Level level, std::string_view text) {
    std::scoped_lock lock(mMutex);
    return static_cast<int>(std::ranges::count_if(mHeard, [&](const auto& heard) {
      return heard.first == level && heard.second.find(text) != std::string::npos;
    }));
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::scoped_lock lock(mMutex);
    mHeard.clear();
    // The exchange empties the list, so no expectation carries over to the next test.
    for (const Expected& expected : std::exchange(mExpected, {})) {
      if (expected.seen) continue;
      ADD_FAILURE() << "No " << (expected.level == Log::Level::Error ? "error" : "warning")
                    << " was logged that contains: " << expected.text;
    }
  }

 private:
  struct Expected {
    Log::Level level;
    std::string text;
    bool seen = false;
  };

  std::mutex mMutex;
  std::vector<Expected> mExpected;
  std::vector<std::pair<Log::Level, std::string>> mHeard;
};

// Gives each test the default settings, an empty data folder and a new device, so that none sees the player's own.
class FreshPlatform : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    Settings::Current() = {.dataDir = mDataFolder.emplace().path()};
    Device::Install(std::make_shared<LocalDevice>());
  }

  void OnTestEnd(const testing::TestInfo&) override { mDataFolder.reset(); }

 private:
  std::optional<TempDir> mDataFolder;
};

ErrorWatch* gWatch = nullptr;

}  // namespace

void ExpectLoggedError(std::string text) { gWatch->Expect(Log::Level::Error, std::move(text)); }

void ExpectLoggedWarning(std::string text) { gWatch->Expect(Log::Level::Warning, std::move(text)); }

int CountLogged(Log::Level level, std::string_view text) { return gWatch->Count(level, text); }

}  // namespace jorvel

int main(int argc, char** argv) {
  using namespace jorvel;
  // The 0 keeps a video driver already set in the environment, while the 1 below forces silent
  // audio whatever is set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 1);
  testing::InitGoogleMock(&argc, argv);
  gWatch = new ErrorWatch;
  // GoogleTest calls the end events in reverse order, so this watch closes a test after
  // `FreshPlatform` has removed its folder. It also owns and deletes both listeners.
  testing::UnitTest::GetInstance()->listeners().Append(gWatch);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatform);
  Log::SetListener([](Log::Level level, std::string_view message) { gWatch->Hear(level, message); });
  const int result = RUN_ALL_TESTS();
  // Detached here so that nothing logged during exit reaches a watch already deleted.
  Log::SetListener({});
  return result;
}
