#include <fstream>

#include "engine/prefab/prefab.h"
#include "game/assets/catalog/baked_content.h"
#include "support/content_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using EveryPrefabTest = ContentTest;

// A template that other prefabs use, and that nothing shows alone.
bool IsAbstract(const std::string& address) {
  std::ifstream source(SourceDir() / "content/prefabs" / (address + ".yaml"));
  for (std::string line; std::getline(source, line);) {
    if (line == "abstract: true") return true;
  }
  return false;
}

// What any screen loads: each prefab of the baked game, downloadable or built in, wakes on a canvas, lives a few frames
// without an error, and goes again.
TEST_F(EveryPrefabTest, WakesAndLivesAFewFrames) {
  BakedContent all;
  int prefabs = 0;
  for (const CatalogType type : {CatalogType::BuiltIn, CatalogType::External}) {
    for (const auto& [address, bundle] : all.catalog(type).AddressMap) {
      if (!all.Load<Prefab>(address) || IsAbstract(address)) continue;
      ++prefabs;
      SCOPED_TRACE(address);
      const Ref<Transform> canvas = MakeCanvas();
      try {
        // As the game loads it.
        EXPECT_TRUE(Load<Prefab>(address)->Instantiate(canvas));
        StepFrames(3);
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
      }
      canvas->sceneObject().Destroy();
      StepFrames(1);
    }
  }
  EXPECT_GT(prefabs, 500);
}

}  // namespace
}  // namespace jorvel
