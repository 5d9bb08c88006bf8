/*
 * Shows the login bonus and the welcome-back popup on a stepped screen and checks when each may be
 * closed and what it records. A login bonus is built from a table that names the day granted; its
 * popup is busy while the opening, any explanation and the stamp play, and offers its button only
 * afterwards. The welcome-back popup takes its gifts from the mail manager and likewise ignores
 * attempts to close it during its entrance. The tests keep a reference to the popup, which turns
 * false once the instance is gone.
 */
#include "game/events/app_return_effect_popup.h"
#include "game/events/continuous_login_popup.h"
#include "game/flow/game_main.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/story/tutorial/tutorial_window.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Define::ActionLog::KIND;
using Define::TutorialFlag::Id;
using Jorvel_App_API::LoginBonusItems;
using Jorvel_App_API::LoginBonusTables;

constexpr int kDays = 7;
constexpr int kFramesForATalk = 60;

// A week whose first day brings `firstDayCoins` coins, and every other day one life.
LoginBonusTables Week(int groupId, int granted, int firstDayCoins = 30) {
  LoginBonusTables table{.GroupID = groupId, .Character = 20001, .MotionIdle = "IDLE1", .MotionTap = "HIT1,WIN"};
  table.Items.push_back({.Idx = 1, .ItemIdx = 1, .ItemID = 2, .ItemNum = firstDayCoins});
  for (int day = 2; day <= kDays; ++day) table.Items.push_back({.Idx = day, .ItemIdx = 1, .ItemID = 3, .ItemNum = 1});
  // The day whose stamp is due. With 3, days 1 and 2 are stamped already, day 3 is pressed during
  // the show, and day 4 stays empty.
  table.GrantedIdx = granted;
  table.NowGranted = true;
  return table;
}

bool Explains() {
  // The search may find no window, so that is tested first. A window that exists but is hidden
  // does not count as explaining.
  const Ref<TutorialWindow> window = SceneObject::FindOfType<TutorialWindow>();
  return window && window->sceneObject().activeInHierarchy();
}

class LoginBonusPopupTest : public ScreenTest {
 protected:
  // Opens the popup from its own copy of the table and steps until it is up. `closed` adds up over
  // the showings of one test.
  Ref<ContinuousLoginPopup> Show(LoginBonusTables table, bool immediate) {
    ContinuousLoginPopup::Show(std::make_shared<LoginBonusInfo>(table), immediate, [this] { ++closed; });
    return UntilPopup<ContinuousLoginPopup>(Key::ContinuousLoginPopup);
  }

  static bool StampShows(int day) { return IsShown(fmt::format("Days/Day{}/Stamp/Mark", day)); }
  static bool OkShows() { return IsShown("ContinuousLoginPopup/Window/BtnOK"); }

  int closed = 0;
};

TEST_F(LoginBonusPopupTest, TheDaysStampIsPressedAfterTheOpeningAndOnlyThenMayItClose) {
  const Ref<ContinuousLoginPopup> popup = Show(Week(7, 3), false);
  EXPECT_TRUE(StampShows(1) && StampShows(2));
  EXPECT_FALSE(StampShows(3) || StampShows(4));
  EXPECT_TRUE(popup->IsBusy());
  EXPECT_FALSE(OkShows());
  // While the popup is busy the back key must do nothing, so the callback is not heard even though
  // the call goes straight to the handler.
  popup->BackKey();
  EXPECT_EQ(closed, 0);

  EXPECT_TRUE(StepUntil([popup] { return !popup->IsBusy(); }));
  EXPECT_TRUE(StampShows(3) && OkShows());
  // The granted day is the third, so no explanation belongs to this showing.
  EXPECT_FALSE(Explains());
  EXPECT_EQ(TextAt("Days/Day1/Num"), "30");
  Tap("ContinuousLoginPopup/Window/BtnOK");
  // Each showing is a fresh instance; its caller hears once it has gone.
  EXPECT_TRUE(StepUntil([popup] { return !popup; }));
  EXPECT_TRUE(StepUntil([this] { return closed == 1; }));
}

TEST_F(LoginBonusPopupTest, FromANoticeItOpensAtOnceWithEveryStampInPlace) {
  const Ref<ContinuousLoginPopup> popup = Show(Week(7, 3), true);
  // Checked without stepping further, so a show that was merely short would still be noticed.
  EXPECT_FALSE(popup->IsBusy());
  EXPECT_TRUE(StampShows(1) && StampShows(2) && StampShows(3) && OkShows());
  EXPECT_FALSE(StampShows(4));
  Shot("login_bonus_immediate");
}

