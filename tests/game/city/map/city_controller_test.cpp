#include "game/city/map/city_controller.h"
#include "engine/animation/animator.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/keys/layer_names.h"
#include "game/city/city_constants.h"
#include "game/city/map/billboard/billboard.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_story_balloon.h"
#include "game/flow/start_up/load_table.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "support/content_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using Mode = CityObject::StateMode;
using Zone = Define::City::TimeZone;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pair;

// A map of no parts but the ones each test gives it; its scroll strip comes from the content.
class CityControllerTest : public ContentTest {
 protected:
  Ref<CityController> Build(const std::string& yaml) {
    mAssets.AddStored(Prefab::kKind, "Map", ParseYaml(yaml, "Map.yaml"));
    return mAssets.Find<Prefab>("Map")->Instantiate()->GetComponent<CityController>();
  }

  // A map of the first city with a partner's avatar and the strip, started.
  Ref<CityController> Boot(std::function<void(CityController&)> configure = {}) {
    const Ref<CityController> map = Build(R"(
CityController: {}
children:
  Avatar: {CityAvatar: {m_Root: Root}}
  Avatar/Root: {at: [0, 0, -95]}
)");
    if (configure) configure(*map);
    if (!StepUntil([&] { return map->IsInit() && !map->IsBusy(); })) throw std::runtime_error("The map did not start");
    return map;
  }

  static void Clear(int city, int order, Zone zone = Zone::Day) {
    save().mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(city, order), zone, 100, 1);
  }

  AssetTable mAssets;
};

TEST_F(CityControllerTest, TurnsTheRingAndItsCompanionsByTheIntervalOfTheFirstStagePoint) {
  const Ref<CityController> map = Build(R"(
CityController: {m_StageRoot: Ring, m_UniqueRotateRoot: [{m_Target: Half, m_Ratio: 0.5}]}
children:
  Ring: {}
  Ring/Points: {CityStagePointController: {m_Stages: [P0:CityStagePoint]}}
  Ring/Points/P0: {CityStagePoint: {m_IntervalAngle: 9}}
  Half: {rotation: [10, 0, 20]}
)");
  // Start-up finds the parts on its first frame.
  StepFrames(2);
  map->StageWarpTo(2.5f);
  EXPECT_THAT(map->StageRoot()->localEulerAngles().y, FloatNear(22.5f, 1e-3f));
  const Vector3 half = SceneObject::Find("Half")->transform().localEulerAngles();
  EXPECT_THAT(half.y, FloatNear(11.25f, 1e-3f));
  EXPECT_THAT(half.x, FloatNear(10, 1e-3f));
  EXPECT_THAT(half.z, FloatNear(20, 1e-3f));

  // Beyond the strip's ends, and allowed to, a scroll warps.
  map->Scroll(-1, 1, true, Ease::InOutCubic);
  EXPECT_THAT(map->StageRoot()->localEulerAngles().y, FloatNear(351, 1e-3f));
}

