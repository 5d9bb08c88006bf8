/*
 * Checks the screen that lists the player's items: which rows it holds, how it rebuilds itself
 * when a timed booster runs out, and where its back button leads. Items are put into the save
 * before the scene is opened, and the rows appear only some frames later, so the tests wait for
 * the list before reading it. Time is moved by skipping the clock, after which the screen itself
 * has to notice what expired. Two tests also make sure that the screen and its rows do no work
 * while nothing changes.
 */
#include "game/shop/items/item_screen.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/ui/wording/localize_manager.h"
#include "shop_test.h"
#include "support/awake.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using GameStateType = GameStateManager::GameStateType;

// These three ids are kinds of one booster, a hundred apart. The unlimited kind is listed under
// the paid one's id, while the timed kind has a row of its own.
constexpr int kTimedMallet = 10107;
constexpr int kPaidMallet = 10007;
constexpr int kUnlimitedMallet = 10207;
constexpr int kLife = 3;

class ItemScreenTest : public ShopTest {
 protected:
  // The flag is set, so that the first visit's tutorial stays away unless a test clears it.
  ItemScreenTest() { player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_DEADLINE1); }

  Ref<ItemScreen> OpenScreen() {
    OpenScene("ItemScene");
    const Ref<ItemScreen> screen = SceneObject::FindOfType<ItemScreen>();
    // This only expects, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(StepUntil([&] { return !screen->ItemList().empty(); }));
    Settle();
    return screen;
  }

  // Keeps the order on screen, so comparisons with it check the sorting too.
  static std::vector<int> Rows(const ItemScreen& screen) {
    std::vector<int> ids;
    for (const Ref<ItemListItem>& row : screen.ItemList()) ids.push_back(row->Id());
    return ids;
  }
};

TEST_F(ItemScreenTest, TheListHoldsLivesAndWhatIsHeldWithTwinsCountedTogether) {
  // Adding the negative of the count leaves no films, which would otherwise bring a row of their
  // own.
  items().AddFilm(-items().FilmCount());
  items().AddItem(kUnlimitedMallet, 2, Now());
  items().AddFreeBooster(kTimedMallet, 1, Now() + 50 * kHour + 5 * 60 + 30, Now());
  const Ref<ItemScreen> screen = OpenScreen();
  EXPECT_THAT(Rows(*screen), ElementsAre(kLife, kPaidMallet, kTimedMallet));
  EXPECT_FALSE(IsShown("Items/Empty"));
  EXPECT_EQ(screen->ItemList()[1]->transform().Find("Count")->GetComponent<Text>()->text(), "2");
  // Hours are not turned into days, and the odd 30 seconds are dropped.
  EXPECT_EQ(ItemListItem::LimitText(Now() + 50 * kHour + 5 * 60 + 30, Now()), "50h 5m left");
  Shot("item_screen");
}

TEST_F(ItemScreenTest, AUnitThatExpiresOnScreenLeavesAndTheListIsBuiltAgain) {
  const int64_t start = Now();
  items().AddFreeBooster(kTimedMallet, 1, start + kHour, start);
  items().AddFreeBooster(kTimedMallet, 1, start + 2 * kHour, start);
  const Ref<ItemScreen> screen = OpenScreen();
  // Exactly one row, even while two units with different deadlines are held.
  const auto listed = [&] { return std::ranges::count(Rows(*screen), kTimedMallet) == 1; };
  ASSERT_TRUE(listed());
  // One second past the first deadline, with the second still almost an hour away.
  SkipSeconds(kHour + 1);
  ASSERT_TRUE(StepUntil([&] { return items().GetItemNum(kTimedMallet) == 1 && listed(); }));
  EXPECT_EQ(items().GetEarliestItemDeadline(kTimedMallet), start + 2 * kHour);
  SkipSeconds(kHour);
  ASSERT_TRUE(StepUntil([&] { return !listed(); }));
  // Each expired unit leaves a record of its own.
  EXPECT_THAT(items().GetDeadlineItemRecrd(), testing::SizeIs(2));

  // What expired was saved as soon as the screen had rebuilt its list.
  StepFrames(5);
  RestartGame();
  EXPECT_EQ(save().mItem->GetItemNum(kTimedMallet), 0);
}

