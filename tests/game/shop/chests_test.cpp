/*
 * Plays the star chest, the special star chest and the souvenir box through their popups, and
 * checks what each spends, grants and records. A test sets balances and step indexes in the save
 * first, since the popups read them, then shows a popup, waits for it, taps its buttons by path
 * and compares the save with what it held before. The callback given to Show tells when a popup
 * has closed. Rules that need no screen, such as the choice of a step or the text of a countdown,
 * are checked by calling the popups' static functions directly.
 */
#include "engine/ui/widgets/scroll_rect.h"
#include "game/master/shop/reward_datas.h"
#include "game/save/player/action_log_saves.h"
#include "game/shop/popups/souvenir_box_popup.h"
#include "game/shop/popups/star_trunk_effect_popup.h"
#include "shop_test.h"

namespace jorvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using StarTrunkData = StarTrunkDatas::StarTrunkData;

// The test adds this partner to the save before granting it, so that the grant meets a thing
// already owned.
constexpr int kOwnedPartner = 20001;
// Serves both as a reward's item id and as the key by which the icons left to draw are counted.
constexpr int kIconDraw = 1001;

class ChestsTest : public ShopTest {
 protected:
  ChestsTest() {
    Masters().mStarTrunkDatas = Read<StarTrunkDatas>("StarTrunkData001");
    Masters().mJorvelStarTrunkDatas = Read<StarTrunkDatas>("JorvelStarTrunkData001");
    Masters().mRootBoxDatas = Read<RootBoxDatas>("RootBoxData");
    // Both chest tables are set up here, after they are read and before a test body looks at their
    // rows.
    Masters().mStarTrunkDatas->Initilize();
    Masters().mJorvelStarTrunkDatas->Initilize();
  }

  // Wraps chosen rewards in a step of their own, so that a grant can be checked without leaning on
  // the loaded tables.
  static StarTrunkData Step(std::vector<RewardData> rewards) { return {.id = 1, .orderid = 1, .rewarddatas = rewards}; }

  // Taps the chest open, and waits through the opening, the second after it and the popups of new things.
  void OpenChest(const bool& closed) {
    Tap("Chest/BtnOpen");
    // The flag is taken by reference because the caller's callback sets it while this loop is
    // stepping; a copy would stay false. The limit of 1200 turns ends the wait if the chest never
    // closes.
    for (int frames = 0; frames < 1200 && !closed; ++frames) {
      if (IsShown("Window/Buttons/BtnOK")) {
        Tap("Window/Buttons/BtnOK");
      } else {
        StepFrames();
      }
    }
    // A failed assertion here returns from this helper only, and the calling test goes on with its
    // own checks.
    ASSERT_THAT(OpenPopups(), IsEmpty());
  }
};

TEST_F(ChestsTest, AStepIndexPastTheTableStartsTheCycleAgain) {
  const StarTrunkDatas& table = *Masters().mStarTrunkDatas;
  const auto rows = static_cast<int32_t>(table.dataArray.size());
  // The last row is still taken as it is; one past it, far past it and below zero all give row 0.
  for (const auto [saved, taken] : {std::pair{0, 0}, {rows - 1, rows - 1}, {rows, 0}, {rows + 7, 0}, {-1, 0}}) {
    int32_t index = saved;
    // The addresses are compared, so the step has to be the table's own row and not a copy.
    EXPECT_EQ(StarTrunkEffectPopup::TakeStep(table, index), &table.dataArray[taken]) << saved;
    // The index is passed by reference and corrected in place, so the caller can save it
    // afterwards.
    EXPECT_EQ(index, taken) << saved;
  }
  // An empty table has no first row to fall back on, so the answer is null.
  StarTrunkDatas empty;
  int32_t index = 3;
  EXPECT_EQ(StarTrunkEffectPopup::TakeStep(empty, index), nullptr);
}

TEST_F(ChestsTest, EachCountOfRewardsHasItsRow) {
  // One to three rewards take the row of that number; none at all, or four, fall back to row 1.
  const std::vector<std::pair<size_t, int>> cases = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 1}};
  for (const auto& [count, row] : cases) EXPECT_EQ(StarTrunkPopupBase::ChooseRow(count), row) << count;
  // Compares the characters, since the two C strings need not share an address.
  EXPECT_STREQ(StarTrunkPopupBase::RowTrigger(2), "two");
}