// The clips of the whole map stand still too, the scenery's as well as the ring's, and whatever the map's own code asks
// of them meanwhile is as it left it at the restore: a clip that it stops stays stopped, one that it starts starts only
// then.
TEST_F(CityControllerTest, HidingTheStageRootTwiceHidesOnceAndARestoreBringsBackOnlyWhatWasShown) {
  const Ref<CityController> map = Build(R"(
CityController: {m_StageRoot: Ring}
children:
  Ring: {}
  Ring/Tree: {SpriteRenderer: {}}
  Ring/Off: {SpriteRenderer: {enabled: false}}
  Ring/Icon: {BillboardVertical: {}}
  Scenery: {}
  Ring/Flag: {Animator: {clip: {length: 1, loop: true, tracks: {.: {x: {0: 0, end: 1}}}}}}
  Scenery/Car: {Animator: {clip: {length: 1, loop: true, tracks: {.: {x: {0: 0, end: 1}}}}}}
  Scenery/Parked: {Animator: {enabled: false, clip: {length: 1, tracks: {.: {x: 1}}}}}
  Scenery/Bus: {Animator: {clip: {length: 1, loop: true, tracks: {.: {x: {0: 0, end: 1}}}}}}
  Scenery/Bird: {Animator: {enabled: false, clip: {length: 1, loop: true, tracks: {.: {x: {0: 0, end: 1}}}}}}
)");
  const Ref<SpriteRenderer> tree = SceneObject::Find("Tree")->GetComponent<SpriteRenderer>();
  const Ref<SpriteRenderer> off = SceneObject::Find("Off")->GetComponent<SpriteRenderer>();
  const Ref<BillboardBase> icon = SceneObject::Find("Icon")->GetComponent<BillboardBase>();
  const auto running = [] {
    std::vector<std::string> names;
    for (const char* name : {"Flag", "Car", "Parked", "Bus", "Bird"}) {
      if (SceneObject::Find(name)->GetComponent<Animator>()->isRunning()) names.push_back(name);
    }
    return names;
  };
  map->HideStageRoot();
  map->HideStageRoot();
  EXPECT_FALSE(tree->enabled());
  EXPECT_FALSE(icon->enabled());
  EXPECT_THAT(running(), testing::IsEmpty());
  SceneObject::Find("Bus")->GetComponent<Animator>()->SetEnabled(false);
  SceneObject::Find("Bird")->GetComponent<Animator>()->SetEnabled(true);
  StepFrames();
  EXPECT_THAT(running(), testing::IsEmpty());
  map->RestoreShowStageRoot();
  EXPECT_TRUE(tree->enabled());
  EXPECT_TRUE(icon->enabled());
  EXPECT_FALSE(off->enabled());
  EXPECT_THAT(running(), testing::ElementsAre("Flag", "Car", "Bird"));
  map->HideStageRoot();
  EXPECT_FALSE(tree->enabled());
  EXPECT_FALSE(icon->enabled());
  EXPECT_THAT(running(), testing::IsEmpty());
}

// The common camera set-up gives every camera of the map the common mask, which leaves out the layer of the limited
// targets' subjects, but not the targets' own cameras: they would photograph the street without what they stand for.
TEST_F(CityControllerTest, TheCommonCameraSetUpLeavesTheLimitedTargetsOwnCamerasSeeingTheirSubjects) {
  const Ref<CityController> map = Build(R"(
CityController: {}
children:
  Eye: {Camera: {}}
  Limited:
    PhotogramLimitedCamera:
      m_Info: [{m_CameraData: Target/Camera, m_LimitedType: Story, m_StoryID: 24, m_StoryPhotoID: 1}]
  Limited/Target: {}
  Limited/Target/Camera: {Camera: {enabled: false}}
)");
  ASSERT_TRUE(StepUntil([&] { return map->IsInit() && !map->IsBusy(); }));
  const auto subjects = static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::LimitedPhotograph));
  EXPECT_EQ(SceneObject::Find("Eye")->GetComponent<Camera>()->cullingMask() & subjects, 0u);
  EXPECT_NE(SceneObject::Find("Target/Camera")->GetComponent<Camera>()->cullingMask() & subjects, 0u);
}

