#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/define/flags.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/states/game_state_transition.h"
#include "game/flow/title/server_account_notice.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/user_data_manager.h"
#include "platform/device/local_device.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

using OtherFlag = Define::OtherFlag::Id;

class StartUpTest : public LaunchTest {
 protected:
  void ExpectTitle(bool offline) {
    EXPECT_EQ(FirstState(), StateType::Title);
    EXPECT_EQ(GameMain::Instance().OfflineMode, offline);
  }

  // Once the city has started, the take-off's window and the flight between cities stand still, hidden, and let taps
  // through, until a journey plays them.
  void ExpectJourneyLayersParked() {
    Ref<CitySceneController> city;
    Until([&] {
      city = SceneObject::FindOfType<CitySceneController>();
      return city && city->Mode() != CitySceneController::StateMode::Initialize;
    });
    for (const Ref<Animator>& layer : {city->m_InOutWindowMecanim, city->m_InOutLoadingMecanim}) {
      ASSERT_TRUE(layer);
      SCOPED_TRACE(layer->sceneObject().name());
      EXPECT_FALSE(layer->enabled());
      EXPECT_EQ(layer->speed(), 0);
      const Ref<CanvasGroup> group = layer->GetComponent<CanvasGroup>();
      ASSERT_TRUE(group);
      EXPECT_EQ(group->alpha(), 0);
      EXPECT_FALSE(group->blocksRaycasts());
    }
  }
};

TEST_F(StartUpTest, AFirstLaunchSettlesTheCountryAndGoesQuietlyToTheTitle) {
  testing::internal::CaptureStderr();
  LocalDevice::Current().info.language = "ja";
  LocalDevice::Current().info.country = "JP";
  Launch();
  Play("until text ジョーベル");
  ExpectTitle(/*offline=*/true);
  EXPECT_TRUE(player().CountryIsJapanese());
  std::istringstream logged(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(logged, line);) {
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("warning: ")));
  }
}

// One test, since the download that they share is the slow part.
TEST_F(StartUpTest, AKnownPlayerGoesStraightOnUnlessSomethingStandsInTheWay) {
  Register();
  Launch();
  ExpectTitle(/*offline=*/true);
  EXPECT_TRUE(player().AutoTitleResCheck);

  Register();
  DownloadEverythingNeeded();
  Launch();
  EXPECT_EQ(FirstState(), StateType::Puzzle);
  EXPECT_FALSE(GameMain::Instance().OfflineMode);
  EXPECT_EQ(Masters().mCityDatas->datas.at(2).LocalizedName(), "London");

  player().OtherFlag.On(OtherFlag::PlayedFirstPuzzle);
  UserDataManager::Instance().Save();
  Launch();
  EXPECT_EQ(FirstState(), StateType::City);
  ExpectJourneyLayersParked();

  for (const char* trouble : {"server maintenance on", "server update required", "server drop on"}) {
    SCOPED_TRACE(trouble);
    Launch();
    Play(trouble);
    ExpectTitle(/*offline=*/true);
  }

  // A device whose file holds another installation's id logs in with the save's own, as the same player.
  const std::string oldCode = player().FriendCode;
  constexpr std::string_view kOtherId = "0b5c4f4e-2d0a-4c56-9a53-5f3c2e1d7a90";
  Launch([&] { Device::Current().RestoreId(Device::Id::Installation, std::string(kOtherId)); });
  EXPECT_EQ(FirstState(), StateType::City);
  EXPECT_EQ(player().FriendCode, oldCode);
  EXPECT_NE(Device::Current().GetId(Device::Id::Installation), kOtherId);

  // The server has forgotten this device and its save, whose id is one that it has never seen: the save, which can be
  // read, is kept for the new account that the server made, and the title tells the player so.
  player().Uuid = kOtherId;
  const std::string name = player().UserName;
  UserDataManager::Instance().Save();
  Launch([&] { Device::Current().RestoreId(Device::Id::Installation, std::string(kOtherId)); });
  ExpectTitle(/*offline=*/true);
  EXPECT_NE(player().FriendCode, oldCode);
  EXPECT_EQ(player().UserName, name);
  EXPECT_TRUE(player().OtherFlag.IsOn(OtherFlag::PlayedFirstPuzzle));
  EXPECT_TRUE(ServerAccountNotice::OwesTheServer());
}

TEST_F(StartUpTest, TheDownloadScreenTriesAgainAndClearingTheCacheKeepsTheSave) {
  Register();
  AddressablePseudo& assets = AddressablePseudo::Instance();
  DownloadScreen::SetDownloadInfo(assets.FirstDownloadLabels(), StateType::Debug);
  LocalDevice::Current().reachability = Reachability::NotReachable;
  Play("goto Download\nuntil popup NetworkResErrorPopup");
  EXPECT_FALSE(states().IsRemoteDataLoaded);

  LocalDevice::Current().reachability = Reachability::LocalArea;
  Play("back\nuntil text 100.0%\nuntil text Off we go\nuntil state Debug");
  EXPECT_TRUE(states().IsRemoteDataLoaded);
  EXPECT_EQ(Finish(assets.GetDownloadSizeAsync(assets.FirstDownloadLabels())), 0);
  EXPECT_EQ(Data::UserData::Instance().mActionLogSaves->mResourceLoadID, 2);
  EXPECT_TRUE(player().OtherFlag.IsOn(OtherFlag::FirstResourceDownloaded));

  const std::string friendCode = player().FriendCode;
  GameStateManager::Statics().hookState.reset();
  const Ref<GameStateManager> old = states();
  GameStateTransition::ReturnToTitle(GameStateTransition::State::ReturnTitleFromAnywhereDeleteDLFiles);
  Until([&] { return !old; });
  ExpectTitle(/*offline=*/true);
  EXPECT_EQ(player().FriendCode, friendCode);
  EXPECT_GT(Finish(assets.GetDownloadSizeAsync(assets.FirstDownloadLabels())), 0);
}

}  // namespace
}  // namespace jorvel
