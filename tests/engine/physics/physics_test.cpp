/*
 * Casts rays at boxes of several layers and shapes, and moves a view volume and a trigger box
 * about to see when entering and leaving are told.
 */
#include "engine/physics/physics.h"

#include "support/prefab_test.h"

namespace jorvel {
namespace {

using PhysicsTest = PrefabTest;

TEST_F(PhysicsTest, ARayHitsTheNearestBoxThatItMay) {
  Build(R"(
children:
  Around: {BoxCollider: {size: 2}}
  View: {at: [0, 0, 1], ViewCollider: {}}
  Far: {at: [0, 0, 20], BoxCollider: {size: 2, isTrigger: true}}
  Flat: {at: [1.2, 0, 10], layer: 8, rotation: 45, scale: [2, 2, 0], BoxCollider: {}}
)");
  const auto cast = [](float y, float maxDistance, uint32_t mask) {
    // The direction has length 5, but distances come out in world units. Around encloses the start
    // and is not hit. Flat, turned by 45 degrees, reaches x = 1.2 - 1.41 = -0.21 at y = 0, but
    // just 0.29 at y = 0.5, where the ray goes on to Far's front at 20 - 1 = 19.
    const auto hit = Physics::Get().Raycast({{0, y, 0}, {0, 0, 5}}, maxDistance, mask);
    return hit ? fmt::format("{} {:.1f}", hit->collider->name(), hit->distance) : "";
  };
  EXPECT_EQ(cast(0, 100, ~0u), "Flat 10.0");
  EXPECT_EQ(cast(0.5f, 100, ~0u), "Far 19.0");
  EXPECT_EQ(cast(0, 100, 1), "Far 19.0");
  EXPECT_EQ(cast(0, 18, 1), "");
}

TEST_F(PhysicsTest, TriggersHearOfEnteringAndLeavingTheView) {
  Build(R"(
children:
  View: {ViewCollider: {base: [-10, -10, 20, 20], distance: 20}}
  Tower: {at: [8, 0, 5], BoxCollider: {size: 2, isTrigger: true}}
  Scenery: {at: [8, 0, 5], BoxCollider: {size: 2}}
)");
  std::string heard;
  const Ref<Collider> tower = At<Collider>("Tower");
  tower->onTriggerEnter.Add(tower, [&](Ref<Collider> other) { heard += "+" + other->name(); });
  tower->onTriggerExit.Add(tower, [&](Ref<Collider> other) { heard += "-" + other->name(); });
  const auto after = [&](auto change) {
    heard.clear();
    change();
    StepFrames(2);
    return heard;
  };
  EXPECT_EQ(after([] {}), "");
  // At depth 6 the view is 3 wide to either side, short of the tower's 7 to 9; turned by 45
  // degrees it looks almost straight at it.
  EXPECT_EQ(after([] { At("View")->SetEulerAngles({0, 45, 0}); }), "+View");
  EXPECT_EQ(after([] { At("Tower")->SetPosition({30, 0, 30}); }), "-View");
  EXPECT_EQ(after([] { At("Tower")->SetPosition({10, 0, 10}); }), "+View");
  EXPECT_EQ(after([] { At("View")->sceneObject().Destroy(); }), "-View");
}

}  // namespace
}  // namespace jorvel
