/*
 * Checks how limited targets are chosen and photographed: happenings by view and priority, stories
 * by their ids, single targets by the id in their setting. The fixture's scene has one main camera
 * and eight targets, and the order of m_Info matters because tests index Info() by position. View
 * lists change only as frames are stepped, so each move of a target is followed by a few frames
 * before anything is read. The last test leaves that scene aside and runs the same happening path
 * on the content of six city maps.
 */
#include "game/photo/views/photogram_limited_camera.h"

#include <map>

#include "engine/base/files.h"
#include "engine/physics/collider.h"
#include "engine/prefab/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/assets/keys/layer_names.h"
#include "support/content_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using Type = PhotogramLimitedCamera::LimitedType;

// The main camera looks down +z from the origin; a target at z 20 is in view, one behind it is not.
constexpr std::string_view kScene = R"(
children:
  Main:
    tag: MainCamera
    Camera: {}
    ViewCollider: {base: [-10, -10, 20, 20], distance: 50}
  Limited:
    PhotogramLimitedCamera:
      m_Info:
        - {m_Setting: {m_ID: low, m_TimeStamp: 100}, m_CameraData: Low, m_LimitedType: Happening, m_HappeningPriority: 2}
        - {m_Setting: {m_ID: highA, m_TimeStamp: 100}, m_CameraData: HighA, m_LimitedType: Happening, m_HappeningPriority: 5}
        - {m_Setting: {m_ID: highB, m_TimeStamp: 100}, m_CameraData: HighB, m_LimitedType: Happening, m_HappeningPriority: 5}
        - {m_Setting: {m_ID: behind, m_TimeStamp: 100}, m_CameraData: Behind, m_LimitedType: Happening, m_HappeningPriority: 9}
        - {m_Setting: {m_ID: tale1, m_TimeStamp: 100}, m_CameraData: Tale1, m_LimitedType: Story, m_StoryID: 4, m_StoryPhotoID: 1}
        - {m_Setting: {m_ID: tale2, m_TimeStamp: 100}, m_CameraData: Tale2, m_LimitedType: Story, m_StoryID: 4, m_StoryPhotoID: 2}
        - {m_Setting: {m_ID: other, m_TimeStamp: 100}, m_CameraData: Other, m_LimitedType: Story, m_StoryID: 5, m_StoryPhotoID: 1}
        - {m_CameraData: Bare, m_LimitedType: Happening}
    children:
      Low: {at: [0, 0, 20], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      HighA: {at: [2, 0, 20], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      HighB: {at: [-2, 0, 20], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Behind: {at: [0, 0, -20], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Tale1: {at: [0, 0, 30], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Tale2: {at: [0, 0, -30], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Other: {at: [0, 0, -40], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Bare: {at: [0, 0, -50], Camera: {}, BoxCollider: {size: [2, 2, 2]}}
      Ufo: {PhotogramLimitedObject: {m_LimitedID: highA}}
      Blank: {PhotogramLimitedObject: {}}
)";

class PhotogramLimitedCameraTest : public ContentTest {
 protected:
  // The frames at the end let the main camera's view find the targets; the tests read its lists
  // without stepping first.
  PhotogramLimitedCameraTest() {
    mAssets.AddStored(Prefab::kKind, "Root", ParseYaml(std::string(kScene), "Root.yaml"));
    mRoot = mAssets.Find<Prefab>("Root")->Instantiate();
    mLimited = mRoot->transform().Find("Limited")->GetComponent<PhotogramLimitedCamera>();
    StepFrames(3);
  }

  // A target, or the main camera.
  Ref<SceneObject> At(const std::string& name) const {
    // Targets are looked up below Limited first, then the name is tried directly below the root,
    // which is how "Main" is found. The name has to exist in one of the two places, as the second
    // result is used unchecked.
    const Ref<Transform> target = mRoot->transform().Find("Limited/" + name);
    return target ? Ref(&target->sceneObject()) : Ref(&mRoot->transform().Find(name)->sceneObject());
  }

  AssetTable mAssets;
  Ref<SceneObject> mRoot;
  Ref<PhotogramLimitedCamera> mLimited;
};

TEST_F(PhotogramLimitedCameraTest, TargetsStartOffAndKnowWhetherTheMainCameraSeesThem) {
  for (const PhotogramLimitedCamera::LimitedInfo& info : mLimited->Info()) {
    EXPECT_FALSE(info.m_CameraData->enabled());
    EXPECT_EQ(info.m_CameraData->cullingMask(), static_cast<uint32_t>(PhotogramLimitedCamera::TargetLayerMask()));
    EXPECT_EQ(info.m_ColliderData->sceneObject().tag(), "LimitedPhotograph");
  }
  // The mask shared by the target cameras leaves out the UI and WithOutStoryDemo layers but keeps
  // LimitedPhotograph, the layer of the objects that belong to a shot.
  const uint32_t mask = static_cast<uint32_t>(PhotogramLimitedCamera::TargetLayerMask());
  EXPECT_EQ(mask & static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::UI)), 0u);
  EXPECT_EQ(mask & static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::WithOutStoryDemo)), 0u);
  EXPECT_NE(mask & static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::LimitedPhotograph)), 0u);
  // The scene gives Ufo no layer, so this one comes from its PhotogramLimitedObject.
  EXPECT_EQ(At("Ufo")->layer(), LayerNameHelper::GetLayer(LayerNameEnum::LimitedPhotograph));

  EXPECT_TRUE(mLimited->HasContainsInMainCamera(Type::Happening));
  // Tale1 at z 30 is enough for this, being within the view distance of 50; the other story
  // targets are behind the camera.
  EXPECT_TRUE(mLimited->HasContainsInMainCamera(Type::Story));
  // The list keeps the order of m_Info, not that of priority. Behind is missing despite its
  // priority of 9, and tale1, though in view, is no happening.
  EXPECT_THAT(mLimited->GetContainsHappeningInMainCamera(), ElementsAre("low", "highA", "highB"));
  // Contains asks whether a camera belongs to a target, not whether it is seen: Tale2 is behind
  // the main camera.
  EXPECT_TRUE(mLimited->Contains(At("Tale2")->GetComponent<Camera>().get()));
  EXPECT_FALSE(mLimited->Contains(At("Main")->GetComponent<Camera>().get()));

  // Out of view, the happening goes out of the list.
  At("HighB")->transform().SetLocalPosition({0, 0, -60});
  StepFrames(2);
  EXPECT_THAT(mLimited->GetContainsHappeningInMainCamera(), ElementsAre("low", "highA"));
}

