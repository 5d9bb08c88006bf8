/*
 * Opens the carnival popups on a stepped screen, taps them as a player would, and checks what they
 * show, pay, charge and report. The first tests need no screen and cover the arithmetic of the
 * gauge, the gift list and the ranking. After them, the fixtures supply the carnival data, and the
 * tests open a popup and step frames until it reaches a wanted state before tapping. The save
 * holds the points earned beside the points last shown, and the gap between the two decides what
 * the info popup animates and pays, so the tests set these before opening it.
 */
#include "game/events/carnival/carnival_popups.h"
#include "engine/ui/rect_utility.h"
#include "game/core/time/date_time_util.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/events/carnival/carnival_start_popups.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/shop/shop_ids.h"
#include "support/screen_test.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

using Info = PresentCarnivalInfoPopup;
using Reward = PresentCarnivalData::Reward;

// Numbers the gifts from 1 in the order given, so {100, 200, 300} becomes gifts 1, 2 and 3. The
// reward itself is the same throughout, because the gauge depends on the needs alone.
std::vector<Reward> Ladder(std::initializer_list<int> needs) {
  std::vector<Reward> rewards;
  int number = 0;
  for (const int need : needs) {
    Reward reward;
    reward.number = ++number;
    reward.NeedPoint = need;
    reward.rewardid = 2;
    reward.rewardvalue = 10;
    rewards.push_back(reward);
  }
  return rewards;
}

TEST(CarnivalPagesTest, TheGaugeStretchStartsAtThePointsLastShownAndEndsAtTheNextGift) {
  const std::vector<Reward> ladder = Ladder({100, 200, 300});
  struct Case {
    int shown;
    float start, length;
    int next;
  };
  // Past the first gift the stretch runs from gift to gift: 150 lies between 100 and 200, so it
  // starts at 100, is 100 long, and the next gift has index 1. Below the first gift it starts at
  // the points themselves, so 40 leaves 60 to go. Once the last gift is reached, the stretch from
  // 200 to 300 stays and next is -1, for 999 just as for 300.
  for (const Case& c : {Case{150, 100, 100, 1}, Case{40, 40, 60, 0}, Case{0, 0, 100, 0}, Case{300, 200, 100, -1},
                        Case{999, 200, 100, -1}}) {
    const Info::Segment segment = Info::SegmentOf(ladder, c.shown);
    EXPECT_EQ(segment.start, c.start) << c.shown;
    EXPECT_EQ(segment.length, c.length) << c.shown;
    EXPECT_EQ(segment.next, c.next) << c.shown;
  }
  // With no gifts there is no next one either, and the call must cope with having no first or last
  // gift to look at.
  EXPECT_EQ(Info::SegmentOf({}, 10).next, -1);
}

TEST(CarnivalPagesTest, TheListFollowsTheRowsOfFourThatTheGiftsReachedFill) {
  // A row that is only begun counts as a whole one: four gifts need one row, and a fifth needs a
  // second.
  EXPECT_EQ(Info::GetLines(0, 4), 0);
  EXPECT_EQ(Info::GetLines(4, 4), 1);
  EXPECT_EQ(Info::GetLines(5, 4), 2);
  // Twelve gifts make three rows, and five reached put the list at 1 - (1 + 2/3) / 3, about 0.444.
  // Thirds are not exact in floating point, hence the tolerance; the two ends, 1 for nothing
  // reached and 0 for everything, are compared exactly. An empty ladder counts as nothing reached.
  EXPECT_NEAR(Info::ListPositionFor(5, 12), 1 - (1 + 2.0f / 3) / 3, 1e-5);
  EXPECT_EQ(Info::ListPositionFor(0, 12), 1);
  EXPECT_EQ(Info::ListPositionFor(12, 12), 0);
  EXPECT_EQ(Info::ListPositionFor(0, 0), 1);
}

TEST(CarnivalPagesTest, TheRankingPutsTheMostPointsFirst) {
  // Two rows tie at 80 points and are checked by points only, so the order among equals is left
  // open. The row with 50 points is passed first and must still come out last.
  const auto rows = Info::SortRanking({{"me", "A", 50, 0, true}, {"b", "B", 80, 0, false}, {"c", "C", 80, 0, false}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].point, 80);
  EXPECT_EQ(rows[1].point, 80);
  EXPECT_EQ(rows[2].friendid, "A");
}

