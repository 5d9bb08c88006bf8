/*
 * Drives the state manager through whole launches: changes of state, fades and their pictures,
 * loading tips, preloads, permissions, failing saves and soft reboots. Each test starts from an
 * idle launch, asks for something through the game's own calls, then steps the game with a script
 * or a condition until the outcome can be seen. Several results show only as something gone, such
 * as a scene, a picture or the old manager, so tests hold a reference or a count from before and
 * compare.
 */
#include <malloc.h>

#include "engine/async/scheduler.h"
#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/prefab/scene_file.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/core/define/flags.h"
#include "game/flow/scene_loader.h"
#include "game/flow/state_navigator.h"
#include "game/flow/states/game_state_transition.h"
#include "game/net/api_request.h"
#include "game/save/files/save_writer.h"
#include "game/ui/popups/popup_base.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

using FadeType = GameStateManager::FadeType;
using TipsDisplay = GameStateManager::TipsDisplay;

class GameFlowTest : public LaunchTest {
 protected:
  GameFlowTest() { LaunchIdle(); }

  // Sets the fade that the next `FadeOut` or `FadeIn` without arguments plays: black, half a
  // second, with the picture that the type asks for.
  static void SetFade(FadeType type) { states().SetFadeParam(Color::Black(), 0.5f, {}, type); }
  // The pictures are children of one node. Before that node exists the count is zero, so "none
  // shown" holds whether the node is missing or empty.
  static size_t PicturesShown() {
    const Ref<SceneObject> parent = SceneObject::Find("PicOnLoading");
    return parent ? parent->transform().children().size() : 0;
  }
  // Gives the seconds that it took.
  double FinishFade() {
    // Real time, so that the figure does not depend on the game's time scale.
    const double start = Time::realTime();
    Until([] { return states().IsFadeFinished; });
    return Time::realTime() - start;
  }
};

TEST_F(GameFlowTest, AChangeWaitsForTheServerAndTakesThePopupsAndTheSceneWithIt) {
  Play("goto Reboot\nuntil state Reboot\nserver delay 3");
  PopupManager::Instance().Show(AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back);
  const auto call = ApiRequest::GetVersionCheck();
  StateNavigator::LoadState("logo");
  // State names are matched with their case: "logo" starts nothing, and the same call with "Logo"
  // does.
  EXPECT_FALSE(states().IsBusy());
  StateNavigator::LoadState("Logo");
  // The server holds its answer for 3 seconds. After 2 the loading effect is already up, yet the
  // state is still the old one, because the call made before the change has not ended.
  Play("until node FadeEfcLoading\nwait 2");
  EXPECT_EQ(states().CurrentState, StateType::Reboot);

  Play("until state Logo\nuntil gone FadeEfcLoading\nuntil node DefaultCanvas/PopupManager");
  EXPECT_TRUE(call.Ready());
  EXPECT_EQ(PopupManager::Instance().GetActivePopupCount(), 0);
  EXPECT_FALSE(Scene::Find("RebootScene"));
  // The logo accepts a tap as soon as the change is over, and moves on to the title.
  Play("tap 300 300");
  EXPECT_EQ(states().NextGameState, StateType::Title);
}

TEST_F(GameFlowTest, ARequestAtAnyMomentOfAChangeIsHonouredEvenWhileTimeStandsStill) {
  Time::SetTimeScale(0);
  // Each pass lands the second request one frame later in the first change, from the same frame
  // (0) to 23 frames on, so that it meets the fade out, the loading and the fade in at different
  // points. Whatever the point, the later request must win and leave neither the scene nor the
  // picture of the earlier one.
  for (int frames = 0; frames < 24; ++frames) {
    states().SetFadeParam(Color::Black(), 0.1f, {}, FadeType::TIPS);
    states().SetNextGameState(StateType::Reboot);
    // The wait is counted in frames because scaled time stands still here, and a wait in game
    // seconds would not end.
    Finish(AsTask(WaitFrames(frames)));
    states().SetNextGameState(StateType::Debug);
    Play("until state Debug");
    EXPECT_TRUE(states().IsScreenRevealed()) << frames;
    EXPECT_FALSE(Scene::Find("RebootScene")) << frames;
    EXPECT_EQ(PicturesShown(), 0) << frames;
  }
}

