// The city takes the mails of unlimited hearts unasked, and always goes on to fly what they held into the header.
#include "game/city/scene/city_scene_test.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/user_data_manager.h"
#include "game/social/mail/mail_data_manager.h"
#include "support/awake.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using MailData::ReceiveHide;

class CitySceneForcedHeartsTest : public CitySceneTest {
 protected:
  static MailDataManager& box() { return MailDataManager::Instance(); }

  // A support mail of unlimited hearts, listed as a fetch lists it.
  static void ListHeartMail(const std::string& id, Id hearts) {
    const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
    const Jorvel_App_API::Mail mail{.MailID = id,
                                    .ReceiveDate = now,
                                    .MailType = static_cast<int>(ReceiveHide::ServerMailType::Support),
                                    .Items = {{static_cast<int>(hearts), 1}}};
    box().AddHideReceiveDirect(ReceiveHide::Create(mail));
    box().GetReceiveListData(true);
  }

  static int64_t UnlimitedSeconds() { return save().mItem->GetInfinityLifeRemineSec(); }
};

TEST_F(CitySceneForcedHeartsTest, HeartMailsAreTakenAndTheirMinutesAddUpInOneExtension) {
  save().mItem->AddItem(Id::infiniteLife_15, 1, DateTimeUtil::NowSeconds());
  ListHeartMail("m1", Id::infiniteLife_30);
  ListHeartMail("m2", Id::infiniteLife_60);
  ASSERT_EQ(box().ForceInfiniteHeartMailIDs.size(), 2u);
  const int64_t before = UnlimitedSeconds();

  mScene->ChangeMode(StateMode::ForceInfinityHeartEffect);
  UntilPopup(Key::BeginInfinityHeartPopup);
  EXPECT_THAT(Texts(), testing::Contains("More time!"));
  // Its time left turns in the frame of the count's turn, and the popup asks for no frame of its own.
  for (int frame = 0; frame < 70; ++frame) {
    StepFrames();
    ASSERT_EQ(TextAt("Window/Content/Time"), DateTimeUtil::ClockText(UnlimitedSeconds())) << frame;
  }
  EXPECT_FALSE(IsAwake("BeginInfinityHeartPopup")) << AwakeWork();
  // The gift and the pose take a few seconds of the running time.
  EXPECT_NEAR(UnlimitedSeconds() - before, (30 + 60) * 60, 10);
  EXPECT_TRUE(box().ForceInfiniteHeartMailIDs.empty());
  EXPECT_TRUE(player().MailReceiveShowData.empty());
  // Their flight into the header comes next; this scene has no header to fly them to.
  UserDataManager& gains = UserDataManager::Instance();
  EXPECT_GT(gains.mGainInfiniteHeartRemain, 0);
  gains.mGainInfiniteHeartRemain = 0;
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(Visited(StateMode::GiveCoinHeart));
  EXPECT_EQ(TimesLeft(StateMode::ForceInfinityHeartEffect), 1);
}

TEST_F(CitySceneForcedHeartsTest, AReceiptThatGrantsNoHeartsShowsNothingAndStillGoesOn) {
  // The mail went between its listing and the state.
  box().ForceInfiniteHeartMailIDs = {"gone"};
  Enter(StateMode::ForceInfinityHeartEffect);
  EXPECT_THAT(OpenPopups(), testing::Not(testing::Contains("BeginInfinityHeartPopup")));
  EXPECT_TRUE(Visited(StateMode::GiveCoinHeart));
  EXPECT_TRUE(box().ForceInfiniteHeartMailIDs.empty());
}

}  // namespace
}  // namespace jorvel