class CarnivalPopupsTest : public ScreenTest {
 protected:
  // Installs a carnival and a shop with a single item, joined by the id kBoost, before the test
  // body opens anything. The statics hold the carnival by shared pointer, so a test can still
  // change it between two popups.
  CarnivalPopupsTest() {
    auto carnival = std::make_shared<PresentCarnivalData>();
    carnival->PointUpBonusShopID = kBoost;
    carnival->PointUpBonusAddRate = 2;
    GameMain::Statics().mPresentCarnivalData = carnival;
    auto shop = std::make_shared<ShopItemDatas>();
    shop->datas[kBoost] = {.id = kBoost, .tab = -1, .costtype = Define::ShopItem::kCostCoins, .cost = kPrice};
    Masters().mShopItemDatas = shop;
  }

  static constexpr int kBoost = 9000;
  static constexpr int kPrice = 60;
};

TEST_F(CarnivalPopupsTest, TheBigGiftsBoxClosesAgainWhenShownASecondTime) {
  // The second round catches state left over from the first, such as a close button that no longer
  // answers. The counter is new in each round, so each showing must report its own closing exactly
  // once. The popup list is checked too, since the callback holds a reference to that counter.
  for (int showing = 1; showing <= 2; ++showing) {
    int closed = 0;
    PCGiftOpenPopup::Show([&closed] { ++closed; });
    UntilPopup<PCGiftOpenPopup>(AddressableKeyEnum::PCGiftOpenPopup);
    // The close button comes with the end of the box's show; until then a tap does nothing.
    ASSERT_TRUE(StepUntil([] { return IsShown("PCGiftOpenPopup/Window/Buttons/BtnOK"); })) << showing;
    Tap("PCGiftOpenPopup/Window/Buttons/BtnOK");
    Settle();
    EXPECT_EQ(closed, 1) << showing;
    EXPECT_THAT(OpenPopups(), testing::IsEmpty()) << showing;
  }
}

TEST_F(CarnivalPopupsTest, ThePointBoostSellsItsShopItemAndOffersNothingWithoutOne) {
  Data::User::Item& items = *Data::UserData::Instance().mItem;
  items.AddItem(Define::Item::Id::FreeCoin, 500, 0);
  // Read after the coins are added, so the later checks measure only what the purchase takes,
  // whatever the player started with.
  const int coins = items.Coin();
  Ref<PCPointUpChance> offer = Open<PCPointUpChance>(AddressableKeyEnum::PCPointUpChancePopup,
                                                     [](PCPointUpChance& popup) { popup.InitPopup(40, 80); });
  EXPECT_EQ(TextAt("Points/Before/Value"), "40");
  EXPECT_EQ(TextAt("Points/After/Value"), "80");
  ASSERT_NE(offer->ShopData(), nullptr);
  const int price = kPrice;
  Tap("PCPointUpChancePopup/Window/Buttons/BtnBuy");
  Settle();
  // Exactly one price of 60 is gone, and the popup has closed itself after the sale.
  EXPECT_EQ(items.Coin(), coins - price);
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());

  // A carnival whose boost names no item of the shop sells nothing, not even for nothing.
  GameMain::Statics().mPresentCarnivalData->PointUpBonusShopID = 1;
  offer = Open<PCPointUpChance>(AddressableKeyEnum::PCPointUpChancePopup,
                                [](PCPointUpChance& popup) { popup.InitPopup(40, 80); });
  // No item of the shop has id 1, so the popup has nothing to sell and the tap on the buy button
  // must change nothing.
  EXPECT_EQ(offer->ShopData(), nullptr);
  Tap("PCPointUpChancePopup/Window/Buttons/BtnBuy");
  Settle();
  // The balance still shows the first purchase only, and the popup stays open because no sale took
  // place.
  EXPECT_EQ(items.Coin(), coins - price);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PCPointUpChancePopup"});
}

