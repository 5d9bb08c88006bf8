// A popup that covers the whole screen stills the clips of what it hides, and only those, and lets them go on from the
// same pose once it goes.
#include "game/ui/popups/screen_cover.h"

#include "engine/ui/canvas.h"
#include "game/save/items/item.h"
#include "game/story/demo/story_demo_manager.h"
#include "support/awake.h"
#include "support/engine_test.h"
#include "support/launch_test.h"
#include "support/screen_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::HasSubstr;
using testing::Not;

using ScreenCoverTest = EngineTest;

// What it hides is what is drawn before it: what a camera draws, an overlay of a lower sorting order, and what comes
// earlier on its own canvas, however deep. An overlay over it and what comes after it on its canvas go on.
TEST_F(ScreenCoverTest, StillsTheClipsOfWhatIsDrawnBeforeItAndGivesBackOnlyThose) {
  const auto overlay = [](const char* name, int order) {
    const Ref<Canvas> canvas = Make<Canvas>(name);
    canvas->SetSortingOrder(order);
    return Ref<Transform>(&canvas->transform());
  };
  const auto clip = [](const char* name, Ref<Transform> parent) {
    return SceneObject::Create(name, parent)->AddComponent<Animator>();
  };
  const Ref<Transform> screen = overlay("Screen", 0);
  const Ref<Animator> header = clip("Header", SceneObject::Create("Bar", screen)->transform());
  const Ref<Transform> layer = SceneObject::Create("Layer", screen)->transform();
  const Ref<Animator> beneath = clip("Beneath", layer);
  const Ref<ScreenCover> cover = SceneObject::Create("Cover", layer)->AddComponent<ScreenCover>();
  const Ref<Animator> own = clip("Own", cover->transform());
  const Ref<Animator> above = clip("Above", layer);
  const Ref<Animator> lower = clip("Lower", overlay("Lower", -5));
  const Ref<Animator> fade = clip("Fade", overlay("Fade", 20));
  const Ref<Animator> world = Make<Animator>("World");
  const Ref<Animator> stillBefore = clip("StillBefore", layer);
  stillBefore->transform().SetSiblingIndex(0);
  stillBefore->SetEnabled(false);
  // Sorted by itself over the cover, though it lies on the same canvas.
  const Ref<Canvas> sorted = SceneObject::Create("Sorted", layer)->AddComponent<Canvas>();
  sorted->transform().SetSiblingIndex(0);
  sorted->SetOverrideSorting(true);
  sorted->SetSortingOrder(30);
  const Ref<Animator> onTop = clip("OnTop", sorted->transform());

  const std::vector<Ref<Animator>> all{header, beneath, own, above, lower, fade, world, stillBefore, onTop};
  const auto moving = [&] {
    std::vector<std::string> names;
    for (const Ref<Animator>& animator : all) {
      if (animator->isRunning()) names.push_back(animator->sceneObject().name());
    }
    return names;
  };
  StepFrames();
  cover->Cover();
  EXPECT_TRUE(cover->IsCovering());
  EXPECT_THAT(moving(), testing::ElementsAre("Own", "Above", "Fade", "OnTop"));
  // What begins to move beneath it while it covers is held before its first step; above it, it moves.
  const Ref<Animator> later = clip("Later", layer);
  later->transform().SetSiblingIndex(0);
  const Ref<Animator> laterAbove = clip("LaterAbove", layer);
  StepFrames();
  EXPECT_FALSE(later->isRunning());
  EXPECT_TRUE(laterAbove->isRunning());
  later->sceneObject().Destroy();
  laterAbove->sceneObject().Destroy();
  StepFrames();
  cover->Uncover();
  EXPECT_THAT(moving(), testing::ElementsAre("Header", "Beneath", "Own", "Above", "Lower", "Fade", "World", "OnTop"));
  // Going with its popup, it gives them back too; its own clip goes with it.
  cover->Cover();
  cover->sceneObject().SetActive(false);
  EXPECT_FALSE(cover->IsCovering());
  EXPECT_THAT(moving(), testing::ElementsAre("Header", "Beneath", "Above", "Lower", "Fade", "World", "OnTop"));
}

using NestedCoversTest = ScreenTest;

