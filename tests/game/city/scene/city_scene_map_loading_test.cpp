// The city's map through the stages played from it: loaded once, and only the map of now kept.
#include "engine/prefab/prefab.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

class CityMapLoadingTest : public LaunchTest {};

// A map that is being built stands alone, and goes under the controller as its last part is built.
bool Whole(const CityController& map) { return static_cast<bool>(map.transform().parent()); }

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

// The map of a launch is built while the city's stages load, and wakes, whole, only once they are in place, and in a
// frame after that of its last part.
TEST_F(CityMapLoadingTest, TheMapIsBuiltWhileTheStagesLoadAndWakesAfter) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Launch();
  const auto maps = [] { return SceneObject::FindAllOfType<CityController>(true); };
  bool wokeEarly = false;
  bool wokeAsItWasFinished = false;
  // As the frame before ended.
  bool wasWhole = false;
  Until([&] {
    const bool placed = GameMain::Statics().mCurrentCityStageDatas != nullptr;
    if (maps().size() != 1) return false;
    const CityController& map = *maps().front();
    const bool awake = map.sceneObject().activeInHierarchy();
    wokeEarly |= awake && !placed;
    wokeAsItWasFinished |= awake && !wasWhole;
    wasWhole = Whole(map);
    return awake;
  });
  EXPECT_FALSE(wokeEarly) << "the map woke before the stages were in place";
  EXPECT_FALSE(wokeAsItWasFinished) << "the map woke in the frame of its last part";
  Play("until state City");
  ASSERT_EQ(maps().size(), 1u);
  EXPECT_TRUE(maps().front()->sceneObject().activeInHierarchy());
}

}  // namespace
}  // namespace jorvel