TEST_F(PhotogramLimitedCameraTest, AHappeningIsOneOfTheHighestInViewAtRandomAndOnlyItsObjectsShow) {
  std::vector<std::optional<std::string>> announced;
  // The handler passes each announced id on to the limited objects. Inactive ones are included in
  // the search, or Ufo, once hidden by a shot of highB, could not be found and shown again for
  // highA.
  mLimited->OnDecideLimitedID().Subscribe(mLimited, [&](const std::optional<std::string>& id) {
    announced.push_back(id);
    for (const Ref<PhotogramLimitedObject>& object : mRoot->GetComponentsInChildren<PhotogramLimitedObject>(true)) {
      object->ReactivateIfEqualID(id);
    }
  });
  std::map<std::string, int> chosen;
  for (int i = 0; i < 40; ++i) {
    // The others are hidden for a shot, and come back into view a frame later.
    StepFrames(2);
    const PhotogramLimitedCamera::Shot shot = Finish(mLimited->PhotographHappening({}));
    ASSERT_TRUE(shot.id);
    ASSERT_TRUE(shot.picture);
    EXPECT_EQ(shot.picture->width(), 512);
    ++chosen[*shot.id];
    // The chosen target stays shown with its camera off, and so do the others.
    for (const PhotogramLimitedCamera::LimitedInfo& info : mLimited->Info()) {
      EXPECT_FALSE(info.m_CameraData->enabled());
      EXPECT_TRUE(info.m_CameraData->sceneObject().activeSelf());
    }
    // Ufo carries the id highA, so it shows for that target alone. Blank has no id and matches
    // neither.
    EXPECT_EQ(At("Ufo")->activeSelf(), *shot.id == "highA");
    EXPECT_FALSE(At("Blank")->activeSelf());
  }
  // The size is checked before the counts are read, because operator[] on the map would add a
  // missing key and make it 2.
  EXPECT_EQ(chosen.size(), 2u) << "priority 2 and the one out of view are never taken";
  // An even draw gives about 20 of the 40 shots to each, so a bound of 8 leaves ample room for
  // chance.
  EXPECT_GT(chosen["highA"], 8);
  EXPECT_GT(chosen["highB"], 8);
  EXPECT_EQ(announced.size(), 40u);

  // With nothing in view, nothing is photographed or announced.
  for (const char* name : {"Low", "HighA", "HighB"}) At(name)->transform().SetLocalPosition({0, 0, -70});
  // Behind is out of view already and Tale1 is a story target, so moving these three leaves no
  // happening to choose from.
  StepFrames(2);
  const PhotogramLimitedCamera::Shot none = Finish(mLimited->PhotographHappening({}));
  EXPECT_FALSE(none.id);
  EXPECT_FALSE(none.picture);
  EXPECT_EQ(announced.size(), 40u);
}

