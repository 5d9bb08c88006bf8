#include "engine/prefab/prefab.h"
#include "engine/scene/world.h"
#include "support/content_test.h"

namespace jorvel {
namespace {

// A map's load builds one instance to check it, which then serves as the map: the scenery that it uses is merged into
// it without an instance of its own, which would only be thrown away at the frame's end.
TEST_F(ContentTest, ACityMapsLoadBuildsNoInstanceButTheMapsOwn) {
  for (const char* map : {"001_01", "002_02", "009_01"}) {
    SCOPED_TRACE(map);
    size_t made = 0;
    size_t inMap = 0;
    Finish([&]() -> Task<> {
      const size_t before = Engine::Get<World>().objectCount();
      const std::shared_ptr<Prefab> prefab =
          co_await ResManager::Instance().Load<Prefab>(fmt::format("city/CityController_{}", map));
      made = Engine::Get<World>().objectCount() - before;
      const Ref<SceneObject> instance = prefab->InstantiateInactive();
      inMap = instance->GetComponentsInChildren<Transform>(true).size();
      instance->DiscardDormant();
    });
    EXPECT_GT(inMap, 100u);
    EXPECT_EQ(made, inMap);
    ResManager::Instance().RemoveAddressableCache(fmt::format("city/CityController_{}", map));
    StepFrames();
  }
}

}  // namespace
}  // namespace jorvel
