#include "engine/prefab/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/catalog/baked_content.h"
#include "game/city/city_constants.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "support/content_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using EffectFrom = CityStagePointSetting::EffectFrom;
using Define::City::TimeZone;

constexpr int kPoints = 6;

// A ring of real stage points laid out as the map lays them: pivot i turned by -4i degrees, its point 95 units out.
std::string RingYaml(int points = kPoints) {
  std::string stages;
  std::string children;
  for (int i = 0; i < points; ++i) {
    stages += (i ? ", " : "") + std::string("P") + std::to_string(i) + "/Point";
    children += "      P" + std::to_string(i) + ": {rotation: [0, " + std::to_string(-4 * i) +
                ", 0], children: {Point: {use: city/points/CityStagePoint, at: [0, 0, -95]}}}\n";
  }
  return "children:\n  Ring:\n    CityStagePointController: {m_CreateStageCount: " + std::to_string(points) +
         ", m_Stages: [" + stages + "]}\n    children:\n" + children;
}

class CityStagePointsTest : public ContentTest {
 protected:
  CityStagePointsTest() : mAssets(&mBaked) {}

  // The city's save is written first, so that a restart shows what the ring itself saved.
  Ref<CityStagePointController> MakeRing(int unlocked, int revealed = 1, int cityId = 1, int points = kPoints) {
    const auto city = save().mCitys->GetCitySaveData(cityId);
    // The special mode is played by night only.
    const TimeZone zone = cityId == Define::City::CITY_ID_JORVEL ? TimeZone::Night : TimeZone::Day;
    city->ProgressStageUnlockStatus(zone, unlocked);
    city->WatchShowStageButtonStep = revealed;
    save().SaveCityData(true);
    player().mCurrentCityID = cityId;
    player().mCurrentTimeZone = zone;
    mAssets.AddStored(Prefab::kKind, "Map", ParseYaml(RingYaml(points), "Map.yaml"));
    const Ref<SceneObject> map = mAssets.Find<Prefab>("Map")->Instantiate();
    const Ref<CityStagePointController> ring =
        map->transform().Find("Ring")->sceneObject().GetComponent<CityStagePointController>();
    ring->TimeZone = zone;
    ring->Initialize(Load<SpriteAtlas>(AddressableKeyEnum::CityStage000_Atlas), 0);
    ring->StageSettingKey = AddressableKeyEnum::CityStage000_Setting;
    ring->CityID = cityId;
    EXPECT_TRUE(StepUntil([&] { return ring->CanUpdateContents() && ring->Mode() == CityObject::StateMode::City; }));
    return ring;
  }

  std::vector<EffectFrom> Kinds(const Ref<CityStagePointController>& ring) const {
    std::vector<EffectFrom> kinds;
    for (int i = 0; i < ring->StageCount(); ++i) kinds.push_back(ring->StagePoint(i)->EffectType);
    return kinds;
  }

  BakedContent mBaked;
  AssetTable mAssets;
};

TEST_F(CityStagePointsTest, ARefreshGivesEachPointItsLookAndNumberAndTheStarsEarned) {
  save().mStages->GetPuzzleStageSave(StageIDHelper::OrderIDToStageID(1, 1), TimeZone::Day)->SetStar(2);
  const Ref<CityStagePointController> ring = MakeRing(2, 0);
  // By day only stage 1 shows before the first group is revealed.
  EXPECT_EQ(Kinds(ring)[0], EffectFrom::Unlocked);
  EXPECT_EQ(Kinds(ring)[1], EffectFrom::Hide);

  const Ref<CityStagePoint> first = ring->StagePoint(0);
  EXPECT_EQ(first->DisplayStageId, 1);
  std::vector<std::string> stars;
  for (const char* star : {"Stars/Star1", "Stars/Star2", "Stars/Star3"}) {
    stars.push_back(first->transform().Find(star)->sceneObject().GetComponent<SpriteRenderer>()->sprite()->name());
  }
  EXPECT_THAT(stars, testing::ElementsAre(testing::HasSubstr("StageStar"), testing::HasSubstr("StageStar"),
                                          testing::HasSubstr("StageStarEmpty")));
  EXPECT_THAT(stars[1], testing::Not(testing::HasSubstr("Empty")));
}