TEST_F(PhotogramLimitedCameraTest, StoryAndLimitedRequestsFindTheirTargetsAndSettingsGoToTheFirstOfTheirId) {
  // A photo id of -1 takes every target of story 4, in the order of m_Info. Tale2 is among them
  // although it is behind the main camera: story shots do not depend on the view.
  const std::vector<PhotogramLimitedCamera::StoryShot> story = Finish(mLimited->PhotographStory(4, -1, {}));
  ASSERT_EQ(story.size(), 2u);
  EXPECT_EQ(story[0].storyPhotoId, 1);
  EXPECT_EQ(story[1].storyPhotoId, 2);
  EXPECT_TRUE(story[0].picture && story[1].picture);
  // A story shot leaves the layer of what stories hide.
  EXPECT_EQ(mLimited->Info()[4].m_CameraData->cullingMask() &
                static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::WithOutStoryDemo)),
            0u);
  EXPECT_EQ(Finish(mLimited->PhotographStory(4, 2, {})).size(), 1u);
  // No target has story 6, and the result is an empty list rather than an error.
  EXPECT_TRUE(Finish(mLimited->PhotographStory(6, -1, {})).empty());

  // Without an id, or with one that no target has, the shot comes back without a picture, and here
  // with a default time stamp.
  const PhotogramLimitedCamera::Shot missing = Finish(mLimited->PhotographLimited(std::nullopt, {}));
  EXPECT_FALSE(missing.picture);
  EXPECT_EQ(missing.timeStamp, DateTime());
  EXPECT_FALSE(Finish(mLimited->PhotographLimited("nobody", {})).picture);

  using Setting = PhotogramLimitedCamera::LimitedSetting;
  Setting later;
  later.m_ID = "tale2";
  later.m_TimeStamp = 500;
  Setting stranger;
  stranger.m_ID = "stranger";
  stranger.m_TimeStamp = 900;
  Setting latest = later;
  latest.m_TimeStamp = 700;
  // Two of these settings share the id tale2, with 500 and then 700, and 700 is what remains. The
  // stranger matches no target and adds none.
  mLimited->SetSettings({later, stranger, latest});
  const PhotogramLimitedCamera::Shot tale = Finish(mLimited->PhotographLimited("tale2", {}));
  EXPECT_TRUE(tale.picture);
  EXPECT_EQ(tale.timeStamp, DateTime::FromUnixSeconds(700));
  const std::vector<Setting> settings = mLimited->CloneSettings();
  ASSERT_EQ(settings.size(), 7u) << "the target without a setting is left out";
  // Bare, the one left out, is last in m_Info, so index 5 is tale2 here as it is in Info().
  EXPECT_EQ(settings[5].m_TimeStamp, 700);

  const PhotogramLimitedCamera::LimitedInfo& info = mLimited->Info()[5];
  // A picture is needed when the given time is older than the setting's stamp of 700: 600 is,
  // while 700 itself is not. Bare has no setting and needs one even at 9999.
  EXPECT_TRUE(info.NeedsPhotograph(DateTime::FromUnixSeconds(600)));
  EXPECT_FALSE(info.NeedsPhotograph(DateTime::FromUnixSeconds(700)));
  EXPECT_TRUE(mLimited->Info()[7].NeedsPhotograph(DateTime::FromUnixSeconds(9999)));
}

// Every map's happenings: turned to a happening's stage, the map's camera sees it, and its picture is taken.
TEST_F(ContentTest, EachCityMapPhotographsTheHappeningOfTheStageInView) {
  // When the variable is set, it names the folder that the pictures are written to; otherwise
  // nothing is written.
  const char* shots = std::getenv("JORVEL_SHOTS");
  for (const char* map : {"001_01", "001_02", "002_01", "002_02", "003_01", "003_02"}) {
    const Ref<SceneObject> root = SceneObject::Create("Map");
    const Ref<SceneObject> main = SceneObject::Create("LookAt", &root->transform());
    main->SetTag("MainCamera");
    main->transform().SetLocalPosition({0, 5.1f, -117});
    main->AddComponent<Camera>();
    main->AddComponent<ViewCollider>()->SetBase({-8, -8, 16, 16});
    main->GetComponent<ViewCollider>()->SetDistance(40);
    const Ref<SceneObject> ring = SceneObject::Create("Background", &root->transform());
    // Stage 3 in front: the ring is turned back by its angle.
    ring->transform().SetLocalEulerAngles({0, 8, 0});
    // The targets hang below the ring, so its 8 degrees turn them all and bring a single happening
    // into the view box, which is 16 wide and 40 deep.
    const Ref<PhotogramLimitedCamera> limited =
        Instantiate(fmt::format("city/limited/Limited_{}", map), &ring->transform())
            ->GetComponent<PhotogramLimitedCamera>();
    StepFrames(3);
    ASSERT_EQ(limited->GetContainsHappeningInMainCamera().size(), 1u) << map;
    const PhotogramLimitedCamera::Shot shot = Finish(limited->PhotographHappening({}));
    ASSERT_TRUE(shot.picture) << map;
    EXPECT_EQ(shot.id, limited->Info()[0].UniqueID()) << map;
    if (shots) {
      // ReplaceFile returns something that tests false on success, hence EXPECT_FALSE.
      EXPECT_FALSE(ReplaceFile(fmt::format("{}/happening_{}.png", shots, map), shot.picture->ReadPixels().EncodePng()));
    }
    root->Destroy();
    // The frame lets the destruction finish before the next map adds its own object tagged
    // MainCamera.
    StepFrames(1);
  }
}

}  // namespace
}  // namespace jorvel