// A photograph drawn again from its record shows the stage ring as it was photographed, on a map of the city and zone
// it was taken in while the player is in another: a story balloon lit or grey as it was at the shot, whatever the
// story is by now.
TEST_F(CityControllerTest, AMapRebuiltFromAPhotographShowsItsRingAsItWasPhotographed) {
  using Data::User::StoryPosition;
  Finish(LoadTable(AddressableKeyEnum::StoryDemoData, &MasterTables::mStoryDemoDatas));
  const StoryPosition story{
      .cityId = 2, .stageOrderId = 30, .timeZone = Zone::Day, .timing = Define::Jorvel::Direction2::Next};
  ASSERT_TRUE(save().mStoryDemos->ContainsStory(story));
  player().mCurrentCityID = 1;
  player().mCurrentTimeZone = Zone::Night;
  const std::string map = R"(
CityController: {m_StageRoot: Ring}
children:
  Ring: {}
  Ring/Points: {CityStagePointController: {}}
  Ring/Points/Balloon:
    CityStoryBalloon: {m_StageOrderID: 30, m_Timing: Next, m_ReadedSprite: Read, m_UnreadSprite: Unread, m_Collider: .}
    BoxCollider: {enabled: false}
  Ring/Points/Balloon/Read: {SpriteRenderer: {enabled: false}}
  Ring/Points/Balloon/Unread: {SpriteRenderer: {}}
  Limited:
    PhotogramLimitedCamera:
      m_Info: [{m_CameraData: Target/Camera, m_LimitedType: Story, m_StoryID: 24, m_StoryPhotoID: 1}]
  Limited/Target: {}
  Limited/Target/Camera: {Camera: {enabled: false}}
)";
  const auto start = [&](std::string_view photograph) {
    const Ref<CityController> city = Build(map);
    city->CityID = story.cityId;
    city->TimeZone = story.timeZone;
    if (!photograph.empty()) {
      city->BootMode = CityController::CityControllerMode::Static;
      city->BootStaticPhotogramDataPath = photograph;
    }
    EXPECT_TRUE(StepUntil([&] { return city->IsInit() && !city->IsBusy(); }));
    return city;
  };
  const auto lit = [](const Ref<CityController>& city) {
    const Ref<Transform> balloon = city->transform().Find("Ring/Points/Balloon");
    const bool read = balloon->Find("Read")->sceneObject().GetComponent<SpriteRenderer>()->enabled();
    const bool unread = balloon->Find("Unread")->sceneObject().GetComponent<SpriteRenderer>()->enabled();
    EXPECT_TRUE(balloon->sceneObject().activeInHierarchy());
    EXPECT_NE(read, unread) << "one look or the other";
    return read;
  };
  for (const bool readAtTheShot : {true, false}) {
    SCOPED_TRACE(readAtTheShot);
    save().mStoryDemos->SetReadFlag(story, readAtTheShot);
    const Ref<CityController> live = start("");
    live->transform().Find("Ring/Points/Balloon")->sceneObject().GetComponent<CityStoryBalloon>()->OnUpdateContent();
    EXPECT_EQ(lit(live), readAtTheShot) << "the balloon tells the story of its own map's city and zone";
    live->StageRoot()->SetLocalEulerAngles({0, 8, 0});
    Finish(live->StoryPhotographingAsync(24, false, "ring", 1, false, {}));
    live->sceneObject().Destroy();
    StepFrames();

    save().mStoryDemos->SetReadFlag(story, !readAtTheShot);
    const Ref<CityController> again = start("ring");
    EXPECT_EQ(lit(again), readAtTheShot);
    EXPECT_FLOAT_EQ(again->StageRoot()->localEulerAngles().y, 8);
    again->sceneObject().Destroy();
    StepFrames();
  }
}

TEST_F(CityControllerTest, AMapEntersCityByItselfOnlyWithoutASceneToDriveIt) {
  const Ref<CityController> alone = Build("CityController: {}\n");
  alone->ChangeMode(Mode::StoryDemo, false);
  EXPECT_EQ(alone->Mode(), Mode{});
  ASSERT_TRUE(StepUntil([&] { return alone->IsInit(); }));
  StepFrames();
  EXPECT_EQ(alone->Mode(), Mode::City);

  const Ref<CityController> driven = Boot([](CityController& map) { map.HasSceneControl = true; });
  StepFrames(3);
  EXPECT_EQ(driven->Mode(), Mode{});
  driven->ChangeMode(Mode::City, false);
  EXPECT_EQ(driven->Mode(), Mode::City);
}

TEST_F(CityControllerTest, TheProgressBoundFollowsTheClearedStagesOfTheMapsOwnZone) {
  struct Case {
    std::vector<int> clearedByDay;
    std::vector<int> clearedByNight;
    uint32_t bound;
  };
  std::vector<int> all(kStagesPerCity);
  std::iota(all.begin(), all.end(), 1);
  const Case cases[] = {{{}, {}, 1}, {{1, 2, 3}, {}, 4}, {{}, {1, 2, 3}, 1}, {{1, 2, 3, 5}, {}, 6}, {all, {}, 60}};
  for (const Case& test : cases) {
    for (const int order : test.clearedByDay) Clear(1, order);
    for (const int order : test.clearedByNight) Clear(1, order, Zone::Night);
    const Ref<CityController> map = Boot();
    EXPECT_EQ(map->CurrentMaxProgressStageOrderID, test.bound) << test.clearedByDay.size();
    map->sceneObject().Destroy();
    save().mStages = std::make_shared<Data::User::StageSaves>();
  }

  save().mJorvelModeSaves->mClearCount = 5;
  const Ref<CityController> special = Boot([](CityController& map) { map.CityID = Define::City::CITY_ID_JORVEL; });
  EXPECT_EQ(special->CurrentMaxProgressStageOrderID, 6u);
}

