#include "game/collection/collection_screen.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/connection_saves.h"
#include "game/save/user_data_manager.h"
#include "game/social/profile/player_icon_item.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

class ProfileUploadTest : public OnlineTest {
 protected:
  ProfileUploadTest() {
    LogIn();
    player().UserName = "Otto";
  }

  // Runs the upload to its answer.
  std::optional<bool> Upload(int64_t kind, bool mute = false) {
    std::optional<bool> result;
    CollectionScreen::Network_PutMeProfile(kind, mute, [&](bool accepted) { result = accepted; });
    EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
    return result;
  }

  bool Pending(int64_t bits) const { return player().OtherFlag.IsOn(bits); }

  // Chooses a new partner and a new icon, each sent as it is chosen, the second while the first is on its way; the
  // answers gather in `answers` as they come.
  void ChooseTwiceInARow(bool mute) {
    const auto answered = [this](bool accepted) { answers.push_back(accepted); };
    player().SetUsePartnerID(20002);
    CollectionScreen::Network_PutMeProfile(CollectionScreen::kChangeGeneral, mute, answered);
    player().SetUsePlayerIconID(30004);
    CollectionScreen::Network_PutMeProfile(CollectionScreen::kChangeGeneral, mute, answered);
  }

  std::vector<bool> answers;

  // The profile as another player finds it.
  Jorvel_App_API::UserInfoResponse AsOthersSeeIt() {
    const OtherPlayer anna = AddPlayer("Anna");
    Jorvel_App_API::UserInfoResponse seen;
    As(anna, [&] { seen = Answer(ApiRequest::GetUsersSearch(player().FriendCode)); });
    return seen;
  }
};

TEST_F(ProfileUploadTest, AChangeMadeOfflineWaitsInTheSaveAndGoesWithTheNextLogin) {
  game().OfflineMode = true;
  player().SetUsePlayerIconID(30004);
  player().SetUsePartnerID(20002);
  const int open = ApiRequest::ConnectionCount();
  EXPECT_EQ(Upload(CollectionScreen::kChangeGeneral), false);
  EXPECT_TRUE(Pending(CollectionScreen::kChangeGeneral));
  EXPECT_EQ(ApiRequest::ConnectionCount(), open);
  RestartGameAndServer();
  EXPECT_TRUE(Pending(CollectionScreen::kChangeGeneral)) << "the mark was saved";

  LogIn();
  std::optional<bool> sent;
  CollectionScreen::Network_PutMeProfile_OnLogIn([&](bool accepted) { sent = accepted; });
  ASSERT_TRUE(StepUntil([&] { return sent.has_value(); }));
  EXPECT_EQ(sent, true);
  EXPECT_FALSE(Pending(CollectionScreen::kChangeAll));
  const auto seen = AsOthersSeeIt();
  EXPECT_EQ(seen.IconID, 30004);
  EXPECT_EQ(seen.PartnerID, 20002);
}

// The game ends before the server has answered, as on a crash: the change was marked in the save before it went, so
// that the next login sends it again, as it sends one made offline, rather than leave the server with the old profile.
TEST_F(ProfileUploadTest, AChangeIsMarkedInTheSaveBeforeItGoes) {
  player().OtherFlag.Off(CollectionScreen::kChangeAll);
  player().SetUsePartnerID(20002);
  save().SaveAll();
  CollectionScreen::Network_PutMeProfile(CollectionScreen::kChangeGeneral, true);
  RestartGameAndServer();
  EXPECT_TRUE(Pending(CollectionScreen::kChangeGeneral));
}