// A ring shows its own city and zone, wherever the player is: the album draws a photograph again on a map of the city
// and zone it was taken in, while the player may be in another, by night, or in the special mode. The stars are those
// earned there, and the points those revealed there: by day, before the first group is revealed, stage 1 alone.
TEST_F(CityStagePointsTest, TheRingShowsItsOwnCityAndZoneWhereverThePlayerIs) {
  save().mStages->GetPuzzleStageSave(StageIDHelper::OrderIDToStageID(2, 1), TimeZone::Day)->SetStar(3);
  const Ref<CityStagePointController> ring = MakeRing(2, 0, 2);
  for (const auto& [city, zone] : {std::pair{2, TimeZone::Day}, std::pair{1, TimeZone::Night},
                                   std::pair{Define::City::CITY_ID_JORVEL, TimeZone::Night}}) {
    SCOPED_TRACE(city);
    player().mCurrentCityID = city;
    player().mCurrentTimeZone = zone;
    Finish(ring->UpdateContentsAsync({}));
    const Ref<CityStagePoint> first = ring->StagePoint(0);
    for (const char* star : {"Stars/Star1", "Stars/Star2", "Stars/Star3"}) {
      const Ref<SpriteRenderer> image = first->transform().Find(star)->sceneObject().GetComponent<SpriteRenderer>();
      EXPECT_EQ(image->sprite()->name(), "StageStar") << star;
    }
    EXPECT_EQ(Kinds(ring)[0], EffectFrom::Unlocked);
    EXPECT_EQ(Kinds(ring)[1], EffectFrom::Hide);
  }
}

// A photograph's snapshot holds every part of the ring that shows, so that the map rebuilt from it shows the same:
// the lit look of a story balloon and not the grey one, and nothing of what was switched off. An event's balloon is
// kept in its place but not shown: a rebuilt map has no event to draw it from.
TEST_F(CityStagePointsTest, TheRingsSnapshotHoldsWhatShowsAndNothingThatDoesNot) {
  const Ref<CityStagePointController> ring = MakeRing(2);
  const Ref<Transform> pivot = ring->transform().Find("P0");
  const Ref<SceneObject> balloon = Instantiate("city/points/CityStoryBalloon", pivot);
  balloon->SetName("StoryBalloon");
  balloon->transform().Find("Frame/Read")->sceneObject().GetComponent<SpriteRenderer>()->SetEnabled(true);
  balloon->transform().Find("Frame/Unread")->sceneObject().GetComponent<SpriteRenderer>()->SetEnabled(false);
  ring->transform().Find("P1")->sceneObject().SetActive(false);
  // An event's balloon, as the city scene lays it on.
  ring->StagePoint(0)->transform().Find("Balloon")->sceneObject().GetComponent<SpriteRenderer>()->SetEnabled(true);
  const std::string root = ring->transform().parent()->Path() + "/";
  const CityStagePointController::Snapshot snapshot = ring->GetTransformData(root);

  const auto kindOf = [&](const std::string& path) -> std::string {
    const auto* entry = snapshot.Find(path);
    if (!entry) return "none";
    if (dynamic_cast<const CityTransformData::RendererTransformData*>(entry->get())) return "shown";
    if (dynamic_cast<const CityTransformData::RectTransformData*>(entry->get())) return "rect";
    return "placed";
  };
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Ring", "placed"},
      {"Ring/P0", "placed"},
      {"Ring/P0/StoryBalloon", "placed"},
      {"Ring/P0/StoryBalloon/Frame", "shown"},
      {"Ring/P0/StoryBalloon/Frame/Read", "shown"},
      {"Ring/P0/StoryBalloon/Frame/Unread", "placed"},
      {"Ring/P0/Point/Button/Face/Number", "rect"},
      {"Ring/P0/Point/Balloon", "placed"},
      {"Ring/P1", "none"},
      {"Ring/P1/Point", "none"},
  };
  for (const auto& [path, kind] : expected) EXPECT_EQ(kindOf(path), kind) << path;
  const auto& read =
      dynamic_cast<const CityTransformData::RendererTransformData&>(**snapshot.Find("Ring/P0/StoryBalloon/Frame/Read"));
  EXPECT_EQ(read.VertexColor,
            balloon->transform().Find("Frame/Read")->sceneObject().GetComponent<SpriteRenderer>()->color());
  EXPECT_EQ(snapshot.Find("Ring/P0/StoryBalloon")->get()->LocalPosition, balloon->transform().localPosition());
}