// Between the seconds the rows have nothing to do, and still show each second of the lives' recovery and a timed
// booster's end on time.
TEST_F(ItemScreenTest, AtRestTheRowsHaveNoWorkAndTheirClocksStillTurnEachSecond) {
  const int64_t start = Now();
  // With one life missing, the recovery clock in the first row has something to count.
  items().SubLifeCount(1);
  items().AddFreeBooster(kTimedMallet, 1, start + kHour, start);
  const Ref<ItemScreen> screen = OpenScreen();
  StepFrames(2);
  EXPECT_THAT(AwakeComponents(), Not(HasSubstr("ItemListItem")));

  const Ref<Text> recovery = screen->ItemList()[0]->transform().Find("Detail")->GetComponent<Text>();
  const std::string before = recovery->text();
  // A little over a second, so a clock that skipped a turn would be caught.
  ASSERT_TRUE(StepUntil([&] { return recovery->text() != before; }, 1.02));
  // Built from the seconds left at this moment: 1799 would give 29 and 59.
  EXPECT_EQ(recovery->text(), Format(LocalizeManager::GetWording("ITEM_HEART_RECOVER"),
                                     items().GetLifeRecoverSec() / 60, items().GetLifeRecoverSec() % 60));

  // Takes off the time already spent since the start, so the clock lands on the deadline and not
  // beyond it.
  SkipSeconds(kHour - (Now() - start));
  ASSERT_TRUE(StepUntil([&] { return items().GetItemNum(kTimedMallet) == 0; }, 1.02));
  EXPECT_TRUE(StepUntil([&] { return std::ranges::count(Rows(*screen), kTimedMallet) == 0; }));
}

// A rebuild ends the one before it, which may still wait for the rows' template.
TEST_F(ItemScreenTest, AListRebuiltWhileItsRowsAreStillLoadingIsBuiltOnce) {
  items().AddFilm(-items().FilmCount());
  items().AddItem(kUnlimitedMallet, 1, Now());
  OpenScene("ItemScene");
  const Ref<ItemScreen> screen = SceneObject::FindOfType<ItemScreen>();
  // The rebuilds below must come while no row exists yet, or the test would not reach the case it
  // is about.
  ASSERT_THAT(screen->ItemList(), IsEmpty());
  screen->ResetList();
  screen->ResetList();
  ASSERT_TRUE(StepUntil([&] { return !screen->ItemList().empty(); }));
  // Gives a build that was not ended the time to add its rows a second time.
  StepFrames(3);
  EXPECT_THAT(Rows(*screen), ElementsAre(kLife, kPaidMallet));
  // Counts the objects in the scene as well, since rows left by an earlier build need not be in
  // the screen's own list.
  EXPECT_EQ(Find("Items/List/Viewport/Content")->transform().childCount(), 2u);
}

TEST_F(ItemScreenTest, BackReturnsWhereTheScreenWasOpenedFromAndThenToTheCity) {
  ItemScreen::SetReturnGameState(GameStateType::Collection);
  OpenScreen();
  Tap("BtnBack");
  EXPECT_EQ(GameStateManager::Instance().NextGameState, GameStateType::Collection);
  // Leaving uses up the return state, so the next visit goes back to the city unless it is set
  // again.
  EXPECT_EQ(ItemScreen::ReturnGameState(), GameStateType::City);
}

// The screen rests between the player's moves, and the back key still leaves it.
TEST_F(ItemScreenTest, AtRestTheScreenHasNoWorkAndTheBackKeyStillLeaves) {
  OpenScreen();
  StepFrames(2);
  EXPECT_THAT(AwakeComponents(), Not(HasSubstr("ItemScreen")));
  // The key has to work although no part of the screen is awake to look for it.
  PressBack();
  EXPECT_EQ(GameStateManager::Instance().NextGameState, GameStateType::City);
}

TEST_F(ItemScreenTest, TheFirstVisitWithATimedBoosterExplainsThemOnce) {
  UseLanguage(LANGUAGE::JAPANESE);
  // Undoes what the fixture set, as the explanation needs both a cleared flag and a timed booster.
  player().TutorialFlag.Off(Define::TutorialFlag::Id::MAP_DEADLINE1);
  items().AddFreeBooster(kTimedMallet, 1, Now() + kDay, Now());
  const Ref<ItemScreen> screen = OpenScreen();
  UntilPopup(Key::TutorialImagePopup);
  EXPECT_TRUE(screen->IsBusy());
  Shot("item_screen_tutorial");
  while (!OpenPopups().empty()) Tap(IsShown("BtnOK") ? "BtnOK" : "BtnNext");
  EXPECT_TRUE(player().TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_DEADLINE1));
  // The screen may stay busy after the last popup has gone, so the tab is tapped only when it is
  // free.
  ASSERT_TRUE(StepUntil([&] { return !screen->IsBusy(); }));
  Tap("Tabs/Record");
  EXPECT_EQ(screen->CurrentMode(), ItemScreen::Mode::RECORD);
  Shot("item_screen_record");

  // The booster is still held, so only the flag keeps the explanation from coming back.
  const Ref<ItemScreen> again = OpenScreen();
  EXPECT_FALSE(again->IsBusy());
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

}  // namespace
}  // namespace jorvel
