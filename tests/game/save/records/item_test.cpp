/*
 * Checks how the player's item record counts coins, lives, boosters, partners and boxes, and how
 * stored times change those counts. Each test puts a new record into the shared user data and
 * keeps a reference to it, so code that goes through the user data sees the same one. Lives come
 * back in the update call and expired boosters go in the deadline check, so the tests set the time
 * first and then make that call.
 */
#include "game/save/items/item.h"

#include "game/core/time/date_time_util.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "support/engine_test.h"

namespace jorvel::Data::User {
namespace {

using testing::ElementsAre;
using enum Define::Item::Id;

class ItemTest : public EngineTest {
 protected:
  // The user data owns the record. A test that put another one in `mItem` would leave this
  // reference dangling.
  Item& mItems = *(UserData::Instance().mItem = std::make_shared<Item>());
};

TEST_F(ItemTest, SpendsFreeCoinsAndThenTheOldestPaidOnes) {
  mItems.AddFreeCoin(30);
  mItems.AddPaidCoin(100, 50);
  mItems.AddPaidCoin(50, 12.5f);
  mItems.AddPaidCoin(0, 1);
  EXPECT_EQ(mItems.SubCoin(10).mDetail, "[]");

  // The first 10 left 20 free coins, so 120 are paid ones: 100 at 50 / 100 = 0.5 and 20 at 12.5 /
  // 50 = 0.25, worth 50 + 5 = 55. The purchase of no coins leaves no entry.
  const CoinConsumeInfo spent = mItems.SubCoin(140);
  EXPECT_EQ(std::tuple(spent.mFree, spent.mPaid, spent.mValue), std::tuple(20, 120, 55.0f));
  EXPECT_EQ(spent.mDetail, R"([{"cost":0.500000,"value":100},{"cost":0.250000,"value":20}])");
  EXPECT_EQ(mItems.GetPaidCoinDetail(), R"([{"cost":0.250000,"value":30}])");
  // As a backup does it, without `Serialize`.
  EXPECT_EQ(FromMessagePack<Item>(ToMessagePack(mItems)).PaidCoin(), 30);
}

TEST_F(ItemTest, ARecordWithoutCoinBalancesIsUnreadable) {
  // 0x80 is an empty MessagePack map. It must throw, as reading it as a balance of zero would wipe
  // the player's coins.
  EXPECT_THROW(FromMessagePack<Item>(Bytes{0x80}), ValueError);
}

TEST_F(ItemTest, GrantsEachItemInTheWayOfItsKind) {
  std::vector<int> partners;
  mItems.OnGetPartner.Add([&](int id) { partners.push_back(id); });
  // Pairs of an id and the total after three are added. Item 10 starts at five. A partner is held
  // once at most, and 20001 is owned from the start, so only 20002 raises the event.
  const std::tuple<int, int> kCountsAfterThree[] = {{1, 3},     {2, 3},     {4, 3},     {10, 8},
                                                    {20001, 1}, {20002, 1}, {29999, 3}, {10203, 3}};
  for (const auto& [id, count] : kCountsAfterThree) EXPECT_EQ(mItems.AddItem(id, 3, 0), count) << id;
  EXPECT_THAT(partners, ElementsAre(20002));

  mItems.AddItem(Life, 2, 0);
  EXPECT_EQ(mItems.ExtendLifeCount, 2);
  mItems.AddItem(infiniteLife_1440, 2, 0);
  EXPECT_EQ(mItems.GetInfinityLifeRemineSec(), 172800);
  // Three free coins are held already from id 2 above, so a plain sum would overflow; the total
  // stops at the limit.
  EXPECT_EQ(mItems.AddItem(FreeCoin, INT32_MAX, 0), INT32_MAX);
}

TEST_F(ItemTest, LivesRecoverEveryTenMinutesFromTheFirstSpent) {
  mItems.AddLifeCount(1);
  const DateTime start = DateTimeUtil::Now();
  // False is no refusal: the four lives are gone. The extra one went first, which leaves three
  // normal lives to recover at 600 seconds each.
  EXPECT_FALSE(mItems.SubLifeCount(4));
  EXPECT_EQ(mItems.GetFullRecoverDateTime(), start.AddSeconds(1800));

  // The skips add up to 599, 600 and 2820 seconds. The last covers three whole waits though two
  // lives fill the stock, and the start still moves by all three, to 2400.
  for (const auto& [skipped, lives] : {std::pair(599, 2), {1, 3}, {2220, 5}}) {
    SkipSeconds(skipped);
    mItems.UpdateLifeCount();
    EXPECT_EQ(mItems.LifeCount(), lives);
  }
  EXPECT_EQ(mItems.OldestLifeUseTime, start.AddSeconds(2400));
}

TEST_F(ItemTest, AClockTurnedBackRestartsTheWaitForTheNextLife) {
  mItems.SubLifeCount(1);
  // Without a restart the player would wait three days and ten minutes for this life.
  mItems.OldestLifeUseTime = DateTimeUtil::Now().AddSeconds(3 * 86400);
  mItems.UpdateLifeCount();
  EXPECT_EQ(mItems.GetLifeRecoverSec(), Item::LifeRecoverSec);
  SkipSeconds(Item::LifeRecoverSec);
  mItems.UpdateLifeCount();
  EXPECT_TRUE(mItems.IsNormalLifeFull());
}

// The header reads the wait in the frame that the clock jumps, before the lives due are given back.
TEST_F(ItemTest, TheWaitForALifeStaysWithinOneWaitWhileTheClockJumps) {
  mItems.SubLifeCount(2);
  // Moving the stored start back by 599, 900 or -1800 seconds looks the same as the clock jumping.
  // Unbounded, the last two would read -300 and 2400.
  for (const double skipped : {Item::LifeRecoverSec - 1.0, 1.5 * Item::LifeRecoverSec, -3.0 * Item::LifeRecoverSec}) {
    const DateTime before = mItems.OldestLifeUseTime;
    mItems.OldestLifeUseTime = before.AddSeconds(-skipped);
    EXPECT_GE(mItems.GetLifeRecoverSec(), 0) << skipped;
    EXPECT_LE(mItems.GetLifeRecoverSec(), Item::LifeRecoverSec) << skipped;
    mItems.OldestLifeUseTime = before;
  }
  mItems.OldestLifeUseTime = mItems.OldestLifeUseTime.AddSeconds(-1.5 * Item::LifeRecoverSec);
  // Of the 900 seconds passed, 600 give back one life and the other 300 count towards the next.
  mItems.UpdateLifeCount();
  EXPECT_EQ(mItems.NormalLifeCount, mItems.MaxNormalLifeCount - 1);
  EXPECT_EQ(mItems.GetLifeRecoverSec(), Item::LifeRecoverSec / 2);
}

TEST_F(ItemTest, InfiniteLifeCannotOutlastItsPlayTime) {
  mItems.AddInfinityLifeTime(7200);
  mItems.mInfilintyLifeReminingPlayTime = 1800.6;
  mItems.UpdateInfinityLifeReminingPlayTime(Engine::kFixedStep);
  EXPECT_EQ(mItems.mInfilintyLifeExpireDate, DateTimeUtil::Now().AddSeconds(1800));
  SkipSeconds(1801);
  EXPECT_FALSE(mItems.IsInfinityLifeEnable());
}

TEST_F(ItemTest, BoostersAreSpentFromTheFreeStocksFirstAndExpireOnTheirDeadline) {
  mItems.AddItem(PaidBoosterMissileBomb, 5, 11);
  mItems.AddItem(FreeUnlimitedBoosterMissileBomb, 1, 12);
  mItems.AddItem(FreeBoosterMissileBomb, 2, 13);
  // Both free stocks give their three, then the paid stock gives one. Four paid ones stay, so the
  // fifth time asked for below is filled with 0.
  EXPECT_EQ(mItems.UseBooster(Item::BoosterId::BoosterMissileBomb, 4), PaidBoosterMissileBomb);
  EXPECT_EQ(mItems.MissileBomb(), 4);
  EXPECT_THAT(mItems.GetItemGetTime(PaidBoosterMissileBomb, 5), ElementsAre(11, 11, 11, 11, 0));
  EXPECT_EQ(mItems.GetDeadlineItemRecrd().size(), 2u);

  mItems.AddItem(FreeBoosterShuffle, 3, 14);
  const int64_t deadline = DateTime(2030, 3, 6, 15).ToUnixSeconds();
  EXPECT_EQ(mItems.CheckItemDeadline(FreeBoosterShuffle, deadline - 1), 0);
  // The deadline second itself already counts as expired, and all three go at once.
  EXPECT_EQ(mItems.CheckItemDeadline(FreeBoosterShuffle, deadline), 3);
  EXPECT_FALSE(mItems.CheckHaveFreeBooster());

  SkipSeconds(11 * 86400);
  EXPECT_EQ(Item::Deserialize(Item::Serialize(mItems)).GetDeadlineItemRecrd().size(), 3u);
}

TEST_F(ItemTest, ASouvenirBoxOpensOnceAfterTwelveHoursAndReplacesWhatIsOwned) {
  Masters().mPlayerIconDatas = std::make_shared<PlayerIconDatas>();
  Masters().mPlayerIconDatas->datas = {{30001, {.id = 30001, .boxgachaid = 1001}},
                                       {30050, {.id = 30050, .boxgachaid = 1001}}};
  Masters().mRootBoxDatas = std::make_shared<RootBoxDatas>();
  // Each reward is an id and count, then the id and count given in its place if it is owned. 1001
  // stands for the icons of that box group: the first draw gives 30050, the one not yet owned, and
  // the second finds none left.
  Masters().mRootBoxDatas->datas[7].rewarddatas = {{1001, 5, 2, 100}, {1001, 5, 2, 100}, {20001, 1, 10, 2}};
  mItems.AddLockSouvenirBox(7);
  const auto box = mItems.GetNearSouvenirBox();

  SkipSeconds(43199);
  EXPECT_FALSE(mItems.OpenLockSouvenirBox(box));
  SkipSeconds(1);
  const auto opened = mItems.OpenLockSouvenirBox(box);
  ASSERT_TRUE(opened);
  EXPECT_THAT(opened->itemIds, ElementsAre(30050, 2, 10));
  EXPECT_THAT(opened->counts, ElementsAre(1, 100, 2));
  EXPECT_EQ(mItems.Coin(), 100);
  EXPECT_FALSE(mItems.OpenLockSouvenirBox(box));
}

}  // namespace
}  // namespace jorvel::Data::User