class CarnivalInfoTest : public ScreenTest {
 protected:
  CarnivalInfoTest() {
    LoadMasterTable<PresentCarnivalData>("PresentCarnivalData000001",
                                         [this](std::shared_ptr<PresentCarnivalData> data) { mData = data; });
    // The table arrives through a callback, so frames are stepped until it is there. EXPECT is
    // used because the ASSERT macros return from the function, which GoogleTest does not allow in
    // a constructor.
    EXPECT_TRUE(StepUntil([this] { return mData != nullptr; }));
    GameMain::Statics().mPresentCarnivalData = mData;
    // The save and the schedule carry the same id, so the points in the save belong to the
    // carnival that is running.
    mSave->mID = "3000000";
    mSave->SetWatchedFirstHelp(true);
    const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
    mSchedule->ScheduleID = mSave->mID;
    // The carnival began a minute ago and ends in an hour, which leaves room for the seconds that
    // the tests step through.
    mSchedule->ValidAt = now - 60;
    mSchedule->InvalidAt = now + 3600;
  }

  Ref<PresentCarnivalInfoPopup> OpenInfo() {
    return Open<PresentCarnivalInfoPopup>(AddressableKeyEnum::PresentCarnivalInfoPopup, [this](Info& popup) {
      popup.InitPopup(mSchedule, mSave, mData, "PresentCarnivalInfoPopup", Info::Mode::MYINFO, {});
    });
  }
  bool IsOnTop(const std::string& popup) {
    const std::vector<std::string> open = OpenPopups();
    // The last entry is taken as the top popup. The check for an empty list comes first, because
    // back() on an empty vector is undefined.
    return !open.empty() && open.back() == popup;
  }

  std::shared_ptr<PresentCarnivalData> mData;
  // Built before the constructor body runs, which fills in both objects. They are shared with the
  // popup, so a test sees in mSave what the popup writes.
  std::shared_ptr<Data::User::PresentCarnivalSave> mSave = std::make_shared<Data::User::PresentCarnivalSave>();
  std::shared_ptr<Jorvel_App_API::Schedule> mSchedule = std::make_shared<Jorvel_App_API::Schedule>();
};

TEST_F(CarnivalInfoTest, TheLadderGrantsEveryGiftPassedInOneClaimThatIsSavedBeforeItsListShows) {
  Data::User::Item& items = *save().mItem;
  const int coins = items.Coin();
  const int boosters = items.GetItemNum(10101);
  mSave->mPoint = 120;
  // With friend points equal to those last shown, the big gift has nothing to animate, and only
  // the ladder is left to run.
  mSave->mFriendPoint = 120;
  mSave->mLastFriendPoint = 120;
  const Ref<Info> popup = OpenInfo();
  EXPECT_EQ(popup->CurrentMode(), Info::Mode::MYINFO);
  ASSERT_TRUE(StepUntil([this] { return IsOnTop("GetItemListPopup"); }));
  // The gifts at 20, 50 and 100 points: 20 coins, a booster and two lives.
  EXPECT_EQ(mSave->mLastPoint, 120);
  // The save and the items are checked while the list is still open, so a claim made only when the
  // list closes would fail here.
  EXPECT_EQ(items.Coin(), coins + 20);
  EXPECT_EQ(items.GetItemNum(10101), boosters + 1);
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  // Waiting for the popup on top is not enough: it can still be busy after the list has gone, and
  // the total is read once it rests.
  ASSERT_TRUE(StepUntil([this, popup] { return IsOnTop("PresentCarnivalInfoPopup") && !popup->IsBusy(); }));
  EXPECT_EQ(TextAt("MyInfo/Header/Total"), "120");
  // A second showing has nothing left to pay.
  Tap("PresentCarnivalInfoPopup/Window/BtnClose");
  Settle();
  OpenInfo();
  // Time enough for a climb and a list to appear if the claim were repeated. The points last shown
  // are 120 by now, equal to the points earned, so nothing is due.
  StepSeconds(3);
  EXPECT_EQ(items.Coin(), coins + 20);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PresentCarnivalInfoPopup"});
}

