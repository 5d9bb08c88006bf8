/*
 * Builds a small map from YAML, waits until its background has settled in city mode, and then
 * checks mode poses, photo snapshots and the lists used to rebuild a photo. Mode changes take
 * frames, so each one is followed by stepping until CanChangeMode holds, and only then are
 * positions read or changed. Objects are named by their path below the map's root throughout.
 */
#include "game/city/map/background/city_background.h"

#include "engine/animation/animator.h"
#include "engine/prefab/prefab.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/catalog/baked_content.h"
#include "support/content_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using Mode = CityObject::StateMode;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Scenery under a map, in front of a camera that sees the middle of it.
constexpr std::string_view kScenery = R"(
children:
  Eye: {at: [0, 0, -20], Camera: {fieldOfView: 60}}
  Background:
    CityBackGround:
      m_Children:
        - {m_CacheTransform: Tree}
        - {m_CacheTransform: House}
  Background/Tree: {at: [-3, 0, 0], SpriteRenderer: {sprite: CityStage000_Atlas/StagePoint}}
  Background/House: {at: [3, 0, 0], SpriteRenderer: {sprite: CityStage000_Atlas/StagePoint}}
  Background/Tinted: {at: [0, 3, 0], SpriteRenderer: {sprite: CityStage000_Atlas/StagePoint, color: "#FF8080"}}
  Background/Group: {}
  Background/Group/Kite: {at: [0, -3, 0], SpriteRenderer: {sprite: CityStage000_Atlas/StagePoint}}
  Background/FarAway: {at: [400, 0, 0], SpriteRenderer: {sprite: CityStage000_Atlas/StagePoint}}
  Background/Off: {active: false}
  Background/Off/Under: {}
  Background/Bird: {Animator: {clip: city/life/Twinkle}}
  Background/Bird/Wing: {}
  Background/Boat: {Animator: {clip: city/life/Twinkle}}
)";

// Passed as the root of the hierarchy names, which therefore come back starting at "Background/",
// without the map's own name.
constexpr std::string_view kRoot = "Map/";

class CityBackgroundTest : public ContentTest {
 protected:
  CityBackgroundTest() : mAssets(&mBaked) {
    mAssets.AddStored(Prefab::kKind, "Map", ParseYaml(std::string(kScenery), "Map.yaml"));
    mMap = mAssets.Find<Prefab>("Map")->Instantiate();
    mBackground = mMap->transform().Find("Background")->sceneObject().GetComponent<CityBackGround>();
    // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(StepUntil([&] { return mBackground->Mode() == Mode::City && mBackground->CanChangeMode(); }));
  }

  // The result of Find is dereferenced at once, so the path has to name an object that exists
  // below the map.
  Transform& At(std::string_view path) const { return *mMap->transform().Find(path); }

  static CitySetting::BackgroundSetting Pose(std::string name, Vector3 city, Vector3 photo) {
    CitySetting::BackgroundSetting setting;
    setting.m_HierarchyName = std::move(name);
    setting.m_CityPosition = city;
    setting.m_PhotogramPosition = photo;
    setting.m_PhotogramScale = Vector3(1);
    return setting;
  }

  // Declared before mAssets, which takes its address in the constructor: members are built in this
  // order and destroyed in reverse.
  BakedContent mBaked;
  AssetTable mAssets;
  Ref<SceneObject> mMap;
  Ref<CityBackGround> mBackground;
};

