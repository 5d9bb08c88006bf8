// What the baker costs: all of content/ from an empty folder and cache, and again once one prefab has changed. It bakes
// a copy of the content/ folder where it is started, so run it from the project's folder.
#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "tools/bake/bake.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// A prefab of the benchmark's own, so that no edit of the real content can break the measurement.
constexpr std::string_view kEditedPrefab = "prefabs/bench/Edited.yaml";

void WriteEditedPrefab(const fs::path& sources, int width) {
  fs::create_directories((sources / kEditedPrefab).parent_path());
  std::ofstream(sources / kEditedPrefab) << fmt::format("size: [{}, 10]\n", width);
}

void BakeOrThrow(const BakeOptions& options) {
  const BakeResult result = Bake(options);
  if (!result.problems.empty()) throw std::runtime_error("the content does not bake: " + result.problems.front());
}

void MeasureBake(BenchReport& report) {
  const fs::path original = fs::current_path() / "content";
  if (!fs::is_directory(original)) throw std::runtime_error("run the bake benchmark beside the content/ folder");
  const fs::path folder = fs::temp_directory_path() / fmt::format("jorvel-bench-bake-{}", getpid());
  const fs::path sources = folder / "content";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(original, sources, fs::copy_options::recursive);
  WriteEditedPrefab(sources, 10);

  int bakes = 0;
  report.Add("bake_from_nothing_ms", MedianMilliseconds(1, [&] {
               const fs::path fresh = folder / fmt::format("fresh{}", ++bakes);
               BakeOrThrow({sources, fresh / "baked", fresh / "cache"});
             }));
  const BakeOptions options{sources, folder / "baked", folder / "cache"};
  BakeOrThrow(options);
  int width = 10;
  report.Add("bake_one_prefab_ms", MedianMilliseconds(5, [&] {
               WriteEditedPrefab(sources, ++width);
               BakeOrThrow(options);
             }));
  fs::remove_all(folder);
}

const Benchmark kBake("bake", "baking content/ from nothing, and after an edit of one prefab", MeasureBake);

}  // namespace
}  // namespace jorvel