// Two covers over the city's header, the inner opened over the outer. Whichever goes first, what both hide stands still
// until the other goes: the header's pulse of infinite life and the clips beneath both; the outer's own clip goes on
// once the inner goes. A clip that the game's own code stops while they cover stays stopped after them, and one that it
// starts meanwhile moves only then.
TEST_F(NestedCoversTest, WhicheverGoesFirstWhatTheOtherHidesStaysStillAndTheGamesOwnStopsAndStartsHold) {
  save().mItem->AddInfinityLifeTime(3600);
  Place(Key::CockpitHeader);
  const Ref<Transform> screen = Find("UI Root/NormalCanvas")->transform();
  const auto clip = [](const char* name, Ref<Transform> parent) {
    return SceneObject::Create(name, parent)->AddComponent<Animator>();
  };
  const Ref<Animator> beneath = clip("Beneath", screen);
  const Ref<Animator> stopped = clip("Stopped", screen);
  const Ref<Animator> started = clip("Started", screen);
  const Ref<ScreenCover> outer = SceneObject::Create("Outer", screen)->AddComponent<ScreenCover>();
  const Ref<Animator> outerOwn = clip("OuterOwn", outer->transform());
  const Ref<ScreenCover> inner = SceneObject::Create("Inner", screen)->AddComponent<ScreenCover>();
  const auto running = [&] {
    std::vector<std::string> names;
    for (const Ref<Animator>& animator : {beneath, stopped, started, outerOwn}) {
      if (animator->isRunning()) names.push_back(animator->sceneObject().name());
    }
    return names;
  };
  const auto pulses = [] { return AwakeWork().find("CockpitHeader/") != std::string::npos; };
  StepFrames(2);
  ASSERT_TRUE(pulses());
  for (const bool innerFirst : {true, false}) {
    SCOPED_TRACE(innerFirst ? "the inner goes first" : "the outer goes first");
    stopped->SetEnabled(true);
    started->SetEnabled(false);
    outer->Cover();
    inner->Cover();
    stopped->SetEnabled(false);
    started->SetEnabled(true);
    StepFrames(2);
    EXPECT_FALSE(pulses());
    EXPECT_THAT(running(), testing::IsEmpty());
    (innerFirst ? inner : outer)->Uncover();
    StepFrames(2);
    EXPECT_FALSE(pulses());
    EXPECT_EQ(running(), innerFirst ? std::vector<std::string>{"OuterOwn"} : std::vector<std::string>{});
    (innerFirst ? outer : inner)->Uncover();
    StepFrames(2);
    EXPECT_TRUE(pulses());
    EXPECT_THAT(running(), testing::ElementsAre("Beneath", "Started", "OuterOwn"));
  }
}

class ScreenCoverPlayTest : public LaunchTest {
 protected:
  static constexpr std::string_view kScenery = "CitySceneController/";
  static constexpr std::string_view kHeader = "DefaultCanvas/CockpitHeader/";

  // From a first launch to the idle city, with infinite life, so that the header's pulse moves; `then` is played after.
  void IntoCityWithInfiniteLife(const std::string& then = "") {
    Launch();
    Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string() + then);
    Data::UserData::Instance().mItem->AddInfinityLifeTime(3600);
  }

  // In how many of the next frames the work that `source` names was busy, each frame looked at once.
  int BusyWith(std::string_view source, int frames = 120) {
    return FramesBusyWith(source, frames, [this] {
      int looks = 0;
      Until([&looks] { return ++looks > 1; });
    });
  }
};

// The shop opened from a board, by the coin shortage of a booster: under it the partner, the backdrop, the board's
// header and the booster's offer stand still in their poses, the pieces' idle hint, due every few seconds, waits, the
// shop's own Sale badge throbs, and once it has closed the rest goes on from where it stood.
TEST_F(ScreenCoverPlayTest, UnderTheShopOpenedFromABoardWhatItHidesStandsStillAndGoesOnOnceItCloses) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/into_city.drive").string());
  Play("include " + (SourceDir() / "tests/playthroughs/steps/booster_board.drive").string() +
       "\ntap Boosters/Booster7\nuntil popup BuyBoosterPopup\ntap BtnBuy\nuntil popup CoinShortagePopup\n"
       "tap BtnOK\nuntil popup ShopPopup\nwait 1");
  const Ref<SceneObject> partner = SceneObject::Find("GameScreen/Partner");
  ASSERT_TRUE(partner);
  const Ref<Animator> pose = partner->GetComponentInChildren<Animator>();
  ASSERT_TRUE(pose);
  const float stoodAt = pose->GetCurrentStateInfo().normalizedTime;
  // Six seconds of frames.
  int shopBadge = 0;
  int frames = 0;
  Until([&] {
    const std::string work = AwakeWork();
    for (const char* hidden : {"GameScreen/", "HudCanvas/", "PuzzleBoard/", "BuyBoosterPopup/"}) {
      EXPECT_THAT(work, Not(HasSubstr(hidden))) << "frame " << frames;
    }
    shopBadge += work.find("ShopPopup/CockpitHeader/SafeArea/Root/Contents/Coin/Sale") != std::string::npos;
    return ++frames > 360;
  });
  EXPECT_GT(shopBadge, 0);
  EXPECT_EQ(pose->GetCurrentStateInfo().normalizedTime, stoodAt);
  Play("back\nuntil gone ShopPopup\nuntil popup BuyBoosterPopup\nwait 1");
  // Its rays turn at thirty poses a second.
  const auto nextFrame = [this] {
    int looks = 0;
    Until([&looks] { return ++looks > 1; });
  };
  EXPECT_GT(FramesBusyWith("BuyBoosterPopup/", 2, nextFrame), 0);
  EXPECT_NE(pose->GetCurrentStateInfo().normalizedTime, stoodAt);
}

