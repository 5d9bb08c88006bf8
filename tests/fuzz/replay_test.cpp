// Feeds every seed of tests/fuzz/seeds/TARGET/ to its fuzz target, without libFuzzer: what a fuzzer once found stays
// mended. A finding aborts the test's process, and a logged error fails it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/files.h"
#include "fuzz/fuzz_target.h"
#include "support/engine_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const fuzz::Target& target : fuzz::Targets()) names.emplace_back(target.name);
  std::ranges::sort(names);
  return names;
}

class FuzzReplay : public EngineTest, public testing::WithParamInterface<std::string> {
 protected:
  FuzzReplay() { setenv("JORVEL_FUZZ_CONTENT", (BuildDir() / "content").c_str(), 1); }
};

TEST_P(FuzzReplay, TakesEverySeed) {
  const auto target = std::ranges::find(fuzz::Targets(), GetParam(), &fuzz::Target::name);
  const std::filesystem::path folder = SourceDir() / "tests/fuzz/seeds" / GetParam();
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) seeds.push_back(entry.path());
  std::ranges::sort(seeds);
  ASSERT_FALSE(seeds.empty()) << "A target needs seeds in " << folder;

  for (const std::filesystem::path& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    const std::optional<Bytes> bytes = ReadFile(seed);
    ASSERT_TRUE(bytes);
    target->entry(*bytes);
    // What the readers made is freed between frames.
    StepFrames();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace jorvel