// A tap ends the climb where it is: the gifts still to reach are stamped at once, and paid in the same one claim.
TEST_F(CarnivalInfoTest, ATapEndsTheClimbAtOnceAndStillPaysEveryGiftPassed) {
  Data::User::Item& items = *save().mItem;
  const int coins = items.Coin();
  // The climb covers 460 points at 150 a second, a little over three seconds. After one second
  // about 150 have been shown, which the check below 200 confirms, so the tap lands in the middle
  // of the climb.
  mSave->mPoint = 460;
  mSave->mFriendPoint = 120;
  mSave->mLastFriendPoint = 120;
  const Ref<Info> popup = OpenInfo();
  // At 150 points a second the climb would take three seconds.
  StepSeconds(1);
  ASSERT_LT(mSave->mLastPoint, 200);
  Tap(Vector2(345, 690));
  // The short limit on this wait tells a climb cut off by the tap from one that simply ran on to
  // its end.
  ASSERT_TRUE(StepUntil([this] { return IsOnTop("GetItemListPopup"); }, 1));
  // The gifts up to 460 points, the coins among them at 20 and 240.
  EXPECT_EQ(mSave->mLastPoint, 460);
  EXPECT_EQ(items.Coin(), coins + 20 + 50);
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  ASSERT_TRUE(StepUntil([this, popup] { return IsOnTop("PresentCarnivalInfoPopup") && !popup->IsBusy(); }));
  EXPECT_EQ(TextAt("MyInfo/Header/Total"), "460");
}

// As points pour in, the gauge of either page swells, and stays clear of the points icon at its left.
TEST_F(CarnivalInfoTest, ASwellingGaugeKeepsClearOfItsPointsIcon) {
  // Takes the gauge's width at rest first, then measures on every step until `done` holds. The
  // ASSERT inside leaves only this lambda, not the test.
  const auto watch = [this](const std::string& header, const std::function<bool()>& done) {
    const Ref<Transform> gauge = Find(header + "/Gauge")->transform();
    const float rest = RectUtility::ScreenRect(*gauge).width;
    float widest = rest;
    ASSERT_TRUE(StepUntil([&] {
      const Rect bar = RectUtility::ScreenRect(*gauge);
      const Rect icon = RectUtility::ScreenRect(Find(header + "/Point")->transform());
      // The bar's left edge may touch the icon's right edge but not pass it. The check comes
      // before done() is asked, so the last step is measured as well.
      EXPECT_GE(bar.x, icon.max().x) << header;
      widest = std::max(widest, bar.width);
      return done();
    }));
    // Without this, a gauge that never swelled would pass the test without proving anything.
    EXPECT_GT(widest, rest) << header;
  };
  mSave->mPoint = 120;
  const Ref<Info> popup = OpenInfo();
  watch("MyInfo/Header", [this] { return IsOnTop("GetItemListPopup"); });
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  ASSERT_TRUE(StepUntil([this, popup] { return IsOnTop("PresentCarnivalInfoPopup") && !popup->IsBusy(); }));
  Tap("PresentCarnivalInfoPopup/Window/BtnClose");
  Settle();
  // The ladder was paid up to 120 on the first showing, so only the friend points are new and the
  // popup opens on the big gift.
  mSave->mFriendPoint = 300;
  const Ref<Info> again = OpenInfo();
  ASSERT_EQ(again->CurrentMode(), Info::Mode::BIGGIFT);
  watch("BigGift/Header", [again] { return !again->IsBusy(); });
}

