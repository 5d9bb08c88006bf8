// The city's map through the stages played from it: loaded once, and only the map of now kept.
#include "engine/prefab/prefab.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

class CityMapLoadingTest : public LaunchTest {};

TEST_F(CityMapLoadingTest, TheMapIsKeptThroughAStageAndNoOtherMapWithIt) {
  constexpr std::string_view kDayMap = "CityController_001_01";
  constexpr std::string_view kNightMap = "CityController_001_02";
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  ResManager& assets = ResManager::Instance();
  const std::shared_ptr<Prefab> shown = assets.TakeCached<Prefab>(std::string(kDayMap));
  ASSERT_TRUE(shown);
  // Kept as the map of now is, as if the player had been there by night before.
  ASSERT_TRUE(Finish(assets.Load<Prefab>(std::string(kNightMap), CachePriority::Manual)));

  Play("clear 1");
  EXPECT_EQ(assets.TakeCached<Prefab>(std::string(kDayMap)), shown) << "the map was loaded again";
  EXPECT_FALSE(assets.TakeCached<Prefab>(std::string(kNightMap)));
}

// The map of a launch is built while the city's stages load, and wakes, whole, only once they are in place.
TEST_F(CityMapLoadingTest, TheMapIsBuiltWhileTheStagesLoadAndWakesAfter) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Launch();
  const auto maps = [] { return SceneObject::FindAllOfType<CityController>(true); };
  bool wokeEarly = false;
  Until([&] {
    const bool placed = GameMain::Statics().mCurrentCityStageDatas != nullptr;
    for (const Ref<CityController>& map : maps()) wokeEarly |= !placed && map->sceneObject().activeInHierarchy();
    return placed;
  });
  EXPECT_EQ(maps().size(), 1u) << "the map's build had not begun";
  EXPECT_FALSE(wokeEarly);
  Play("until state City");
  ASSERT_EQ(maps().size(), 1u);
  EXPECT_TRUE(maps().front()->sceneObject().activeInHierarchy());
}

}  // namespace
}  // namespace jorvel