TEST_F(CityControllerTest, TheLastClearedStageIsThatOfTheUnbrokenRunFromTheFirst) {
  const Ref<CityController> map = Boot();
  EXPECT_EQ(map->GetMaxClearStageOrderID(), 1);
  for (const int order : {1, 2, 3, 5}) Clear(1, order);
  EXPECT_EQ(map->GetMaxClearStageOrderID(), 3);
  map->TimeZone = Zone::Night;
  EXPECT_EQ(map->GetMaxClearStageOrderID(), 1);
}

TEST_F(CityControllerTest, AnAutomaticWalkIsPlannedOnlyUnderASceneAndForAnotherStage) {
  for (const int order : {1, 2, 3}) Clear(1, order);
  player().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, 3);
  player().SetCurrentStageOrderID(4);
  const Ref<CityController> map = Boot();
  map->SelectStage = 2;
  EXPECT_FALSE(map->HasAutoStalkStagePlan());
  map->HasSceneControl = true;
  EXPECT_TRUE(map->HasAutoStalkStagePlan());
  map->SelectStage = 3;
  EXPECT_FALSE(map->HasAutoStalkStagePlan());
}

// The saved choice can already be the stage that the city plans to walk to while the partner stands at another, as
// after a fresh download from the title; the partner then walks, rather than the city planning the walk for ever.
// So too on the special mode's map while the player's current city is another: the walk goes where the plan said.
TEST_F(CityControllerTest, APlannedWalkIsWalkedWhenOnlyThePartnerIsElsewhere) {
  for (const int mapCity : {1, Define::City::CITY_ID_JORVEL}) {
    SCOPED_TRACE(mapCity);
    Clear(1, 1);
    player().mCurrentCityID = 1;
    player().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, 1);
    player().SetCurrentStageOrderID(mapCity == 1 ? 1 : 2);
    player().LastSelectStageOrderID = 1;
    save().mCitys->GetCitySaveData(mapCity)->WatchShowStageButtonStep = 1;
    const Ref<CityController> map = Boot([mapCity](CityController& map) {
      map.CityID = mapCity;
      map.HasSceneControl = true;
      map.EffectiveStageCount = kStagesPerCity;
      map.BootSelectStage = 1;
    });
    ASSERT_TRUE(map->HasAutoStalkStagePlan());
    map->ChangeMode(Mode::City, true);
    ASSERT_TRUE(StepUntil([&] { return map->SelectStage == 0 && map->Mode() == Mode::City && !map->IsBusy(); }));
    EXPECT_FALSE(map->HasAutoStalkStagePlan());
    map->sceneObject().Destroy();
    StepFrames();
  }
}

// Whatever moves the selection after a planned walk (the strip held by a finger at another stage, say), the city
// entered from the walk does not plan the same walk again at once, for ever (which would overflow the stack); the map
// settles.
TEST_F(CityControllerTest, TheCityEnteredFromAPlannedWalkPlansNoOther) {
  Clear(1, 1);
  player().mCurrentCityID = 1;
  player().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, 3);
  player().SetCurrentStageOrderID(1);
  player().LastSelectStageOrderID = 1;
  save().mCitys->GetCitySaveData(1)->WatchShowStageButtonStep = 1;
  const Ref<CityController> map = Boot([](CityController& map) {
    map.HasSceneControl = true;
    map.EffectiveStageCount = kStagesPerCity;
    map.BootSelectStage = 2;
  });
  int walks = 0;
  map->OnFinishAutoMoveStage().Subscribe([&](auto) {
    ++walks;
    map->SelectStage = 2;
  });
  ASSERT_TRUE(map->HasAutoStalkStagePlan());
  map->ChangeMode(Mode::City, true);
  ASSERT_TRUE(StepUntil([&] { return walks > 0 && map->Mode() == Mode::City && !map->IsBusy(); }));
  StepSeconds(1);
  const int settled = walks;
  StepSeconds(2);
  EXPECT_EQ(walks, settled);
  EXPECT_EQ(map->Mode(), Mode::City);
}