TEST_F(GameFlowTest, NothingCallsARebootOffAndItCanInterruptStartUp) {
  Launch();
  Play("server delay 2");
  Until([] { return states().IsInitilized; });
  // The reference turns null when its manager is destroyed, which is how the test knows that the
  // reboot has happened. A plain pointer could not tell.
  const Ref<GameStateManager> old = states();
  GameStateTransition::ReturnToTitle();
  // Asked for after the return to the title, this must not take its place: the new manager's first
  // state is still the title.
  states().SetNextGameState(StateType::City);
  Until([&] { return !old; });
  EXPECT_EQ(FirstState(), StateType::Title);
}

TEST_F(GameFlowTest, EachPictureStaysForItsFadeAndDuskPlaysToItsEndFirst) {
  for (const auto [type, leastSeconds] : {std::pair{FadeType::TIPS, 0.5},
                                          {FadeType::JORVEL, 0.5},
                                          {FadeType::DAYTONIGHT, 2.2},
                                          {FadeType::NIGHTTODAY, 2.2}}) {
    SetFade(type);
    states().FadeOut();
    FinishFade();
    // Longer than the longest time in the table, so a picture that left by itself would be gone by
    // now. It must wait for `FadeIn`.
    Play("wait 3");
    EXPECT_TRUE(states().IsFadeout);
    EXPECT_EQ(PicturesShown(), 1);
    states().FadeIn();
    // Near the figure on both sides: 0.3 to 0.7 seconds for a plain picture, 2.0 to 2.4 for dusk
    // or dawn, although the fade itself was set to 0.5 for all four.
    EXPECT_NEAR(FinishFade(), leastSeconds, 0.2);
    EXPECT_EQ(PicturesShown(), 0);
  }
}

TEST_F(GameFlowTest, AFadeThatIsTurnedRoundGoesBackFromWhereItWasAndReportsOnce) {
  std::vector<GameStateManager::FadeExecType> ends;
  Subscriptions listening;
  listening += states().OnFadeFinish().Subscribe([&](auto end) { ends.push_back(end); });
  SetFade(FadeType::NORMAL);
  states().FadeOut(Color::Black(), 2);
  Play("wait 0.5");
  states().FadeIn(Color::Black(), 2);
  // Half a second into a fade of 2 seconds the screen is a quarter covered, so the way back takes
  // a quarter of 2 seconds, 0.5, and not the full 2.
  EXPECT_NEAR(FinishFade(), 0.5, 0.06);
  // Long enough for the fade out that was turned round to have reached its end, had it gone on;
  // only the fade in may report.
  Play("wait 2");
  EXPECT_THAT(ends, testing::ElementsAre(GameStateManager::FadeExecType::FadeIn));
}

TEST_F(GameFlowTest, TipsFollowTheOccasionAndThePlayersProgress) {
  const auto numbers = [](TipsDisplay display) {
    std::vector<int> found;
    // The number follows the four letters of the key: "TIPS001" is read from "001" and gives 1.
    for (const auto& tip : GameStateManager::EligibleTips(display)) found.push_back(std::atoi(&tip.addresskey[4]));
    return found;
  };
  EXPECT_THAT(numbers(TipsDisplay::PuzzleEntry), testing::ElementsAre(1, 2, 3, 4, 5, 6));
  player().OtherFlag.On(Define::OtherFlag::Id::OpenNightMode);
  EXPECT_THAT(numbers(TipsDisplay::PuzzleOther), testing::ElementsAre(5, 6, 8, 9, 10, 13));
}