// A free photograph is the map camera's view: a stage that lies wholly outside it is left out of the snapshot, which
// would otherwise hold some twenty entries for each of the city's stages.
TEST_F(CityStagePointsTest, TheRingsSnapshotForACameraLeavesOutTheStagesItCannotSee) {
  const Ref<CityStagePointController> ring = MakeRing(2);
  // At the ring's middle, looking at the first point, with a view so narrow that the farther ones fall outside.
  const Ref<SceneObject> eyeObject = SceneObject::Create("Eye");
  eyeObject->transform().SetLocalEulerAngles({0, 180, 0});
  const Ref<Camera> eye = eyeObject->AddComponent<Camera>();
  eye->SetOrthographic(false);
  eye->SetFieldOfView(6);
  const std::string root = ring->transform().parent()->Path() + "/";
  const CityStagePointController::Snapshot all = ring->GetTransformData(root);
  const CityStagePointController::Snapshot seen = ring->GetTransformData(root, eye.get());
  for (const std::string path : {"Ring", "Ring/P0", "Ring/P0/Point", "Ring/P0/Point/Button/Face/Number"}) {
    EXPECT_NE(seen.Find(path), nullptr) << path;
  }
  for (const std::string path : {"Ring/P3", "Ring/P4/Point", "Ring/P5/Point/Button/Face/Number"}) {
    EXPECT_NE(all.Find(path), nullptr) << path;
    EXPECT_EQ(seen.Find(path), nullptr) << path;
  }
  EXPECT_LT(seen.size() * 2, all.size());
}

TEST_F(CityStagePointsTest, TheUnlockRunUnlocksTheLockedPointsInTurnAndSavesTheNewProgress) {
  const Ref<CityStagePointController> ring = MakeRing(3);
  EXPECT_THAT(Kinds(ring), testing::ElementsAre(EffectFrom::Unlocked, EffectFrom::Unlocked, EffectFrom::Unlocked,
                                                EffectFrom::Locked, EffectFrom::Locked, EffectFrom::Locked));
  Task<> run = ring->PlayStageClearAnimationAsyncIfNeed(2, 4, 0.5f, false, {});
  EXPECT_TRUE(ring->IsPlayingEffect());
  // The steps start 0.25 s apart: stage 4 at 0.25 s, stage 5 at 0.5 s.
  StepSeconds(0.3);
  EXPECT_EQ(ring->StagePoint(3)->EffectType, EffectFrom::Unlocked);
  EXPECT_EQ(ring->StagePoint(4)->EffectType, EffectFrom::Locked);
  ASSERT_TRUE(StepUntil([&] { return run.Ready(); }, 2));
  EXPECT_FALSE(ring->IsPlayingEffect());
  EXPECT_EQ(ring->StagePoint(4)->EffectType, EffectFrom::Unlocked);
  EXPECT_EQ(ring->StagePoint(5)->EffectType, EffectFrom::Locked);

  RestartGame();
  EXPECT_EQ(save().mCitys->GetCitySaveData(1)->GetLastUnlockStageOrderId(TimeZone::Day), 5);
}

TEST_F(CityStagePointsTest, ACancelledOrEmptyUnlockRunRecordsNothing) {
  const Ref<CityStagePointController> ring = MakeRing(3);
  CancellationSource cancel;
  Task<> run = ring->PlayStageClearAnimationAsyncIfNeed(2, 5, 1, false, cancel.token());
  StepSeconds(0.4);
  cancel.Cancel();
  StepFrames(2);
  EXPECT_TRUE(run.Ready());
  EXPECT_EQ(ring->StagePoint(3)->EffectType, EffectFrom::Unlocked);
  EXPECT_EQ(ring->StagePoint(5)->EffectType, EffectFrom::Locked);
  EXPECT_EQ(save().mCitys->GetCitySaveData(1)->GetLastUnlockStageOrderId(TimeZone::Day), 3);

  Finish(ring->PlayStageClearAnimationAsyncIfNeed(0, 0, 0, false, {}));
  RestartGame();
  EXPECT_EQ(save().mCitys->GetCitySaveData(1)->GetLastUnlockStageOrderId(TimeZone::Day), 3);
}

