// Mails that the idle hub acts on once the mail list has come. A player of the compact download who is sent stages is
// switched to the full download, since the granted cities' assets are not on the device; mails of unlimited hearts are
// taken unasked.
#include "game/city/city_constants.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/mail_records.h"
#include "game/save/progress/city_saves.h"
#include "game/shop/item_ids.h"
#include "game/social/mail/mail_data_manager.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using Mode = Define::Jorvel::DownloadResourceMode;
using MailType = MailData::ReceiveHide::ServerMailType;

class CityGrantMailTest : public OnlineTest {
 protected:
  CityGrantMailTest() {
    player().mCurrentCityID = 1;
    player().mCurrentTimeZone = Define::City::TimeZone::Day;
    GameStateManager::Instance().IsFadeFinished = true;
    const std::shared_ptr<Data::User::CitySave> visited = save().mCitys->GetCitySaveData(1);
    visited->IsWatchLandingEffect = visited->IsWatchCityNameCurtain = true;
    visited->WatchShowStageButtonStep = Define::City::STEP_SHOW_STAGE_BUTTON_FIRST;
    for (const auto effect :
         {Data::User::CitySaves::NoticeEffect::Header_StarTrunk, Data::User::CitySaves::NoticeEffect::Footer_ToDo}) {
      save().mCitys->NoticeEffectState[effect] = true;
    }
    player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_NIGHTMODE2);
    player().AlreadyShowGuidanceMigrateIdPopup = true;
  }

  // Fetches the mail list, then lets the hub idle.
  void RunHub() {
    Finish(MailDataManager::Instance().ConnectRequestReceiveMailDataAsync());
    mScene = Make<CitySceneController>("CityScene");
    mScene->CancelAsync("0");
    mScene->m_CanChangeMode = true;
    mScene->ChangeMode(StateMode::City);
    StepSeconds(2);
  }

  Ref<CitySceneController> mScene;
};

TEST_F(CityGrantMailTest, ACompactPlayerSentStagesIsSwitchedToTheFullDownloadAndSentToTheTitle) {
  player().DLResMode = Mode::Compact;
  ASSERT_TRUE(server().SendItemMail(player().FriendCode, static_cast<int>(MailType::Support),
                                    static_cast<int>(Define::Item::Id::GrantStageDay), 1));
  RunHub();
  EXPECT_EQ(mScene->Mode(), StateMode::NeedUpdateGoToTitle);
  EXPECT_EQ(player().DLResMode, Mode::Full);
  EXPECT_TRUE(player().OtherFlag.IsOn(Define::OtherFlag::Id::VerifyDownloadResource));
  EXPECT_TRUE(player().AutoTitleResCheck);
  EXPECT_TRUE(save().mCitys->CanVeiryResourceInInit);
}

TEST_F(CityGrantMailTest, OtherwiseTheHubStaysIdle) {
  struct Case {
    Mode mode;
    Define::Item::Id item;
  };
  // The full download first would leave its grant listed for the second.
  const Case cases[] = {{Mode::Compact, Define::Item::Id::PaidCoin}, {Mode::Full, Define::Item::Id::GrantStageDay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    player().DLResMode = c.mode;
    ASSERT_TRUE(
        server().SendItemMail(player().FriendCode, static_cast<int>(MailType::Support), static_cast<int>(c.item), 1));
    RunHub();
    EXPECT_EQ(mScene->Mode(), StateMode::City);
    EXPECT_EQ(player().DLResMode, c.mode);
    mScene->sceneObject().Destroy();
    Settle();
  }
}

// The disk refuses the mail of unlimited hearts as it comes, so that it cannot be taken yet: the hub goes back to
// idling rather than start the gift over and over, and takes the mail when it next comes to the city, the disk willing.
TEST_F(CityGrantMailTest, AHeartMailThatCannotBeTakenYetHoldsUpNoHub) {
  player().DLResMode = Mode::Full;
  ASSERT_TRUE(server().SendItemMail(player().FriendCode, static_cast<int>(MailType::Support),
                                    static_cast<int>(Define::Item::Id::infiniteLife_30), 1));
  // A folder in the player file's place.
  const std::filesystem::path playerFile = InDataFolder("Save/d1050.dat");
  SaveWriter::Get().Flush();
  std::filesystem::remove(playerFile);
  std::filesystem::create_directories(playerFile / "in the way");
  RunHub();
  StepSeconds(30);
  std::filesystem::remove_all(playerFile);
  Settle();
  EXPECT_EQ(std::ranges::count(mScene->m_StateHistory, StateMode::ForceInfinityHeartEffect), 1);
  EXPECT_FALSE(save().mItem->IsInfinityLifeEnable());

  mScene->sceneObject().Destroy();
  Settle();
  RunHub();
  UntilPopup(Key::BeginInfinityHeartPopup);
  EXPECT_TRUE(save().mItem->IsInfinityLifeEnable());
}

}  // namespace
}  // namespace jorvel
