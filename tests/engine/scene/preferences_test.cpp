#include "engine/scene/preferences.h"

#include "engine/base/files.h"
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

}  // namespace
}  // namespace jorvel
