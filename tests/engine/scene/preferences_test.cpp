#include "engine/scene/preferences.h"

#include <thread>

#include "engine/base/files.h"
#include "engine/codec/json.h"
#include "support/engine_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

TEST(Preferences, OutliveTheEngineAndADamagedFileIsKept) {
  const TempDir folder;
  const EngineOptions options{.preferencesFile = folder / "preferences.json"};
  std::optional<Engine> engine(options);
  Preferences::SetInt("count", 3);
  Preferences::SetFloat("volume", 1);
  Preferences::SetString("name", "トルビー");
  ASSERT_TRUE(Preferences::Flush());

  engine.emplace(options);
  EXPECT_EQ(Preferences::GetInt("count"), 3);
  EXPECT_EQ(Preferences::GetFloat("volume"), 1);
  EXPECT_EQ(Preferences::GetString("name"), "トルビー");
  EXPECT_EQ(Preferences::GetInt("name", -1), -1);

  ASSERT_FALSE(ReplaceFile(options.preferencesFile, AsBytes("{\"cou")));
  engine.emplace(options);
  EXPECT_FALSE(Preferences::HasKey("count"));
  EXPECT_TRUE(std::filesystem::exists(folder / "preferences.json.damaged"));
}

struct PreferencesFolder {
  TempDir folder;
  std::filesystem::path file = folder / "preferences.json";
};

// The disk is waited for behind the frame: on a slow one, a flush would otherwise hold the frame for as long.
class PreferencesOnDisk : protected PreferencesFolder, public EngineTest {
 protected:
  PreferencesOnDisk() : EngineTest({.deterministic = true, .wallClock = kStartOfTest, .preferencesFile = file}) {}
  ~PreferencesOnDisk() override {
    mEngine.reset();
    SimulateFullDisk(false);
  }

  int64_t CountOnDisk() const { return ParseJson(AsText(ReadFile(file).value_or(Bytes()))).At("count").AsInt64(); }

  bool Written(const Completion<bool>& written) {
    EXPECT_TRUE(StepUntil([&] { return written.Ready(); }));
    return written.Result();
  }

  FlushCount mFlushes;
};

TEST_F(PreferencesOnDisk, AreFlushedOnAnotherThreadAndTheirWriteIsToldOnALaterFrame) {
  Preferences::SetInt("count", 3);
  EXPECT_TRUE(Preferences::Flush());
  EXPECT_EQ(mFlushes.onThisThread(), 0);

  Preferences::SetInt("count", 4);
  EXPECT_TRUE(Written(Preferences::FlushAndWait()));
  EXPECT_EQ(CountOnDisk(), 4);
  EXPECT_EQ(mFlushes.onThisThread(), 0);
  EXPECT_GT(mFlushes.elsewhere(), 0);
  EXPECT_TRUE(Written(Preferences::FlushAndWait())) << "nothing changed, and the last write held";
}

TEST_F(PreferencesOnDisk, AWriteThatFailedIsToldAndTheNextFlushTriesAgain) {
  ExpectLoggedWarning("The preferences cannot be written");
  SimulateFullDisk(true);
  Preferences::SetInt("count", 3);
  EXPECT_FALSE(Written(Preferences::FlushAndWait()));
  EXPECT_FALSE(Written(Preferences::FlushAndWait())) << "tried again, and the disk is still full";
  EXPECT_FALSE(Preferences::Flush());
  StepFrames();
  EXPECT_FALSE(std::filesystem::exists(file));

  SimulateFullDisk(false);
  EXPECT_TRUE(Written(Preferences::FlushAndWait()));
  EXPECT_EQ(CountOnDisk(), 3);
  EXPECT_TRUE(Preferences::Flush());
}

TEST_F(PreferencesOnDisk, TheEnginesEndWaitsForAWriteUnderWayAndWritesWhatChangedSince) {
  // Slow, so that the write would land after the last one if that did not wait for it.
  WatchDiskFlushes([mainThread = std::this_thread::get_id()] {
    if (std::this_thread::get_id() != mainThread) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  Preferences::SetInt("count", 1);
  Preferences::Flush();
  Preferences::SetInt("count", 2);
  mEngine.reset();
  EXPECT_EQ(CountOnDisk(), 2);
}

// As a save's answer does when the engine goes: no later frame would settle a write begun then.
struct FlushesWhenDestroyed : Component {
  void OnDestroy() override {
    Preferences::SetInt("count", 5);
    Preferences::Flush();
  }
};

TEST_F(PreferencesOnDisk, AFlushWhileTheEngineGoesIsWrittenByItsEnd) {
  SceneObject::Create("Saver")->AddComponent<FlushesWhenDestroyed>();
  Preferences::SetInt("count", 4);
  EXPECT_TRUE(Written(Preferences::FlushAndWait()));
  const int elsewhere = mFlushes.elsewhere();
  mEngine.reset();
  EXPECT_EQ(CountOnDisk(), 5);
  EXPECT_EQ(mFlushes.elsewhere(), elsewhere) << "written by the engine's end, on this thread";
}

// As the save's writer does when it ends with a file still to write: it notes there that the file is written.
struct NotesWhenEnded : System {
  ~NotesWhenEnded() override {
    if (Engine::Find<Preferences>()) Preferences::SetInt("count", 6);
  }
};

TEST_F(PreferencesOnDisk, ASystemMadeBeforeAnyoneAskedForThemStillWritesThemAsItEnds) {
  Engine::Get<NotesWhenEnded>();
  Preferences::SetInt("count", 4);
  mEngine.reset();
  EXPECT_EQ(CountOnDisk(), 6);
}

}  // namespace
}  // namespace jorvel
