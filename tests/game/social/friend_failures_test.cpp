// A friendship change that the server does not carry out leaves the screens as they were: the card still shows a
// friend, and the refused request keeps its row. Another player's progress in a city the game does not know reads as
// the first city.
#include "engine/ui/image.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/popups/user_info_popup.h"
#include "game/social/mail/box/mail_box_popup.h"
#include "game/social/profile/user_city.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

using testing::Contains;

class FriendFailuresTest : public OnlineTest {
 protected:
  static FriendManager& friends() { return FriendManager::Instance(); }

  // The server fails the next call; the player gives up on it, as the error popup's way to the title does.
  void FailWhile(const std::function<void()>& work) {
    Switch({.failing = true});
    work();
    ASSERT_TRUE(StepUntil([] { return popups().IsCurrentPopupConnectionError(); }));
    ApiRequest::SetRebooting(true);
    ApiRequest::RemoveAllConnection();
    // The title would take over here; this screen stays, to be looked at.
    popups().CurrentPopup()->Close();
    StepSeconds(1);
    ApiRequest::SetRebooting(false);
    Switch({});
  }
};

TEST_F(FriendFailuresTest, AnEndOfFriendshipThatFailedLeavesTheCardShowingAFriend) {
  Befriend(AddPlayer("Anna"));
  Finish(friends().ConnectFriendUserAsync());
  const FriendManager::User anna = friends().Friend().at(0);
  const Ref<UserInfoPopup> card =
      Open<UserInfoPopup>(Key::UserInfoPopup, [&](UserInfoPopup& popup) { popup.InitPopup(anna, true, false, false); });
  ASSERT_TRUE(StepUntil([&] { return !card->IsBusy(); }));
  bool disowned = false;
  card->OnDisown.Add(card, [&](const FriendManager::User&) { disowned = true; });

  FailWhile([&] { Tap("UserInfoPopup/Window/Buttons/BtnAction"); });
  ASSERT_TRUE(StepUntil([&] { return !card->IsBusy(); }));
  EXPECT_FALSE(disowned);
  EXPECT_EQ(TextAt("UserInfoPopup/Window/Buttons/BtnAction/Label"),
            LocalizeManager::GetWording("COMMON_USER_DO_FRIEND_DISOWN"));
  EXPECT_TRUE(Find<Image>("UserInfoPopup/Window/Ribbon/Friend")->enabled());
  EXPECT_EQ(friends().Friend().size(), 1);

  // Once the server answers, the same button ends it.
  Tap("UserInfoPopup/Window/Buttons/BtnAction");
  ASSERT_TRUE(StepUntil([&] { return disowned && !card->IsBusy(); }));
  EXPECT_EQ(TextAt("UserInfoPopup/Window/Buttons/BtnAction/Label"),
            LocalizeManager::GetWording("COMMON_USER_DO_FRIEND_REQUEST"));
  EXPECT_TRUE(friends().Friend().empty());
}

TEST_F(FriendFailuresTest, ARefusalThatFailedKeepsTheRequestsRow) {
  const OtherPlayer ben = AddPlayer("Ben");
  As(ben, [&] { Answer(ApiRequest::PostFriendRequestsFromMeSend(player().FriendCode)); });
  Finish(friends().ConnectPendingUserAsync());
  const Ref<MailBoxPopup> box =
      Open<MailBoxPopup>(Key::MailBoxPopup, [](MailBoxPopup& popup) { popup.InitPopup(MailBoxPopup::Mode::ACCEPT); });
  ASSERT_TRUE(StepUntil([&] { return !box->IsBusy() && IsShown("MailBoxPopupAcceptItem/Denial"); }));
  StepSeconds(1);

  FailWhile([&] { Tap("MailBoxPopupAcceptItem/Denial"); });
  StepSeconds(1);
  EXPECT_TRUE(IsShown("MailBoxPopupAcceptItem/Denial"));
  EXPECT_THAT(Texts(), Contains("Ben"));
  EXPECT_EQ(friends().Pending().size(), 1);

  Tap("MailBoxPopupAcceptItem/Denial");
  ASSERT_TRUE(StepUntil([] { return !IsShown("MailBoxPopupAcceptItem/Denial"); }));
  EXPECT_TRUE(friends().Pending().empty());
}

TEST_F(FriendFailuresTest, AStageOfACityThatTheGameDoesNotKnowStandsInTheFirstCity) {
  const CityData* first = Masters().mCityDatas->datas.Find(1);
  ASSERT_TRUE(first);
  struct Case {
    int stage;
    int city;
  };
  for (const Case c : {Case{0, 1}, Case{1002005, 2}, Case{-5, 1}, Case{77001003, 1}, Case{999001, 1}}) {
    const CityData* city = UserCity::Of(c.stage);
    ASSERT_TRUE(city) << c.stage;
    EXPECT_EQ(city->cityid, c.city) << c.stage;
  }
  EXPECT_EQ(UserCity::NameOf(77001003), first->LocalizedName());
}

}  // namespace
}  // namespace jorvel