// Under the shop the city header's pulse of infinite life stands still too, though its count turns every second, and
// pulses on once the shop has closed.
TEST_F(ScreenCoverPlayTest, UnderTheShopTheCityHeadersPulseOfInfiniteLifeStandsStill) {
  IntoCityWithInfiniteLife();
  Play("wait 2");
  EXPECT_THAT(AwakeWork(), HasSubstr(kHeader));
  Play("tap Contents/Shop/Button\nuntil popup ShopPopup\nwait 2");
  EXPECT_THAT(AwakeWork(), Not(HasSubstr(kHeader)));
  Play("back\nuntil gone ShopPopup\nwait 1");
  EXPECT_THAT(AwakeWork(), HasSubstr(kHeader));
}

// The world map hides the whole city. Under it the map's scenery and the header's pulse of infinite life stand still,
// held by the city as well as by the cover, while the world map's own clouds and Tolby move; once it has closed, the
// city moves again.
TEST_F(ScreenCoverPlayTest, UnderTheWorldMapTheCityStandsStillUntilItHasClosed) {
  IntoCityWithInfiniteLife();
  Play("wait 2");
  EXPECT_GT(BusyWith(kScenery), 0);
  EXPECT_GT(BusyWith(kHeader), 0);
  Play("tap Map/Button\nuntil popup CityListPopup\nwait 2");
  EXPECT_EQ(BusyWith(kScenery), 0);
  EXPECT_EQ(BusyWith(kHeader), 0);
  EXPECT_GT(BusyWith("CityListPopup/Window/"), 0);
  Play("tap CityListPopup/Window/BtnClose\nuntil gone CityListPopup\nwait 1");
  EXPECT_GT(BusyWith(kScenery), 0);
  EXPECT_GT(BusyWith(kHeader), 0);
}

// A story's backdrop hides the whole city, whichever command shows it: a picture of the city's own or the plain sky.
// Under it the city's scenery and the header's pulse of infinite life stand still while the story waits for a tap;
// they go on as it fades out, and after the story.
TEST_F(ScreenCoverPlayTest, UnderAStorysBackdropTheCityStandsStillUntilItFadesOut) {
  IntoCityWithInfiniteLife();
  using Script = std::vector<TalkDatas::TalkData>;
  const struct {
    const char* shownBy;
    Script in;
    TalkDatas::TalkData out;
  } cases[] = {
      {"PREFAB_IN", {{"PREFAB_IN", {"bg", "StoryBgSanFranciscoDay"}}}, {"PREFAB_OUT", {"bg", "1"}}},
      {"BG_IN", {{"BG_IN", {"1", "0.5"}}}, {"BG_OUT", {"1"}}},
  };
  constexpr int kMadeUp = 900;
  for (const auto& [shownBy, in, out] : cases) {
    SCOPED_TRACE(shownBy);
    Script script{{"UI_IN"}};
    script.insert(script.end(), in.begin(), in.end());
    script.insert(script.end(), {{"TAP_WAIT"}, out, {"TAP_WAIT"}, {"UI_OUT"}});
    StoryDemoManager::Instance().SetScript(kMadeUp, {.datas = script});
    bool over = false;
    StoryDemoManager::Instance().Play(kMadeUp, [&over](bool) { over = true; });
    Play("until node StoryNext\nwait 1");
    EXPECT_EQ(BusyWith(kScenery), 0);
    EXPECT_EQ(BusyWith(kHeader), 0);
    // As it fades, what it covered shows, and moves.
    Play("tap StoryNext\nwait 0.1");
    EXPECT_GT(BusyWith(kScenery, 30), 0);
    EXPECT_GT(BusyWith(kHeader, 30), 0);
    Play("until node StoryNext\ntap StoryNext");
    Until([&over] { return over; });
    Play("wait 1");
    EXPECT_GT(BusyWith(kScenery), 0);
    EXPECT_GT(BusyWith(kHeader), 0);
  }
}

// The stand-in network's film fills the screen over the city and the present's offer beneath it: under it the city's
// scenery, the header's pulse of infinite life and the offer's clips stand still while the film's own plays, and once
// it is closed they go on.
TEST_F(ScreenCoverPlayTest, UnderAnAdsFilmTheCityAndTheOfferStandStillUntilItCloses) {
  IntoCityWithInfiniteLife("\nprogress 1001017\ngoto City\nuntil state City\nsettle");
  const std::vector<std::string_view> hidden{kScenery, kHeader};
  Play("wait 2");
  for (const std::string_view source : hidden) EXPECT_GT(BusyWith(source), 0) << source;
  Play(
      "tap City_Layout/Left/Video/Watching/Button\nuntil popup AdWatchPresentPopup\n"
      "tap AdWatchPresentPopup/Window/Buttons/BtnWatch\nuntil node HouseAd\nwait 1");
  for (const std::string_view source : hidden) EXPECT_EQ(BusyWith(source), 0) << source;
  EXPECT_EQ(BusyWith("AdWatchPresentPopup/"), 0);
  EXPECT_GT(BusyWith("HouseAd/Stage"), 0);
  Play("tap HouseAd/BtnClose\nwait 1");
  for (const std::string_view source : hidden) EXPECT_GT(BusyWith(source), 0) << source;
}

}  // namespace
}  // namespace jorvel