// The strip's tap zones, seen from the screen: the stage under the camera and its neighbours 292 units to the sides.
TEST_F(CityControllerTest, ATapOnANeighbourThatMayBePlayedWalksThePartnerThereAndDecidesIt) {
  const Ref<CityController> map = Boot([](CityController& map) { map.EffectiveStageCount = kStagesPerCity; });
  map->SetControl(true, true, true, true);
  std::vector<int> chosen;
  std::vector<int> decided;
  map->OnSelectNearStage().Subscribe([&](int stage) { chosen.push_back(stage); });
  map->OnDecideStage().Subscribe([&](int stage) { decided.push_back(stage); });
  const auto tap = [&](float x) {
    Input::Get().QueueTap({Screen::width() / 2.0f + x, Screen::height() / 2.0f - 230});
    ASSERT_TRUE(StepUntil([&] { return Input::Get().isIdle(); }));
  };

  // Before the first stage is cleared the second is out of reach; and the gap between two zones is no stage at all.
  tap(292);
  tap(150);
  StepSeconds(1);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(decided.empty());

  map->CurrentMaxProgressStageOrderID = 2;
  tap(292);
  EXPECT_THAT(chosen, ElementsAre(1));
  ASSERT_TRUE(StepUntil([&] { return !decided.empty(); }));
  EXPECT_THAT(decided, ElementsAre(1));
  EXPECT_EQ(map->SelectStage, 1);
  EXPECT_EQ(player().LastSelectStageOrderID, 2);
}

TEST_F(CityControllerTest, ADragMovesTheMapWithTheFingerAndSettlesOnAStage) {
  const Ref<CityController> map = Boot([](CityController& map) {
    map.EffectiveStageCount = kStagesPerCity;
    map.CurrentMaxProgressStageOrderID = kStagesPerCity;
  });
  map->CurrentMaxProgressStageOrderID = kStagesPerCity;
  map->SetControl(true, true, true, true);
  const float y = Screen::height() / 2.0f - 230;
  std::vector<float> pages;
  map->OnUpdateScroll().Subscribe([&](std::pair<float, float> update) { pages.push_back(update.first); });
  Input::Get().QueueDrag({600, y}, {100, y}, 20);
  ASSERT_TRUE(StepUntil([&] { return Input::Get().isIdle(); }));
  ASSERT_TRUE(
      StepUntil([&] { return !map->IsBusy() && std::abs(map->ScrollPage - std::rint(map->ScrollPage)) < 1e-4f; }));

  ASSERT_GT(pages.size(), 10u);
  EXPECT_TRUE(std::ranges::is_sorted(pages.begin(), pages.begin() + 10)) << "the map follows the finger";
  EXPECT_GE(map->SelectStage, 1);
}