// Each hidden point opens about when the camera, sweeping from the selected stage to the last of the group, reaches
// it: with a linear sweep of 1 s from stage index 1 to 5, at 0, 0.25, 0.5, 0.75 and 1 s. A sweep that starts at the
// group's end opens its first point at once and the rest at its end; one that starts beyond it opens all at once.
TEST_F(CityStagePointsTest, TheRevealOpensTheHiddenPointsInTimeWithTheCamerasSweep) {
  struct Case {
    int startScroll;
    double at;
    std::vector<EffectFrom> kinds;
  };
  constexpr EffectFrom Hide = EffectFrom::Hide;
  constexpr EffectFrom Shown = EffectFrom::Locked;
  const std::vector<Case> cases{
      {1, 0.3, {EffectFrom::Unlocked, Shown, Shown, Hide, Hide, Hide}},
      {1, 0.8, {EffectFrom::Unlocked, Shown, Shown, Shown, Shown, Hide}},
      {5, 0.5, {EffectFrom::Unlocked, Shown, Hide, Hide, Hide, Hide}},
      {7, 0.05, {EffectFrom::Unlocked, Shown, Shown, Shown, Shown, Shown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sweep from " << c.startScroll << ", after " << c.at << " s");
    const Ref<CityStagePointController> ring = MakeRing(1, 0);
    ASSERT_EQ(Kinds(ring), (std::vector<EffectFrom>{EffectFrom::Unlocked, Hide, Hide, Hide, Hide, Hide}));
    ring->PlayStageShowAnimationAsyncIfNeed(c.startScroll, 1, 5, 1, Ease::Linear, {});
    StepSeconds(c.at);
    EXPECT_EQ(Kinds(ring), c.kinds);
    ASSERT_TRUE(StepUntil([&] { return !ring->IsPlayingEffect(); }, 2));
    EXPECT_EQ(Kinds(ring), (std::vector<EffectFrom>{EffectFrom::Unlocked, Shown, Shown, Shown, Shown, Shown}));
    ring->transform().parent()->sceneObject().Destroy();
    StepFrames();
  }
}

TEST_F(CityStagePointsTest, TheSpecialModesRingRelabelsItsPointsAsTheViewerGoesRound) {
  save().mJorvelModeSaves->mClearCount = 5;
  const Ref<CityStagePointController> ring = MakeRing(1, 1, Define::City::CITY_ID_JORVEL, 60);
  const auto labels = [&] {
    std::vector<int> shown;
    for (int i = 0; i < ring->StageCount(); ++i) {
      if (!ring->StagePoint(i)->IsHide) shown.push_back(ring->StagePoint(i)->DisplayStageId);
    }
    std::ranges::sort(shown);
    return shown;
  };
  const auto range = [](int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
  };
  // Within 90 degrees of the viewer, 22 stages either way; nothing below stage 1.
  ring->UpdateContentsItem(1);
  EXPECT_EQ(labels(), range(1, 23));
  ring->UpdateContentsItem(30);
  EXPECT_EQ(labels(), range(8, 52));
  // A point keeps its label until it is 37.5 stages away, then jumps by the whole ring.
  EXPECT_EQ(ring->StagePoint(38)->DisplayStageId, 39);
  EXPECT_EQ(ring->StagePoint(45)->DisplayStageId, 46);
  ring->UpdateContentsItem(50);
  EXPECT_EQ(labels(), range(28, 72));
  EXPECT_EQ(ring->StagePoint(5)->DisplayStageId, 66);
  EXPECT_EQ(ring->StagePoint(5)->EffectType, EffectFrom::Locked);
}

TEST_F(CityStagePointsTest, TheRingStandsOnTheStripsTapZones) {
  const Ref<CityStagePointController> ring = MakeRing(3);
  const Ref<CityCamera> camera = Instantiate<CityCamera>("city/camera/CityCamera");
  const auto setting = Load<CitySetting>(AddressableKeyEnum::Setting_001_01);
  Finish(setting->LookAtData().ApplyCityTransform(&camera->transform(), true));
  setting->LookAtData().ApplyCityCamera(camera->Eye());
  // The strip's zones: the stage under the camera in the middle, its neighbours 292 units to either side, all in the
  // band from 165 to 295 units below the screen's middle.
  constexpr float kMiddle = 691 / 2.0f;
  constexpr float kZone = 292;
  constexpr float kScreenMiddleY = 1383 / 2.0f;
  for (const int selected : {0, 2, 4}) {
    ring->transform().SetLocalEulerAngles({0, ring->StageIntervalDot() * static_cast<float>(selected), 0});
    for (const int neighbour : {-1, 0, 1}) {
      const Ref<CityStagePoint> point = ring->StagePoint(selected + neighbour);
      if (!point) continue;
      const Vector3 screen = camera->Eye()->WorldToScreenPoint(point->transform().position());
      EXPECT_NEAR(screen.x, kMiddle + kZone * static_cast<float>(neighbour), 8) << selected << " " << neighbour;
      EXPECT_GT(kScreenMiddleY - screen.y, 165) << selected << " " << neighbour;
      EXPECT_LT(kScreenMiddleY - screen.y, 295) << selected << " " << neighbour;
    }
  }
}

}  // namespace
}  // namespace jorvel