TEST_F(ChestsTest, TooFewStarsShowTheLockAndSpendNothing) {
  // One star under the price of twenty, the highest balance that must still be refused.
  items().SetStar(19);
  // Counted rather than flagged, so that a callback run twice would show.
  int closes = 0;
  StarTrunkEffectPopup::Show([&] { ++closes; });
  UntilPopup(Key::StarTrunkEffectPopup);
  EXPECT_EQ(TextAt("Lock/Progress/Num"), "19/20");
  Shot("star_chest_locked");
  // The locked chest still takes the tap, but answers with the shortage notice, which has to be
  // closed before the chest popup.
  Tap("Chest/BtnOpen");
  UntilPopup(Key::CommonPopupSS);
  EXPECT_THAT(Texts(), Contains(LocalizeManager::GetWording("COMMON_STARTRUNK_SHORTAGE_TITLE")));
  Tap("BtnOK");
  Tap("StarTrunkEffectPopup/BtnClose");
  StepFrames();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(items().Star(), 19);
  EXPECT_EQ(player().mCurrentStarTrunkIndex, 0);
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(ChestsTest, OpeningTheLastStepSpendsTwentyStarsGrantsItAndWrapsTheIndex) {
  const StarTrunkDatas& table = *Masters().mStarTrunkDatas;
  const int32_t last = static_cast<int32_t>(table.dataArray.size()) - 1;
  // Starting from the last row makes the step after it wrap to 0.
  player().mCurrentStarTrunkIndex = last;
  // Exactly the price, so the balance must end at zero.
  items().SetStar(20);
  const int coins = items().Coin();
  const RewardData& coinReward = table.dataArray[last].rewarddatas[0];
  // The sum of coins below rests on this reward being coins, so other table data fails here first.
  ASSERT_EQ(coinReward.itemid, static_cast<int>(Id::FreeCoin));
  bool closed = false;
  StarTrunkEffectPopup::Show([&] { closed = true; });
  UntilPopup(Key::StarTrunkEffectPopup);
  EXPECT_FALSE(IsShown("Lock"));
  OpenChest(closed);

  EXPECT_TRUE(closed);
  EXPECT_EQ(items().Star(), 0);
  // The expected gain is read from the row itself and follows the table when its amount changes.
  EXPECT_EQ(items().Coin(), coins + coinReward.itemvalue);
  EXPECT_EQ(player().mCurrentStarTrunkIndex, 0);
  EXPECT_EQ(save().mActionLogSaves->mOpenStarTrunkInNomalModeNum, 1);
}

TEST_F(ChestsTest, OwnedThingsAndEmptiedDrawsGiveTheirReplacement) {
  items().SetStar(20);
  items().AddPartner(kOwnedPartner);
  // Two rewards go in and one id comes out: the owned partner turns into 70 of item 2, which the
  // coin balance shows to be coins, and the reward with id 0 adds nothing.
  const StarTrunkData step =
      Step({{.itemid = kOwnedPartner, .itemvalue = 1, .insteaditemid = 2, .insteaditemvalue = 70},
            {.itemid = 0, .itemvalue = 5}});
  const int coins = items().Coin();
  EXPECT_THAT(StarTrunkEffectPopup::Grant(step), ElementsAre(2));
  EXPECT_EQ(items().Coin(), coins + 70);

  // A draw gives an icon not yet owned while there is one, and the replacement once all are.
  items().SetJorvelStar(40);
  const StarTrunkData draw = Step({{.itemid = kIconDraw, .itemvalue = 1, .insteaditemid = 2, .insteaditemvalue = 60}});
  // Resolve only picks, so the test adds each icon itself. The count is taken once, before the
  // first draw; a draw that repeated an owned icon would leave another one undrawn at the end, and
  // the check for the replacement could fail.
  for (int left = items().BoxGachzAdidevPlayerIconRemainNum(kIconDraw); left > 0; --left) {
    const StarTrunkPopupBase::Display drawn = JorvelStarTrunkEffectPopup::Resolve(draw);
    ASSERT_TRUE(ItemHelper::IsPlayerIcon(drawn.itemIds.at(0)));
    items().AddPlayerIcon(drawn.itemIds[0]);
  }
  const StarTrunkPopupBase::Display replaced = JorvelStarTrunkEffectPopup::Resolve(draw);
  EXPECT_THAT(replaced.itemIds, ElementsAre(2));
  EXPECT_THAT(replaced.counts, ElementsAre(60));
  // The stars and the index move with the grant: two grants take 40 stars to 0 and the index from
  // 0 to 2, and each adds one to the count of replaced icons.
  JorvelStarTrunkEffectPopup::Grant(replaced);
  JorvelStarTrunkEffectPopup::Grant(replaced);
  EXPECT_EQ(save().mActionLogSaves->mCountAltJorvelIcon, 2);
  EXPECT_EQ(items().JorvelStar(), 0);
  EXPECT_EQ(player().mCurrentJorvelStarTrunkIndex, 2);
}

TEST_F(ChestsTest, TheSpecialChestClosedUnopenedKeepsItsStarsAndOpensWithThem) {
  UseLanguage(LANGUAGE::JAPANESE);
  // Five more than the opening costs, so the rest must be kept.
  items().SetJorvelStar(25);
  std::vector<bool> answers;
  bool opened = false;
  // The answer is false when the chest is closed unopened and true when it has been opened.
  JorvelStarTrunkEffectPopup::Show([&](bool answer) { answers.push_back(answer); });
  UntilPopup(Key::JorvelStarTrunkEffectPopup);
  PressBack();
  // Only this second callback sets the flag that OpenChest waits for; the first showing has given
  // its answer by then.
  JorvelStarTrunkEffectPopup::Show([&](bool answer) {
    answers.push_back(answer);
    opened = true;
  });
  UntilPopup(Key::JorvelStarTrunkEffectPopup);
  Shot("special_chest_ready");
  OpenChest(opened);
  // The exact list also proves that each showing answers once.
  EXPECT_THAT(answers, ElementsAre(false, true));
  EXPECT_EQ(items().JorvelStar(), 5);
  EXPECT_EQ(player().mCurrentJorvelStarTrunkIndex, 1);
}

// The hearts are granted before they are announced, so the chest or the box has to say whether they ran already.
TEST_F(ChestsTest, UnlimitedHeartsAreAnnouncedAsAStartOnlyWhenNoneWereRunning) {
  const std::string start = LocalizeManager::GetWording("ITEM_INFINITELIFE_START_TITLE");
  const std::string extension = LocalizeManager::GetWording("ITEM_INFINITELIFE_EXETND_TITLE");
  // Taps through the news up to the hearts' announcement, and gives its title.
  const auto announcement = [&] {
    // The full paths tell the two popups apart, as both have an OK button at the same place in
    // their windows.
    for (int frames = 0; frames < 1200 && !IsShown("BeginInfinityHeartPopup/Window/Buttons/BtnOK"); ++frames) {
      if (IsShown("UniqueItemGetPopup/Window/Buttons/BtnOK")) Tap("UniqueItemGetPopup/Window/Buttons/BtnOK");
      StepFrames();
    }
    // The title has to be read before the tap, which dismisses the popup it stands in.
    const std::string title = TextAt("BeginInfinityHeartPopup/Window/Ribbon/Title");
    Tap("BeginInfinityHeartPopup/Window/Buttons/BtnOK");
    return title;
  };
  const auto openChest = [&] {
    // Index and stars are set anew on each call, so every opening takes the same first step and
    // can be paid for.
    player().mCurrentStarTrunkIndex = 0;
    items().SetStar(20);
    StarTrunkEffectPopup::Show({});
    UntilPopup(Key::StarTrunkEffectPopup);
    Tap("Chest/BtnOpen");
    return announcement();
  };
  const auto openBox = [&] {
    items().AddLockSouvenirBox(12);
    // 43200 seconds are twelve hours, which makes the box ready and also lets earlier hearts run
    // out.
    SkipSeconds(43200);
    SouvenirBoxPopup::Show({});
    UntilPopup(Key::SouvenirBoxPopup);
    EXPECT_TRUE(StepUntil([] { return IsShown("Window/BtnOpen"); }));
    Tap("Window/BtnOpen");
    return announcement();
  };
  // The calls below build on each other and cannot be reordered: the first needs no hearts
  // running, the second needs those of the first.
  ASSERT_FALSE(items().IsInfinityLifeEnable());
  EXPECT_EQ(openChest(), start);
  EXPECT_EQ(openChest(), extension);
  // Twelve hours on, the chest's quarter hours have run out.
  EXPECT_EQ(openBox(), start);
  // The box has just started hearts, so the chest adds to them.
  EXPECT_EQ(openChest(), extension);
  ASSERT_TRUE(StepUntil([] { return OpenPopups().empty(); }));
}

TEST_F(ChestsTest, CountdownsReadInHoursMinutesAndSeconds) {
  // The popup writes hours without a leading zero and keeps the seconds.
  EXPECT_EQ(SouvenirBoxPopup::RemainText(43200), "12:00:00");
  EXPECT_EQ(SouvenirBoxPopup::RemainText(7), "0:00:07");
  // The list drops the seconds without rounding: 43199 is 11:59:59 and reads 11:59, and 59 seconds
  // read 00:00.
  EXPECT_EQ(SouvenirBoxListItem::RemainText(43199), "11:59");
  EXPECT_EQ(SouvenirBoxListItem::RemainText(59), "00:00");
}

TEST_F(ChestsTest, ABoxOpensAfterTwelveHoursAndTheNextTakesItsPlace) {
  items().AddLockSouvenirBox(11);
  items().AddLockSouvenirBox(12);
  int closes = 0;
  SouvenirBoxPopup::Show([&] { ++closes; });
  UntilPopup(Key::SouvenirBoxPopup);
  ASSERT_TRUE(StepUntil([] { return IsShown("List/BtnClose"); }));
  // While the list is shown, its own button does the closing; the window's appears once a single
  // box is left.
  EXPECT_FALSE(IsShown("Window/BtnClose"));
  EXPECT_TRUE(IsShown("BtnCantOpen"));
  EXPECT_EQ(TextAt("Window/Time/Text"), "12:00:00");
  Tap("BtnCantOpen");
  UntilPopup(Key::CommonPopupSS);
  Tap("BtnOK");

  SkipSeconds(43200);
  const int coins = items().Coin();
  ASSERT_TRUE(StepUntil([] { return IsShown("Window/BtnOpen"); }));
  Shot("souvenir_ready");
  Tap("Window/BtnOpen");
  // Box and coins are checked right after the tap, before any news is closed: the grant does not
  // wait for the popups.
  EXPECT_EQ(items().GetSouvenirBoxCount(), 1);
  EXPECT_EQ(items().Coin(), coins + 275);

  // The popups of the photo frame and the unlimited hearts, then the second box in the window, alone.
  for (int news = 0; news < 2; ++news) {
    ASSERT_TRUE(StepUntil([] { return IsShown("Window/Buttons/BtnOK"); }));
    Tap("Window/Buttons/BtnOK");
  }
  ASSERT_TRUE(StepUntil([] { return IsShown("Window/BtnClose") && IsShown("Window/BtnOpen"); }, 10));
  EXPECT_FALSE(IsShown("List"));
  StepSeconds(0.5);
  Tap("Window/BtnOpen");
  EXPECT_FALSE(items().HasSouvenirBox());
  ASSERT_TRUE(StepUntil([] { return IsShown("Window/Buttons/BtnOK"); })) << testing::PrintToString(OpenPopups());
  Tap("Window/Buttons/BtnOK");
  // One close for the whole visit, although two boxes were opened in it.
  ASSERT_TRUE(StepUntil([&] { return closes == 1; }));
  EXPECT_FALSE(items().HasSouvenirBox());
}

// With more boxes waiting than the list shows, its right cursor tells of those still off to the right until the list
// has been scrolled to its end, and the left one of those passed; each swings towards its side.
TEST_F(ChestsTest, TheListsCursorsShowWhereMoreBoxesWaitAndSwingThatWay) {
  for (int box = 0; box < 7; ++box) items().AddLockSouvenirBox(11);
  SouvenirBoxPopup::Show({});
  UntilPopup(Key::SouvenirBoxPopup);
  ASSERT_TRUE(StepUntil([] { return IsShown("List/BtnClose") && IsShown("List/CursorR"); }));
  EXPECT_FALSE(IsShown("List/CursorL"));
  const Ref<ScrollRect> list = Find<ScrollRect>("List/Scroll");
  // At 0.95 the right cursor must still show; it goes only at the very end, as the left one does
  // at the very start.
  const struct {
    float scrolled;
    bool left, right;
  } cases[] = {{0.5f, true, true}, {0.95f, true, true}, {1, true, false}, {0, false, true}};
  for (const auto& [scrolled, left, right] : cases) {
    list->SetHorizontalNormalizedPosition(scrolled);
    // The cursors are read a frame after the scroll, once the list has had a turn to update them.
    StepFrames();
    EXPECT_EQ(IsShown("List/CursorL"), left) << scrolled;
    EXPECT_EQ(IsShown("List/CursorR"), right) << scrolled;
  }
  // Each cursor swings by ten units and back, over a second.
  list->SetHorizontalNormalizedPosition(0.5f);
  // Halfway along, both cursors are visible and can be measured in one pass.
  StepFrames();
  for (const char* cursor : {"List/CursorL", "List/CursorR"}) {
    SCOPED_TRACE(cursor);
    const Ref<Transform> arrow = &Find(cursor)->transform();
    float least = arrow->localPosition().x;
    float most = least;
    for (int frame = 0; frame < 60; ++frame) {
      StepFrames();
      least = std::min(least, arrow->localPosition().x);
      most = std::max(most, arrow->localPosition().x);
    }
    // The width of the swing is measured, so it does not matter where in it the sampling began;
    // the tolerance allows for frames that miss the outermost points.
    EXPECT_NEAR(most - least, 10, 1);
  }
}

}  // namespace
}  // namespace jorvel
