#include "game/events/carnival/carnival_popups.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/shop/shop_ids.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Info = PresentCarnivalInfoPopup;
using Reward = PresentCarnivalData::Reward;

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
  for (const Case& c : {Case{150, 100, 100, 1}, Case{40, 40, 60, 0}, Case{0, 0, 100, 0}, Case{300, 200, 100, -1},
                        Case{999, 200, 100, -1}}) {
    const Info::Segment segment = Info::SegmentOf(ladder, c.shown);
    EXPECT_EQ(segment.start, c.start) << c.shown;
    EXPECT_EQ(segment.length, c.length) << c.shown;
    EXPECT_EQ(segment.next, c.next) << c.shown;
  }
  EXPECT_EQ(Info::SegmentOf({}, 10).next, -1);
}

TEST(CarnivalPagesTest, TheListFollowsTheRowsOfFourThatTheGiftsReachedFill) {
  EXPECT_EQ(Info::GetLines(0, 4), 0);
  EXPECT_EQ(Info::GetLines(4, 4), 1);
  EXPECT_EQ(Info::GetLines(5, 4), 2);
  EXPECT_NEAR(Info::ListPositionFor(5, 12), 1 - (1 + 2.0f / 3) / 3, 1e-5);
  EXPECT_EQ(Info::ListPositionFor(0, 12), 1);
  EXPECT_EQ(Info::ListPositionFor(12, 12), 0);
  EXPECT_EQ(Info::ListPositionFor(0, 0), 1);
}

TEST(CarnivalPagesTest, TheRankingPutsTheMostPointsFirst) {
  const auto rows = Info::SortRanking({{"me", "A", 50, 0, true}, {"b", "B", 80, 0, false}, {"c", "C", 80, 0, false}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].point, 80);
  EXPECT_EQ(rows[1].point, 80);
  EXPECT_EQ(rows[2].friendid, "A");
  EXPECT_EQ(PCRankingListItem::RankText(21), "21th");
}

class CarnivalPopupsTest : public ScreenTest {
 protected:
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
  const int coins = items.Coin();
  Ref<PCPointUpChance> offer = Open<PCPointUpChance>(AddressableKeyEnum::PCPointUpChancePopup,
                                                     [](PCPointUpChance& popup) { popup.InitPopup(40, 80); });
  EXPECT_EQ(TextAt("Points/Before/Value"), "40");
  EXPECT_EQ(TextAt("Points/After/Value"), "80");
  ASSERT_NE(offer->ShopData(), nullptr);
  const int price = kPrice;
  Tap("PCPointUpChancePopup/Window/Buttons/BtnBuy");
  Settle();
  EXPECT_EQ(items.Coin(), coins - price);
  EXPECT_THAT(OpenPopups(), testing::IsEmpty());

  // A carnival whose boost names no item of the shop sells nothing, not even for nothing.
  GameMain::Statics().mPresentCarnivalData->PointUpBonusShopID = 1;
  offer = Open<PCPointUpChance>(AddressableKeyEnum::PCPointUpChancePopup,
                                [](PCPointUpChance& popup) { popup.InitPopup(40, 80); });
  EXPECT_EQ(offer->ShopData(), nullptr);
  Tap("PCPointUpChancePopup/Window/Buttons/BtnBuy");
  Settle();
  EXPECT_EQ(items.Coin(), coins - price);
  EXPECT_EQ(OpenPopups(), std::vector<std::string>{"PCPointUpChancePopup"});
}

}  // namespace
}  // namespace jorvel
