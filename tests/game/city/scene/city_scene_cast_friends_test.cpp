/*
 * Checks how the city scene turns reserved cast members into the player's friends, at most two per
 * popup, and when that popup brings the lesson about gifts with it. Each test fills the scene's
 * reserve, then enters the state directly or lets the hub find it, and follows the popup to its
 * close while watching the friend list in the save. Whether the lesson comes with the popup hangs
 * on what the save held before: an empty friend list, and MAP_HFRIEND still off.
 */
#include "engine/ui/image.h"
#include "game/city/scene/city_scene_test.h"
#include "game/save/player/action_log_saves.h"
#include "game/story/tutorial/tutorial_image_popup.h"

namespace jorvel {
namespace {

using Tutorial = Define::TutorialFlag::Id;
using Renounce = Define::RenounceFlag::Id;

class CitySceneCastFriendsTest : public CitySceneTest {
 protected:
  void Reserve(std::vector<int> ids) {
    mScene->m_DefaultHollinFriendsCount = 0;
    mScene->m_ReserveBecomeFriendHollin = std::move(ids);
  }
  // The save's own list by reference, so a test can both read it and overwrite it to set the
  // starting point.
  std::vector<int32_t>& friends() { return player().FriendHollinCharacterList; }
  // Slots count from 1. IsShown is asked first, so the result of Find is used only for a slot on
  // screen; a slot shown without a sprite counts as no picture.
  static bool PictureShown(int slot) {
    const std::string path = fmt::format("GetFriendHollinPopup/Window/Content/Stage/Characters/Character{}", slot);
    return IsShown(path) && Find(path)->GetComponent<Image>()->sprite() != nullptr;
  }
  // Leafs through the lesson to its OK.
  void AcceptTutorial() {
    UntilPopup(Key::TutorialImagePopup);
    // A lesson that shows OK at once gets no tap on BtnNext. The bound of four taps ends the loop
    // even if OK never comes up.
    for (int page = 0; page < 4 && !IsShown("TutorialImagePopup/Window/Content/Bar/BtnOK"); ++page) {
      Tap("BtnNext");
      StepSeconds(0.5);
    }
    Tap("TutorialImagePopup/Window/Content/Bar/BtnOK");
  }
};

TEST_F(CitySceneCastFriendsTest, TheFirstFriendsComeTwoAtATimeAndTheFirstPopupTeachesTheGifts) {
  Reserve({1, 2, 3});
  player().RenounceFlag.On(Renounce::Stage_15_Cleared);
  const int passed = save().mActionLogSaves->mTutorialPassedCount;
  // The hub finds them waiting.
  mScene->ChangeMode(StateMode::City);
  UntilPopup(Key::GetFriendHollinPopup);
  EXPECT_EQ(friends(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(PictureShown(1));
  EXPECT_TRUE(PictureShown(2));
  // The lesson comes instead of OK, and the back key does not close the popup before it.
  EXPECT_FALSE(IsShown("GetFriendHollinPopup/Window/Buttons/BtnOK"));
  PressBack();
  StepSeconds(1);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"GetFriendHollinPopup"});
  AcceptTutorial();
  EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_HFRIEND));
  EXPECT_TRUE(player().RenounceFlag.IsOn(Renounce::Stage_15_CloseFriendTutorial));
  EXPECT_EQ(save().mActionLogSaves->mTutorialPassedCount, passed + 1);

  // The popup closes after the lesson, and the state comes again for the third, with OK and one picture.
  ASSERT_TRUE(StepUntil([&] { return IsShown("GetFriendHollinPopup/Window/Buttons/BtnOK"); }));
  // The third is on the friend list while the popup is still open, so the list does not wait for
  // the tap on OK. The reserve still holds 3 at this point and is empty once the scene is idle.
  EXPECT_EQ(friends(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(PictureShown(1));
  EXPECT_FALSE(PictureShown(2));
  EXPECT_EQ(mScene->m_ReserveBecomeFriendHollin, std::vector<int>{3});
  Tap("GetFriendHollinPopup/Window/Buttons/BtnOK");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(mScene->m_ReserveBecomeFriendHollin.empty());
  // Three friends at two a popup make two visits: {1, 2}, then {3}.
  EXPECT_EQ(TimesLeft(StateMode::BecomeHollinFriend), 2);
  EXPECT_TRUE(mScene->mTutorialRequests.empty());
}

TEST_F(CitySceneCastFriendsTest, ALaterFriendOrOneWhoseLessonWasSeenGetsThePlainPopupThatTheBackKeyCloses) {
  struct Case {
    std::vector<int32_t> before;
    bool seen;
  };
  // First a list that already holds a friend, with the lesson unseen; then an empty list with the
  // lesson seen. Either condition alone is enough for the plain popup.
  for (const Case& c : {Case{{1}, false}, Case{{}, true}}) {
    friends() = c.before;
    player().TutorialFlag.Set(Tutorial::MAP_HFRIEND, c.seen);
    Reserve({4});
    const int lessons = TimesLeft(StateMode::Tutorial);
    mScene->ChangeMode(StateMode::BecomeHollinFriend);
    UntilPopup(Key::GetFriendHollinPopup);
    EXPECT_TRUE(IsShown("GetFriendHollinPopup/Window/Buttons/BtnOK"));
    StepSeconds(2);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"GetFriendHollinPopup"}) << "no lesson";
    PressBack();
    // A lesson still unseen is the hub's to give, as to any player with cast friends.
    if (!c.seen) AcceptTutorial();
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(friends().back(), 4);
    EXPECT_TRUE(player().TutorialFlag.IsOn(Tutorial::MAP_HFRIEND));
    // The first case adds one visit to Tutorial, made after the popup has closed; the second adds
    // none.
    EXPECT_EQ(TimesLeft(StateMode::Tutorial), lessons + (c.seen ? 0 : 1));
  }
}

TEST_F(CitySceneCastFriendsTest, AfterTheLastFriendByDayADueStepOfStageButtonsIsShownAndOtherwiseTheHub) {
  struct Case {
    Zone zone;
    bool stepDue;
    bool inspected;
  };
  for (const Case c : {Case{Zone::Day, true, true}, Case{Zone::Night, true, false}, Case{Zone::Day, false, false}}) {
    SCOPED_TRACE(fmt::format("zone {} step due {}", static_cast<int>(c.zone), c.stepDue));
    player().mCurrentTimeZone = c.zone;
    // With a friend on the list and the lesson marked seen, no lesson takes the place of OK, and
    // the cases differ only in zone and latest clear.
    friends() = {1};
    player().TutorialFlag.On(Tutorial::MAP_HFRIEND);
    // Fifteen stages cleared by day make the reveal of the stage buttons due a step.
    firstCity()->WatchShowStageButtonStep = Define::City::STEP_SHOW_STAGE_BUTTON_FIRST;
    player().mLatestClearStageID = c.stepDue ? 1001015 : 1001003;
    const int inspectedBefore = TimesLeft(StateMode::InspectionShowStageButtonStep);
    Reserve({2});
    mScene->ChangeMode(StateMode::BecomeHollinFriend);
    UntilPopup(Key::GetFriendHollinPopup);
    Tap("GetFriendHollinPopup/Window/Buttons/BtnOK");
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(TimesLeft(StateMode::InspectionShowStageButtonStep) > inspectedBefore, c.inspected);
  }
}

}  // namespace
}  // namespace jorvel