TEST_F(CarnivalInfoTest, AFullBigGiftShakesUntilTappedAndThenPaysEverythingInsideOnce) {
  Data::User::Item& items = *save().mItem;
  const int coins = items.Coin();
  mSave->mFriendPoint = mData->BigRewardNeedPoint;
  // Leaves a run of 100 points that ends exactly on the need, so the gauge has to fill before the
  // gift can be taken.
  mSave->mLastFriendPoint = mData->BigRewardNeedPoint - 100;
  const Ref<Info> popup = OpenInfo();
  // Nothing waits on the ladder, so the popup opens on the big gift and runs its gauge up.
  EXPECT_EQ(popup->CurrentMode(), Info::Mode::BIGGIFT);
  ASSERT_TRUE(StepUntil([this, popup] { return mSave->CanGetFriendGift() && !popup->IsBusy(); }));
  EXPECT_EQ(mSave->mLastFriendPoint, mData->BigRewardNeedPoint);
  // A full gauge pays nothing by itself; the coins come only with the tap on the box.
  EXPECT_EQ(items.Coin(), coins);

  Tap("BigGift/Box");
  ASSERT_TRUE(StepUntil([this] { return IsOnTop("PCGiftOpenPopup"); }));
  // The claim is used up and the 200 coins are booked by the time the box popup is on top, not
  // when the player closes it.
  EXPECT_FALSE(mSave->CanGetFriendGift());
  EXPECT_EQ(items.Coin(), coins + 200);
  ASSERT_TRUE(StepUntil([] { return IsShown("PCGiftOpenPopup/Window/Buttons/BtnOK"); }));
  Tap("PCGiftOpenPopup/Window/Buttons/BtnOK");
  ASSERT_TRUE(StepUntil([this] { return IsOnTop("GetItemListPopup"); }));

  // The icon among the gifts is presented.
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  ASSERT_TRUE(StepUntil([this] { return IsOnTop("UniqueItemGetPopup"); }));
  Tap("UniqueItemGetPopup/Window/Buttons/BtnOK");
  // Tapping the opened box again pays nothing more.
  ASSERT_TRUE(StepUntil([popup] { return !popup->IsBusy(); }));
  // Calls the handler directly, so it must turn the second claim down itself, whatever the screen
  // would let a tap reach.
  popup->OnClick_BigRewardsBox();
  StepSeconds(2);
  EXPECT_EQ(items.Coin(), coins + 200);
}

class CarnivalStartTest : public ScreenTest {
 protected:
  CarnivalStartTest() {
    LoadMasterTable<PresentCarnivalData>("PresentCarnivalData000001",
                                         [this](std::shared_ptr<PresentCarnivalData> data) { mData = data; });
    EXPECT_TRUE(StepUntil([this] { return mData != nullptr; }));
  }

  std::shared_ptr<PresentCarnivalData> mData;
  // Collects the callbacks in order. Comparing the whole list catches a wrong button, a callback
  // that ran twice, and both running for one tap.
  std::vector<std::string> mHeard;
};

TEST_F(CarnivalStartTest, EachAnnouncementTellsWhichButtonClosedIt) {
  for (const bool ok : {true, false}) {
    mHeard.clear();
    const Ref<PCStartPopup> start = Open<PCStartPopup>(AddressableKeyEnum::PCStartPopup, [this](PCStartPopup& popup) {
      popup.InitPopup(mData, [this] { mHeard.push_back("ok"); }, [this] { mHeard.push_back("close"); }, nullptr);
    });
    // The buttons are tapped only once the popup reports itself playable.
    ASSERT_TRUE(StepUntil([start] { return start->IsPlayable(); }));
    Shot(ok ? "carnival_start" : "carnival_start_again");
    Tap(ok ? "PCStartPopup/Window/Buttons/BtnOK" : "PCStartPopup/Window/BtnClose");
    Settle();
    EXPECT_EQ(mHeard, std::vector<std::string>{ok ? "ok" : "close"});
  }

  mHeard.clear();
  const Ref<PresentCarnivalOPPopup> opening =
      Open<PresentCarnivalOPPopup>(AddressableKeyEnum::PresentCarnivalOPPopup, [this](PresentCarnivalOPPopup& popup) {
        popup.InitPopup(20003, [this] { mHeard.push_back("ok"); }, [this] { mHeard.push_back("close"); }, nullptr);
      });
  // The back key closes the opening popup once its show is over, as its close button does.
  ASSERT_TRUE(StepUntil([opening] { return opening->CurrentState() == PresentCarnivalOPPopup::PopupState::IDLE; }));
  PressBack();
  Settle();
  EXPECT_EQ(mHeard, std::vector<std::string>{"close"});
}

}  // namespace
}  // namespace jorvel
