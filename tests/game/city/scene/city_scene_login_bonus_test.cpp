#include "game/city/scene/city_scene_test.h"
#include "game/events/app_return_effect_popup.h"
#include "game/events/continuous_login_popup.h"
#include "game/flow/game_main.h"
#include "support/awake.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using Define::ActionLog::KIND;
using Define::RenounceFlag::Id;
using Jorvel_App_API::LoginBonusTables;

constexpr int kIdleFrames = 120;

// A group of three days whose first day tells it apart by its count.
LoginBonusTables Group(int groupId, int priority, int mark, bool grantedNow) {
  LoginBonusTables table{.GroupID = groupId, .Character = 20001, .MotionIdle = "IDLE1", .MotionTap = "HIT1"};
  table.DisplayPriority = priority;
  for (int day = 1; day <= 3; ++day) table.Items.push_back({.Idx = day, .ItemIdx = 1, .ItemID = 2, .ItemNum = mark});
  table.GrantedIdx = 1;
  table.NowGranted = grantedNow;
  return table;
}

class LoginBonusStatesTest : public CitySceneTest {
 protected:
  LoginBonusStatesTest() {
    auto response = std::make_shared<Jorvel_App_API::GetLoginBonusResponse>();
    response->LoginBonus = {Group(7, 10, 11, true), Group(8, 30, 22, true), Group(9, 20, 33, false)};
    GameMain::Statics().mGetLoginBonusResponse = response;
  }

  // The first day's count of each popup that opens, until the hub idles; each is closed by its OK once it shows.
  std::vector<std::string> ShownUntilIdle() {
    const auto okShows = [] { return IsShown("ContinuousLoginPopup/Window/BtnOK"); };
    // The hub is idle once it has stayed so for a while.
    const auto settled = [&] {
      for (int frame = 0; frame < kIdleFrames; ++frame) {
        if (!Idle() || okShows()) return false;
        StepFrames(1);
      }
      return true;
    };
    std::vector<std::string> shown;
    while (!settled()) {
      if (!okShows()) {
        StepFrames(1);
        continue;
      }
      shown.push_back(TextAt("Days/Day1/Num"));
      // The hub's wait for the popup's close asks for no frame while it shows.
      EXPECT_EQ(AwakeWork().find("ShowGroup"), std::string::npos) << AwakeWork();
      Tap("ContinuousLoginPopup/Window/BtnOK");
      EXPECT_TRUE(StepUntil([&] { return !okShows(); }));
    }
    return shown;
  }

  static std::set<int>& Requests() { return LoginBonuses::Statics().mLoginBonusDisplayRequest; }
};

// A request for a group that the table no longer has is dropped, or the hub would come back to the state for ever.
TEST_F(LoginBonusStatesTest, TheGroupsGrantedNowShowByPriorityAndAStaleRequestIsDropped) {
  Requests() = {7, 8, 55};
  mScene->ChangeMode(StateMode::City);
  EXPECT_EQ(ShownUntilIdle(), (std::vector<std::string>{"22", "11"}));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(TimesLeft(StateMode::ShowDialogLoginBonus), 1);
  EXPECT_FALSE(LoginBonuses::Statics().mServerSetting.at(8)->mNeedShow);
  EXPECT_TRUE(player().RenounceFlag.IsOn(Id::Installs_IsFirst_LoginBonus));
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 1u);

  // The install record goes out once per player.
  Requests() = {7};
  mScene->ChangeMode(StateMode::City);
  EXPECT_EQ(ShownUntilIdle(), (std::vector<std::string>{"11"}));
  EXPECT_EQ(QueuedLogs(KIND::installs).size(), 1u);
}

// The hub waits for the welcome back's close without a frame of its own, and goes back to the city after it.
TEST_F(LoginBonusStatesTest, TheWelcomeBackIsWaitedForWithoutAFrameOfItsOwn) {
  mScene->ChangeMode(StateMode::ShowWelcomeBackPopup);
  const auto popup = UntilPopup<AppReturnEffectPopup>(Key::AppReturnEffectPopup);
  ASSERT_TRUE(StepUntil([popup] { return popup->State() == AppReturnEffectPopup::STATE::END; }));
  StepFrames(2);
  EXPECT_EQ(AwakeWork().find("OnShowWelcomeBackPopup_Enter"), std::string::npos) << AwakeWork();
  Tap("AppReturnEffectPopup/Window/BtnClose");
  EXPECT_TRUE(StepUntil([&] { return Idle(); }));
}

TEST_F(LoginBonusStatesTest, ALinkShowsItsGroupOrEveryGroupAndLeavesTheRequestsAlone) {
  const struct {
    int target;
    std::vector<std::string> shown;
  } cases[] = {{9, {"33"}}, {0, {"22", "33", "11"}}};
  for (const auto& [target, shown] : cases) {
    SCOPED_TRACE(target);
    Requests() = {7};
    LoginBonuses::Statics().mLoginBonusDisplayDirectTargetID = target;
    mScene->ChangeMode(StateMode::ShowDialogLoginBonusDirect);
    // The hub then shows the request that is still there.
    std::vector<std::string> expected = shown;
    expected.push_back("11");
    EXPECT_EQ(ShownUntilIdle(), expected);
    EXPECT_TRUE(Requests().empty());
  }
}

}  // namespace
}  // namespace jorvel