TEST_F(GameFlowTest, APreloadWaitsForTheMasterDataAndSurvivesAMissingAsset) {
  const Ref<SceneLoader> loader = SceneObject::Create("Loader")->AddComponent<SceneLoader>();
  // An empty name and one that no asset has stand among the good ones, so the last, TIPS006, is
  // loaded only if the loader goes on past both.
  for (const char* name : {"TIPS001", "", "TIPS002", "TIPS003", "Nothing", "TIPS004", "TIPS005", "TIPS006"}) {
    loader->mLoadInfos.push_back({.keyname = name});
  }
  loader->StartLoad();
  Play("wait 1");
  EXPECT_FALSE(loader->IsLoadFinished());
  states().IsRemoteDataLoaded = true;
  Until([&] { return loader->IsLoadFinished(); });
  EXPECT_TRUE(ResManager::Instance().GetAddressableCacheAsset<Prefab>("TIPS006"));
  loader->RemoveAddressableCacheAll();
  EXPECT_FALSE(ResManager::Instance().GetAddressableCacheAsset<Prefab>("TIPS006"));
}

TEST_F(GameFlowTest, ARefusedPermissionIsExplainedAndReported) {
  const Completion<GameStateManager::PERMISSION_RESULT> granted;
  states().CheckARPermissions(granted);
  // Read without stepping the game: with nothing denied, the answer is there when the call
  // returns.
  EXPECT_EQ(granted.Result(), GameStateManager::PERMISSION_RESULT::OK);

  // The camera granted says nothing of the storage refused, which the system would still ask for: the player is not
  // sent to the settings.
  LocalDevice::Current().deniedPermissions = {Permission::Storage};
  const Completion<GameStateManager::PERMISSION_RESULT> refused;
  states().CheckARPermissions(refused);
  Play("until popup CommonPopupS\nuntil text Storage:\nback");
  EXPECT_EQ(Finish(refused), GameStateManager::PERMISSION_RESULT::NG);

  // Refused for good, the storage can be given only in the system's settings.
  LocalDevice::Current().refusedForGood = {Permission::Storage};
  const Completion<GameStateManager::PERMISSION_RESULT> final;
  states().CheckARPermissions(final);
  Play("until popup CommonPopupS\nback");
  EXPECT_EQ(Finish(final), GameStateManager::PERMISSION_RESULT::OPEN_SETTING);
}

TEST_F(GameFlowTest, OnlyADiskThatKeepsFailingIsToldOf) {
  // A file put where a folder is needed makes a write to `blocker / "file"` fail until the file is
  // removed.
  const std::filesystem::path blocker = Settings::Current().DataFolder() / "blocker";
  const auto failToSave = [&] {
    std::filesystem::remove_all(blocker);
    // `ReplaceFile` gives an error, so false here means that the blocker was written.
    ASSERT_FALSE(ReplaceFile(blocker, {}));
    SaveWriter::Get().Write(blocker / "file", {});
    Until([] { return SaveWriter::Get().IsFailing(); });
  };
  failToSave();
  // With the blocker gone the writer can succeed, and a failure that passes brings up no box in
  // the next 8 seconds. The second failure below is left standing, and is told of.
  std::filesystem::remove(blocker);
  Play("wait 8");
  EXPECT_EQ(PopupManager::Instance().GetActivePopupCount(), 0);

  failToSave();
  Play("until text Can't save");
}