// The seven-day group explains itself once, on its first day, before the stamp; the flag is saved before it shows.
TEST_F(LoginBonusPopupTest, OnlyTheFirstDayOfTheWeeklyGroupExplainsItselfAndOnlyOnce) {
  const struct {
    int group, granted;
    bool seenBefore, explains;
  } cases[] = {
      {ContinuousLoginPopup::kWeeklyGroupId, 2, false, false},
      {ContinuousLoginPopup::kWeeklyGroupId + 1, 1, false, false},
      {ContinuousLoginPopup::kWeeklyGroupId, 1, true, false},
      {ContinuousLoginPopup::kWeeklyGroupId, 1, false, true},
  };
  for (const auto& [group, granted, seenBefore, explains] : cases) {
    SCOPED_TRACE(fmt::format("group {} on day {}", group, granted));
    // Set afresh in each round, since the explaining case turns the flag on and the rounds share
    // one player.
    player().TutorialFlag.Set(Id::LOGIN_BONUS_7DAYS, seenBefore);
    const Ref<ContinuousLoginPopup> popup = Show(Week(group, granted), false);
    bool explained = false;
    // Each talk waits for a tap anywhere; the next comes a moment later.
    for (int tap = 0; tap < 10 && popup->IsBusy(); ++tap) {
      // Steps 60 frames and taps only if the explanation is up, so the cases without one just let
      // the show run on. The limit of ten rounds ends the loop if the popup never stops being
      // busy.
      StepFrames(kFramesForATalk);
      if (!Explains()) continue;
      explained = true;
      Tap(Vector2(345, 1100));
    }
    EXPECT_TRUE(StepUntil([popup] { return !popup->IsBusy(); }));
    EXPECT_EQ(explained, explains);
    // The flag ends up on in two ways: it was on before, or this showing explained itself. The
    // first two cases must leave it off.
    EXPECT_EQ(player().TutorialFlag.IsOn(Id::LOGIN_BONUS_7DAYS), seenBefore || explains);
    EXPECT_TRUE(StampShows(granted));
    Tap("ContinuousLoginPopup/Window/BtnOK");
    EXPECT_TRUE(StepUntil([popup] { return !popup; }));
  }
  std::vector<int64_t> steps;
  for (const Value& record : QueuedLogs(KIND::step_new)) steps.push_back(record["step"].AsInt64());
  // The log covers all four rounds, so the four steps must come from the one explanation, in
  // order, and the other rounds must have logged none.
  EXPECT_EQ(steps, (std::vector<int64_t>{20120, 20121, 20122, 20123}));
}

class WelcomeBackTest : public ScreenTest {};

// The back key closes it as its button does (the hub's test taps the button), and as that, only after the entrance.
TEST_F(WelcomeBackTest, ShowsTheFirstThreeGiftsTakesThemAndClosesOnlyAfterItsEntrance) {
  using Item = MailDataManager::ItemData;
  // Five gifts for a popup that shows three, with one that names no item in second place to prove
  // that it keeps its panel.
  MailDataManager::Instance().WelcomeBackItems = {Item{Define::Item::Id::FreeCoin, 200}, Item{{}, 5},
                                                  Item{Define::Item::Id(10101), 1}, Item{Define::Item::Id(10102), 1},
                                                  Item{Define::Item::Id(10103), 1}};
  int closed = 0;
  AppReturnEffectPopup::Show([&closed] { ++closed; });
  const Ref<AppReturnEffectPopup> popup = UntilPopup<AppReturnEffectPopup>(Key::AppReturnEffectPopup);
  // The gifts are taken from the manager as soon as the popup is up, so a second showing would not
  // find them again.
  EXPECT_TRUE(MailDataManager::Instance().WelcomeBackItems.empty());
  EXPECT_EQ(QueuedLogs(KIND::comeback_users).size(), 1u);
  EXPECT_TRUE(IsShown("Gifts/Three"));
  EXPECT_FALSE(IsShown("Gifts/One") || IsShown("Gifts/Two"));
  // Both ways out, the button's handler and the back key, are tried during the entrance, and
  // neither may close the popup.
  popup->OnClick_Close();
  PressBack();
  EXPECT_EQ(closed, 0);

  EXPECT_TRUE(StepUntil([popup] { return popup->State() == AppReturnEffectPopup::STATE::END; }));
  // A gift without an item is an empty panel; the fourth and fifth are not shown.
  EXPECT_EQ(TextAt("Gifts/Three/Gift1/Num"), "x200");
  EXPECT_EQ(TextAt("Gifts/Three/Gift2/Num"), "x0");
  EXPECT_EQ(TextAt("Gifts/Three/Gift3/Num"), "x1");
  Shot("welcome_back");
  PressBack();
  EXPECT_TRUE(StepUntil([&closed] { return closed == 1; }));
  // Gives a second call of the callback time to arrive, so the count of one is final.
  StepSeconds(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace jorvel