// Each setting takes the first child of its name, so a later setting of the same child wins; a child without one keeps
// its place in both modes.
TEST_F(CityBackgroundTest, EachModePutsTheChildrenIntoTheirPoseOfTheLastSettingThatNamesThem) {
  mBackground->SetSettings(
      {Pose("Tree", {1, 0, 0}, {2, 0, 0}), Pose("Nowhere", {9, 9, 9}, {9, 9, 9}), Pose("Tree", {5, 0, 0}, {6, 0, 0})});
  // The background is already in city mode when the settings arrive, so the mode is asked for
  // again before the pose is read.
  mBackground->ChangeMode(Mode::City, true);
  ASSERT_TRUE(StepUntil([&] { return mBackground->CanChangeMode(); }));
  EXPECT_EQ(At("Background/Tree").localPosition(), Vector3(5, 0, 0));
  mBackground->ChangeMode(Mode::Photogram, true);
  ASSERT_TRUE(StepUntil([&] { return mBackground->CanChangeMode(); }));
  EXPECT_EQ(At("Background/Tree").localPosition(), Vector3(6, 0, 0));
  EXPECT_EQ(At("Background/House").localPosition(), Vector3(3, 0, 0));
  // Three settings went in and one comes back: "Nowhere" names no child, and the second "Tree"
  // replaced the first.
  ASSERT_EQ(mBackground->CloneSettings().size(), 1u);
  EXPECT_EQ(mBackground->CloneSettings()[0].m_CityPosition, Vector3(5, 0, 0));
}

// After photo mode has taken its baseline, a photo keeps what moved and what is tinted, and only what a camera sees;
// a moved object's moved parent comes with it.
TEST_F(CityBackgroundTest, ASnapshotHoldsTheSeenObjectsThatMovedOrAreTintedWithTheirMovedParents) {
  mBackground->ChangeMode(Mode::Photogram, true);
  ASSERT_TRUE(StepUntil([&] { return mBackground->CanChangeMode(); }));
  StepFrames(2);
  // These moves must come after the baseline, or they would be part of it. The kite shifts by 1 in
  // x within a group that sinks by 1, which puts it at (1, -4, 0) in the world.
  At("Background/Group").SetLocalPosition({0, -1, 0});
  At("Background/Group/Kite").SetLocalPosition({1, -3, 0});
  At("Background/FarAway").SetLocalPosition({401, 0, 0});
  StepFrames(2);

  const CityBackGround::Snapshot snapshot = mBackground->GetTransformData(kRoot);
  std::vector<std::string> names;
  for (const auto& [name, entry] : snapshot) names.push_back(name);
  // FarAway moved too, but at x 401 it is far outside a 60 degree view from 20 units away, which
  // reaches about 11.5 units from the middle along the measured axis. Tree and House neither moved
  // nor carry a tint.
  EXPECT_THAT(names, UnorderedElementsAre("Background/Tinted", "Background/Group", "Background/Group/Kite"));
  EXPECT_TRUE(std::dynamic_pointer_cast<CityTransformData::TransformData>(snapshot.at("Background/Group")));
  const auto kite =
      std::dynamic_pointer_cast<CityTransformData::RendererTransformData>(snapshot.at("Background/Group/Kite"));
  ASSERT_TRUE(kite);
  // The position is relative to the group, not the world's (1, -4, 0), so the group's own entry is
  // needed to place the kite again.
  EXPECT_EQ(kite->LocalPosition, Vector3(1, -3, 0));
  const auto tinted =
      std::dynamic_pointer_cast<CityTransformData::RendererTransformData>(snapshot.at("Background/Tinted"));
  ASSERT_TRUE(tinted);
  EXPECT_NE(tinted->VertexColor, Color::White());
}

TEST_F(CityBackgroundTest, ARebuiltPhotoListsWhatIsSwitchedOffAndStopsTheAnimatorsItDoesNotName) {
  // Only the object switched off itself, not what is off through it.
  EXPECT_THAT(mBackground->GetInactiveHierarchy(kRoot), ElementsAre("Background/Off"));

  // Bird keeps running because a path below it is named, though Bird itself is not.
  // "Elsewhere/Boat" shares only its last part with Background/Boat, so Boat is switched off. The
  // inactive list is read before this call, while Off is still the only object switched off.
  mBackground->DisactiveAnimator(kRoot, {"Background/Bird/Wing", "Elsewhere/Boat"});
  EXPECT_TRUE(At("Background/Bird").sceneObject().activeSelf());
  EXPECT_FALSE(At("Background/Boat").sceneObject().activeSelf());
}

}  // namespace
}  // namespace jorvel