// The box says what the disk said: that it is full, that the folder may not be written, or that a file stands where
// the folder should be. The last is met for real: the writer is asked for a file inside a file.
TEST_F(GameFlowTest, AFailingSaveNamesItsCause) {
  const std::filesystem::path folder = Settings::Current().DataFolder() / "blocker";
  const std::pair<std::errc, std::string> cases[] = {
      {std::errc::no_space_on_device, "Please check that it has free space."},
      {std::errc::permission_denied, "the save folder may not be written to, or its disk is read-only."},
      {std::errc::read_only_file_system, "the save folder may not be written to, or its disk is read-only."},
      {std::errc::not_a_directory, "where the save folder should be, there is a file."},
  };
  for (const auto& [reason, words] : cases) {
    SCOPED_TRACE(words);
    std::filesystem::remove_all(folder);
    if (reason == std::errc::not_a_directory) {
      ASSERT_FALSE(ReplaceFile(folder, {}));
    } else {
      SimulateDiskFailure(std::make_error_code(reason));
    }
    SaveWriter::Get().Write(folder / "file", Bytes{1});
    Play("until text " + words);
    // A full disk is cured by freeing space, so only the other causes must also name the folder.
    if (reason != std::errc::no_space_on_device) Play("until text " + folder.string());
    Play("tap BtnOK");
    SimulateFullDisk(false);
    std::filesystem::remove_all(folder);
    // The writer has to recover before the next case, or that case would begin with the failure of
    // this one.
    Until([] { return !SaveWriter::Get().IsFailing(); });
  }
}

TEST_F(GameFlowTest, EveryStateHasItsClassAndItsScene) {
  for (const EnumMember& state : EnumMembers<StateType>()) {
    SCOPED_TRACE(state.name);
    const std::string name(state.name);
    // The class and the scene are found by name alone: the state Logo needs `GameStateLogo` and
    // `LogoScene`. A new member of the enum without either fails here.
    EXPECT_TRUE(ComponentType::Named("GameState" + name));
    EXPECT_TRUE(AddressablePseudo::Instance().Find<SceneFile>(name + "Scene"));
  }
}

TEST_F(GameFlowTest, LeavingAnyStateDropsWhatItsScreenCachedButNotWhatIsKept) {
  using Priority = ResManager::CachePriority;
  ResManager& assets = ResManager::Instance();
  const auto cached = [&](AddressableKeyEnum key) {
    return assets.GetAddressableCacheAsset<SpriteAtlas>(key) != nullptr;
  };
  // The logo and the bare state have nothing of their own to drop; the base does it for them.
  for (const std::string state : {"Logo", "Debug", "Logo"}) {
    // Both atlases are loaded again on each pass, since the state just left has dropped the one
    // with scene priority. The one with permanent priority must outlast the change.
    Finish(assets.Load<SpriteAtlas>(AddressableKeyEnum::TitleUIAtlas, Priority::Scene));
    Finish(assets.Load<SpriteAtlas>(AddressableKeyEnum::DownloadAtlas, Priority::Permanent));
    Play("goto " + state + "\nuntil state " + state);
    EXPECT_FALSE(cached(AddressableKeyEnum::TitleUIAtlas)) << state;
    EXPECT_TRUE(cached(AddressableKeyEnum::DownloadAtlas)) << state;
  }
}

TEST_F(GameFlowTest, TwentySoftRebootsLeaveNoObjectSceneOrRoutineBehind) {
  const auto reboot = [&] {
    const Ref<GameStateManager> old = states();
    GameStateTransition::ReturnToTitle();
    Until([&] { return !old; });
    Play("until state Debug\nwait 1");
  };
  const auto census = [] {
    return std::tuple(Engine::Get<World>().objectCount(), Scene::All().size(),
                      Engine::Get<Scheduler>().ListWaits().size());
  };
  // The ads start some seconds into the process, and stay.
  Play("wait 15");
  // One reboot comes before the count, so that whatever is made once by the first reboot is not
  // taken for a leak.
  reboot();
  const auto before = census();
  const auto heapBefore = static_cast<int64_t>(mallinfo2().uordblks);
  for (int i = 0; i < 20; ++i) reboot();
  EXPECT_EQ(census(), before);
  // Signed, so that a heap that shrank gives a negative growth and passes. The limit is 983,040
  // bytes for the twenty, 48 KiB for each.
  const int64_t growth = static_cast<int64_t>(mallinfo2().uordblks) - heapBefore;
  // `Singleton` keeps the saves that were replaced. A scene or an atlas that stayed would be far more.
  EXPECT_LT(growth, 20 * 48 * 1024);
}

}  // namespace
}  // namespace jorvel