// A notch is a stage: down and rightwards are forwards, a touchpad's fingers turn it by parts of a notch, and the
// ends hold. Each turn settles on a stage, and the partner is sent there once the wheel has stopped.
TEST_F(CityControllerTest, TheWheelTurnsTheMapAsADragDoesAndSettlesOnAStage) {
  const Ref<CityController> map = Boot([](CityController& map) { map.EffectiveStageCount = kStagesPerCity; });
  map->CurrentMaxProgressStageOrderID = kStagesPerCity;
  map->SetControl(true, true, true, true);
  std::vector<float> arrivals;
  map->OnArrivalScroll().Subscribe([&](float place) { arrivals.push_back(place); });
  // The overlay hides its stage button while the map moves, which it tells by the speed.
  float fastest = 0;
  map->OnUpdateScroll().Subscribe(
      [&](std::pair<float, float> update) { fastest = std::max(fastest, std::abs(update.second)); });
  const Vector2 onTheStrip{Screen::width() / 2.0f, Screen::height() / 2.0f - 230};
  struct Turn {
    std::vector<Vector2> notches;
    float page;
    // Against an end, it does not.
    bool moves = true;
  };
  const Turn turns[] = {
      {{{0, -1}}, 1},       {{{0, -1}, {0, -1}, {0, -2}}, 5},
      {{{0, 1}}, 4},        {{{0.4f, 0.1f}, {0.4f, -0.1f}, {0.3f, 0}}, 5},
      {{{-0.2f, 0}}, 5},    {{{0, 9}}, 0},
      {{{0, 1}}, 0, false}, {{{0, -80}}, kStagesPerCity - 1},
  };
  for (const Turn& turn : turns) {
    arrivals.clear();
    fastest = 0;
    for (const Vector2& notches : turn.notches) {
      Input::Get().QueueWheel(onTheStrip, notches);
      Input::Get().QueuePause(2);
    }
    StepSeconds(1.5);
    EXPECT_EQ(map->ScrollPage, turn.page) << turn.notches.size() << " notches to " << turn.page;
    EXPECT_EQ(map->SelectStage, static_cast<int>(turn.page));
    EXPECT_THAT(arrivals, ElementsAre(turn.page)) << "one arrival, once the wheel has stopped";
    EXPECT_EQ(fastest > 1, turn.moves) << "it moves as fast as a drag";
  }

  // A map that may not scroll turns nothing.
  map->SetControl(false, true, true, true);
  Input::Get().QueueWheel(onTheStrip, {0, 3});
  StepSeconds(1.5);
  EXPECT_EQ(map->ScrollPage, kStagesPerCity - 1);
}

// After a stage that ends a group of fifteen, the reveal of the next group comes first and the walk and the unlock
// wait for it; once it has run, the next City walks the partner on and unlocks.
TEST_F(CityControllerTest, AfterTheRevealOfTheNextStagesTheMapWalksOn) {
  for (int order = 1; order <= 15; ++order) Clear(1, order);
  player().mCurrentCityID = 1;
  player().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, 15);
  player().SetCurrentStageOrderID(16);
  player().LastSelectStageOrderID = 15;
  const std::shared_ptr<Data::User::CitySave> city = save().mCitys->GetCitySaveData(1);
  city->WatchShowStageButtonStep = 1;
  ASSERT_TRUE(city->CanShowStageButtonStep());

  const Ref<CityController> map = Boot([](CityController& map) {
    map.HasSceneControl = true;
    map.EffectiveStageCount = kStagesPerCity;
    map.BootSelectStage = 14;
  });
  map->CanBootStageClearEffect = true;
  std::vector<std::pair<float, Define::Anime::PATNER_ANIMIDX>> walks;
  map->OnFinishAutoMoveStage().Subscribe(
      [&](std::pair<float, Define::Anime::PATNER_ANIMIDX> walk) { walks.push_back(walk); });
  map->ChangeMode(Mode::City, true);
  ASSERT_TRUE(StepUntil([&] { return !map->IsBusy(); }));
  StepSeconds(1);
  EXPECT_EQ(map->Mode(), Mode::City);
  EXPECT_THAT(walks, testing::Not(testing::Contains(testing::Key(15))));

  // What the hub does: it steps the reveal and shows it.
  city->StepShowStageButton();
  map->ChangeMode(Mode::InspectionShowStageButtonStep, false);
  ASSERT_TRUE(StepUntil([&] { return !map->IsBusy(); }));
  EXPECT_TRUE(map->CanBootStageClearEffect);

  map->ChangeMode(Mode::City, false);
  ASSERT_TRUE(StepUntil([&] { return map->SelectStage == 15 && map->Mode() == Mode::City && !map->IsBusy(); }));
  EXPECT_THAT(walks, testing::Contains(testing::Key(15)));
  EXPECT_EQ(map->SelectStage, 15);
  EXPECT_FALSE(map->CanBootStageClearEffect);
  EXPECT_EQ(city->LastStayStageInCurrentTimeZone(), 16);
}

}  // namespace
}  // namespace jorvel
