/*
 * Builds three landmarks from a YAML scene and checks how the camera view, the landmarks' own
 * methods and the save decide their state. Build has to run first in a test, since the list that
 * Landmark indexes is empty until then. The view sets the in-frame flags as frames are stepped,
 * GetPoint reads those flags from the landmarks it is handed, and fades move on with the frames
 * too.
 */
#include "game/photo/photogram_landmark.h"

#include "engine/prefab/prefab.h"
#include "engine/render/sprite_renderer.h"
#include "game/save/progress/city_saves.h"
#include "support/game_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using Mode = PhotogramObject::StateMode;

// Three landmarks: A and B stand in the camera's view (5 wide where they stand), C beside it.
constexpr std::string_view kScene = R"(
children:
  View: {tag: MainCamera, ViewCollider: {base: [-10, -10, 20, 20], distance: 20}}
  A:
    at: [0, 0, 5]
    SpriteRenderer: {}
    BoxCollider: {size: 1}
    PhotogramLandmark: {m_UniqueID: 7, m_Point: 10, m_GlareDemeritRatio: RATIO, m_AlreadyPhotographingMark: Mark}
    children: {Mark: {}}
  B: {at: [1, 0, 5], SpriteRenderer: {}, BoxCollider: {size: 1}, PhotogramLandmark: {m_UniqueID: 8, m_Point: 4}}
  C: {at: [9, 0, 5], SpriteRenderer: {}, BoxCollider: {size: 1}, PhotogramLandmark: {m_UniqueID: 9}}
)";

class PhotogramLandmarkTest : public GameTest {
 protected:
  // The ratio goes into the YAML as text before parsing. The search is case-sensitive, so it finds
  // the placeholder and not the end of m_GlareDemeritRatio.
  void Build(std::string_view ratio = "0.3") {
    std::string yaml(kScene);
    yaml.replace(yaml.find("RATIO"), 5, ratio);
    mAssets.AddStored(Prefab::kKind, "Root", ParseYaml(yaml, "Root.yaml"));
    mAssets.Find<Prefab>("Root")->Instantiate(nullptr);
    for (const char* name : {"A", "B", "C"}) {
      mLandmarks.push_back(SceneObject::Find(name)->GetComponent<PhotogramLandmark>());
    }
    // The tests read the in-frame flags right after Build, so the view gets its frames here.
    StepFrames(2);
  }

  Ref<PhotogramLandmark> Landmark(int index) const { return mLandmarks[index]; }

  AssetTable mAssets;
  std::vector<Ref<PhotogramLandmark>> mLandmarks;
};

TEST_F(PhotogramLandmarkTest, TheCameraViewDecidesWhatIsInFrameAndOtherLandmarksInFrameCostPoints) {
  Build();
  EXPECT_TRUE(Landmark(0)->IsIntoCameraFrame());
  EXPECT_TRUE(Landmark(1)->IsIntoCameraFrame());
  EXPECT_FALSE(Landmark(2)->IsIntoCameraFrame());
  EXPECT_EQ(Landmark(0)->sceneObject().tag(), "Landmark");

  const std::vector<Ref<PhotogramLandmark>> all = mLandmarks;
  // One other in frame, at 0.3 each: 10 x 0.7. Alone, or out of frame, the glare does not count.
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint(all), 7);
  // A list that holds just the landmark itself costs nothing: it does not count as its own glare.
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint({all.begin(), 1}), 10);
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint({}), 10);
  EXPECT_FLOAT_EQ(Landmark(2)->GetPoint(all), 0);
  // C still stands outside the view; the flag alone makes it count. Two others at 0.3 each leave 1
  // - 0.6 = 0.4 of the 10 points.
  Landmark(2)->SetIntoCameraFrame(true);
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint(all), 10 * 0.4f);

  Landmark(1)->transform().SetPosition({30, 0, 30});
  StepFrames(2);
  EXPECT_FALSE(Landmark(1)->IsIntoCameraFrame());
  // B has left, but C's flag set by hand still holds, so one other remains: 10 x 0.7.
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint(all), 7);
}

TEST_F(PhotogramLandmarkTest, TheGlareNeverTakesMoreThanThePoint) {
  Build("0.6");
  // Two others at 0.6 would take 1.2 of the points, giving 10 x -0.2 = -2; the result stops at 0.
  Landmark(2)->SetIntoCameraFrame(true);
  EXPECT_FLOAT_EQ(Landmark(0)->GetPoint(mLandmarks), 0);
}

TEST_F(PhotogramLandmarkTest, AFadeRunsFortyFramesAndANewerOneTakesOverWhereItStands) {
  Build();
  const Ref<SpriteRenderer> sprite = Landmark(0)->GetComponent<SpriteRenderer>();
  sprite->SetAlpha(0);
  Landmark(0)->sceneObject().SetActive(false);

  Landmark(0)->Visible();
  EXPECT_TRUE(Landmark(0)->sceneObject().activeSelf());
  StepFrames(10);
  const float halfway = sprite->alpha();
  // 10 of 40 frames give a quarter of full alpha.
  EXPECT_NEAR(halfway, 0.25f, 0.03f);

  Landmark(0)->Invisible();
  EXPECT_FALSE(Landmark(0)->IsIntoCameraFrame());
  StepFrames(1);
  EXPECT_LT(sprite->alpha(), halfway);
  // From about 0.25, at 1/40 a frame, the way down takes some 10 frames and not another 40, so 21
  // are enough to reach 0 and switch the object off.
  StepFrames(20);
  EXPECT_EQ(sprite->alpha(), 0);
  EXPECT_FALSE(Landmark(0)->sceneObject().activeSelf());

  Landmark(0)->Visible();
  StepFrames(37);
  EXPECT_LT(sprite->alpha(), 1);
  StepFrames(3);
  EXPECT_EQ(sprite->alpha(), 1);
}

TEST_F(PhotogramLandmarkTest, ASecretPhotographedInThisCityIsMarkedOnlyInFocus) {
  Build();
  const Ref<Transform> markTransform = Landmark(0)->transform().Find("Mark");
  ASSERT_TRUE(markTransform);
  const Ref<SceneObject> mark = &markTransform->sceneObject();
  EXPECT_FALSE(mark->activeSelf());

  ASSERT_TRUE(Landmark(0)->ChangeMode(Mode::Focus));
  EXPECT_FALSE(mark->activeSelf());
  StepFrames();
  // 7 is A's m_UniqueID. The mark follows the list when Focus is entered, hence the second change
  // to Focus after the save has changed.
  save().mCitys->GetCitySaveData(player().mCurrentCityID)->PhotographedSecretId = {3, 7};
  ASSERT_TRUE(Landmark(0)->ChangeMode(Mode::Focus));
  EXPECT_TRUE(mark->activeSelf());
  StepFrames();

  ASSERT_TRUE(Landmark(0)->ChangeMode(Mode::Photographing));
  EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
}  // namespace jorvel