TEST_F(ProfileUploadTest, WithNothingPendingTheLoginSendsNothing) {
  player().OtherFlag.Off(CollectionScreen::kChangeAll);
  const int open = ApiRequest::ConnectionCount();
  bool answered = false;
  CollectionScreen::Network_PutMeProfile_OnLogIn([&](bool accepted) { answered = accepted; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(ApiRequest::ConnectionCount(), open);
}

TEST_F(ProfileUploadTest, ARefusedProfileStaysPendingAndASuccessClearsEveryMark) {
  player().UserName = "";
  EXPECT_EQ(Upload(CollectionScreen::kChangeGeneral, true), false);
  EXPECT_TRUE(Pending(CollectionScreen::kChangeGeneral));
  EXPECT_FALSE(Pending(CollectionScreen::kChangeBestShot));

  player().UserName = "Olga";
  player().OtherFlag.On(CollectionScreen::kChangeFirst);
  EXPECT_EQ(Upload(CollectionScreen::kChangeGeneral), true);
  EXPECT_FALSE(Pending(CollectionScreen::kChangeAll));
  EXPECT_EQ(AsOthersSeeIt().Name, "Olga");
}

TEST_F(ProfileUploadTest, AChangeMadeWhileAnUploadIsOpenFollowsItInsteadOfBeingLost) {
  ChooseTwiceInARow(false);
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  EXPECT_THAT(answers, testing::ElementsAre(true, true));
  const auto seen = AsOthersSeeIt();
  EXPECT_EQ(seen.PartnerID, 20002);
  EXPECT_EQ(seen.IconID, 30004) << "the later choice reached the server";
}

// Uploads go one after another. The first one's success must leave the later change marked: were the game to end
// before the later one's answer, the next login would not send it, and the server would keep the first profile.
TEST_F(ProfileUploadTest, AChangeStillOnItsWayStaysMarkedWhenAnEarlierUploadSucceeds) {
  player().OtherFlag.Off(CollectionScreen::kChangeAll);
  ChooseTwiceInARow(true);
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  ASSERT_THAT(answers, testing::ElementsAre(true));
  EXPECT_TRUE(Pending(CollectionScreen::kChangeGeneral));
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  EXPECT_FALSE(Pending(CollectionScreen::kChangeAll)) << "the newest change was taken";
}

// The answer comes while the room fades out; a second tap of Back in that time must not leave, nor send, again.
TEST_F(ProfileUploadTest, TheRoomStaysOnItsWayOutWhenTheUploadOfALastChoiceAnswers) {
  player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_FRIEND);
  CollectionScreen::SetStartMode(CollectionScreen::StartMode::MYDATA, false);
  const auto room = Place("collection/CollectionRoom")->GetComponent<CollectionScreen>();
  StepSeconds(1);
  player().SetUsePartnerID(player().mUsePartnerID + 10);
  room->OnClick_Back();
  ASSERT_EQ(room->GetState(), CollectionScreen::State::BACK);
  ASSERT_TRUE(StepUntil([] { return ApiRequest::ConnectionCount() == 0; }));
  EXPECT_EQ(room->GetState(), CollectionScreen::State::BACK);
  EXPECT_FALSE(Pending(CollectionScreen::kChangeGeneral)) << "the choice was taken";
}

// An icon chosen in the room reaches the backup as it is chosen, as a new name does, though the backup's span still
// runs: a game closed with the room open, whose save is lost at the next launch, gets the icon back with the backup.
TEST_F(ProfileUploadTest, AnIconChosenInTheRoomReachesTheBackupBeforeTheRoomIsLeft) {
  player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_FRIEND);
  const auto& connection = *save().mConnectionSaves;
  bool backedUp = false;
  UserDataManager::Instance().UploadSave([&] { backedUp = true; }, {}, true, false, true);
  ASSERT_TRUE(StepUntil([&] { return backedUp; }));
  auto icons = std::make_shared<PlayerIconDatas>();
  for (const int id : {30001, 30002}) {
    icons->datas[id] = {.id = id, .showid = id};
    save().mItem->AddItem(id, 1, 0);
  }
  Masters().mPlayerIconDatas = icons;
  player().SetUsePlayerIconID(30001);
  constexpr int kChosen = 30002;

  CollectionScreen::SetStartMode(CollectionScreen::StartMode::ICON, false);
  Place("collection/CollectionRoom");
  StepSeconds(1);
  const auto cells = Find("Pages/Icon")->GetComponentsInChildren<PlayerIconItem>();
  const auto cell = std::ranges::find_if(cells, [](const auto& each) { return each->data().id == kChosen; });
  ASSERT_NE(cell, cells.end());
  (*cell)->OnClick_SelectBtn();
  ASSERT_EQ(player().mUsePlayerIconID, kChosen);
  EXPECT_TRUE(StepUntil([&] { return connection.mBackedUpChoices && connection.mBackedUpChoices->iconId == kChosen; }))
      << "the room is still open";
}

TEST(BestShotHashTest, TheTimeIsWrittenAsASinglePrecisionNumber) {
  const struct {
    int64_t seconds;
    std::string text;
  } cases[] = {
      {1767225600, "1.767226E+09"},  // Rounded to seven digits.
      {1700000000, "1.7E+09"},       // Trailing zeros dropped.
      {2000000000, "2E+09"},
      {1234567, "1234567"},  // Below ten million the number is written out.
      {0, "0"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(CollectionScreen::BestShotHash("FC", seconds), "FC_" + text) << seconds;
  }
}

}  // namespace
}  // namespace jorvel
