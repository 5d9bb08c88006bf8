/*
 * Checks which served settings go on sale, for how long and in what order, by asking ShopManager
 * directly without opening a popup. Most tests build settings with Sale, hand them over with Serve
 * and look the result up by offer id. Time is moved by skipping seconds or game days, and a
 * changed setting or a passed deadline is usually followed by another Serve before the catalogue
 * is read again. The last test does the same kind of check on the thresholds of OrvoEngineManager.
 */
#include "game/master/shop/orvo_engine_datas.h"
#include "game/save/progress/stage_saves.h"
#include "game/shop/orvo_engine_manager.h"
#include "game/shop/shop_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

// Keeps the order of the offers, so that the sorting itself can be compared.
std::vector<int> Ids(const ShopManager::Offers& offers) {
  std::vector<int> ids;
  for (const auto& offer : offers) ids.push_back(offer->mSaleSetting.offerid);
  return ids;
}

void Clear(int stageId) {
  Data::UserData::Instance().mStages->SetPuzzleStageClear(stageId, Define::City::TimeZone::Day, 1, 2);
}

TEST_F(ShopTest, ALimitedSaleStaysSoldOutAcrossARestartUntilItsIntervalOrAResale) {
  Setting sale = Sale(1, 1000);
  sale.limit = 1;
  // An interval of 7 days: 6 days after the purchase the sale is still sold out, and the day
  // skipped next reopens it.
  sale.conditions = {{Type::Interval, {7}}};
  items().AddFreeCoin(1000);
  Serve({sale});
  ShopManager::BuySaleItem(*Listed(1), 18, false);

  RestartGame();
  LoadTables();
  SkipSeconds(6 * kDay);
  Serve({sale});
  EXPECT_FALSE(Listed(1)->IsOnSale());
  EXPECT_EQ(items().Coin(), 900);

  SkipSeconds(kDay);
  Serve({sale});
  ASSERT_TRUE(Listed(1)->IsOnSale());
  ShopManager::BuySaleItem(*Listed(1), 18, false);
  // No time passes after this second purchase, so only the raised resaleid can put the sale back
  // on offer without another 7 days.
  sale.resaleid = 2;
  Serve({sale});
  EXPECT_TRUE(Listed(1)->IsOnSale());
}

TEST_F(ShopTest, ATimedSaleRunsOnceAndOnlyIfItFitsItsSetting) {
  Setting timed = Sale(1, 1000);
  timed.duration = 72;
  Setting tooLate = timed;
  tooLate.offerid = 2;
  // This copy would need 72 hours but its setting ends in one, so it is not listed at all rather
  // than cut short.
  tooLate.endtime = Now() + kHour;
  Serve({timed, tooLate});
  EXPECT_EQ(ShopManager::GetFirstEndSaleItem()->EndTime(), Now() + 72 * kHour);
  EXPECT_FALSE(Listed(2));

  SkipSeconds(73 * kHour);
  // Serving the same setting after its 72 hours does not start them again.
  Serve({timed});
  EXPECT_FALSE(Listed(1));
}

TEST_F(ShopTest, UnfitServerSettingsAreSkippedAndTheRestSold) {
  // Six settings, of which one survives. Offer 5 comes twice, and the first wins: its item is
  // partner 20013, set below, and not that of shop item 1000.
  std::vector settings{Sale(1, 1000), Sale(2, 1000), Sale(3, 3000), Sale(4, 77777), Sale(5, 3000), Sale(5, 1000)};
  settings[0].conditions = {{Type::StageClear, {1, 1}}};
  settings[1].segments = {100, 100};
  settings[4].partnerid = {20013};
  Serve(settings);
  ASSERT_EQ(ShopManager::GetSaleDict().size(), 1u);
  EXPECT_EQ(Listed(5)->mShopData.items[0].itemid, 20013);
  EXPECT_TRUE(ShopManager::IsNeedPartnerBadge());

  // The setting that was just sold drops out once the player holds its partner.
  items().AddPartner(20013);
  Serve({settings[4]});
  EXPECT_FALSE(Listed(5));
}

TEST_F(ShopTest, ConditionsReadThePlayer) {
  // The amount is compared in hundredths: 4.99 meets a minimum of 499 and misses one of 500.
  save().mActRecord->AddPurchaseLog(4001, 4.99f);
  Clear(1001010);
  EXPECT_EQ(ShopManager::GetMySegment(), 2);

  // It is the fourth of the month.
  const std::pair<ShopManager::Condition, bool> cases[] = {
      {{Type::PurchaseAmount, {499, -1, 30}}, true},
      {{Type::PurchaseAmount, {500, -1, 30}}, false},
      {{Type::PurchaseMax, {-1, 499, 30}}, false},
      {{Type::BuyCount, {4001, -1, 1, 7}}, false},
      {{Type::StageClear, {1, 1, 10, 11}}, true},
      {{Type::StageClear, {1, 2, 10, -1}}, false},
      {{Type::StarGet, {1, 0, 2, 3}}, true},
      {{Type::StarGet, {1, 2, 1, -1}}, false},
      {{Type::DayPeriod, {-1, 4}}, true},
      {{Type::ExceptDayPeriod, {25, -1}}, true},
      {{Type::ExceptDayPeriod, {4, 4}}, false},
      {{Type::HeartBargain, {}}, false},
      {{Type::ExceptOffer, {0, INT32_MAX}}, true},
      {{Type::AdRatio, {}}, false},
      {{static_cast<Type>(99), {}}, true},
  };
  // In the day ranges -1 leaves an end open and the ends themselves count: on the fourth, {-1, 4}
  // holds as a period and {4, 4} fails as an exception. A type without a known meaning, such as
  // 99, does not block a sale.
  for (const auto& [condition, holds] : cases) {
    EXPECT_EQ(ShopManager::CheckCondition(1, condition), holds) << static_cast<int>(condition.type);
  }
}

TEST_F(ShopTest, SpecialOffersPreferMoreInfiniteLifeAndTheSingleHeartComesOnceAGameDay) {
  Setting single = Sale(3, 1060, OfferType::SPECIAL);
  single.limit = 1;
  // Two shop items share offer id 9, and 1106 is chosen although it is served second.
  Serve({Sale(9, 1102, OfferType::SPECIAL), Sale(9, 1106, OfferType::SPECIAL), single});
  EXPECT_EQ(ShopManager::GetSpecialOfferItem(9)->mShopData.id, 1106);

  // Asking has an effect: the first call uses up the day's single heart, so the same call right
  // after it finds nothing.
  EXPECT_TRUE(ShopManager::GetSpecialOfferItem(3));
  EXPECT_FALSE(ShopManager::GetSpecialOfferItem(3));
  SkipToNextGameDay();
  EXPECT_TRUE(ShopManager::GetSpecialOfferItem(3));
}

TEST_F(ShopTest, TheCityPushesOffersInTheServersOrderAndARepeatOnlyOnceAGameDay) {
  std::vector<Setting> settings;
  for (const int id : {5, 10, 30, 40, 50, 60}) settings.push_back(Sale(id, 1000, OfferType::NORMAL));
  Serve(settings);
  ShopManager::UpdateServerOfferOrderSetting({{1}, 2, {30, 10}});
  ShopManager::UpdateServerOfferOrderSetting({{1}, 1, {50}});
  const auto offers = ShopManager::GetOfferList(OfferType::NORMAL);
  // The order setting with 1 goes before the one with 2 although it was sent later, so 50 stands
  // ahead of 30 and 10, and 30 stays ahead of 10 as in the server's list.
  EXPECT_THAT(Ids(ShopManager::SortOfferOrder(ShopManager::GetOfferOrderSetting(), offers)),
              ElementsAre(5, 40, 50, 30, 10, 60));

  EXPECT_FALSE(ShopManager::GetOfferPopupItem());
  Clear(1001015);
  // A popup shown today does not hold back an offer that was never shown. Once its popcount is 1
  // the same offer is a repeat, and has to wait for the next game day.
  save().mShop->mPoppedTime = Now();
  ASSERT_EQ(ShopManager::GetOfferPopupItem(), Listed(5));
  Listed(5)->mPlayerSaleInfo->popcount = 1;
  EXPECT_FALSE(ShopManager::GetOfferPopupItem());
  SkipToNextGameDay();
  EXPECT_TRUE(ShopManager::GetOfferPopupItem());
}

TEST_F(ShopTest, DailySalesRotateAtTheDayChangeEvenWithDaysOfZero) {
  Serve({Sale(101, 2600, OfferType::DAILY), Sale(102, 2601, OfferType::DAILY)});
  ShopManager::UpdateServerDailySetting({{{101, 2}, {102, 0}}});
  EXPECT_FALSE(ShopManager::GetDailySaleItem(true));
  const int64_t firstEnd = DateTimeUtil::GetDayChangeTime(2);
  EXPECT_EQ(ShopManager::GetDailySaleItem(false)->EndTime(), firstEnd);

  SkipSeconds(firstEnd - Now());
  EXPECT_EQ(ShopManager::GetDailySaleItem(false)->mSaleSetting.offerid, 102);
  SkipSeconds(4 * kDay);
  EXPECT_EQ(ShopManager::GetDailySaleItem(false)->mSaleSetting.offerid, 101);
  // With zero days taken as one, the rotation after firstEnd is 102 for one day, 101 for two, 102
  // for one and 101 for two, which ends 1 + 2 + 1 + 2 = 6 days on.
  EXPECT_EQ(ShopManager::GetDailySaleItem(false)->EndTime(), firstEnd + 6 * kDay);
}

TEST_F(ShopTest, ASaleWithABannerIsANotice) {
  Setting sale = Sale(1, 2000);
  sale.starttime = Now();
  sale.endtime = Now() + kDay;
  // The two languages are split by a bar, Japanese first, as in the title. The second sale served
  // has no banner and so gives no notice.
  sale.bannerUrl = "ja.png|en.png";
  sale.info = {.title = "セール|Sale"};
  Serve({sale, Sale(2, 2000)});
  const auto notices = ShopManager::GetNoticeItem();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].ID, 77);
  EXPECT_EQ(notices[0].GetTitle(LANGUAGE::ENGLISH), "Sale");
  EXPECT_EQ(notices[0].FooterText, "Mar. 4, 2030 05:06 - Mar. 5, 2030 05:06 (UTC)");
}

TEST_F(ShopTest, TheAssistIsTheMostUrgentOneOnOffer) {
  Masters().mSaleSettingDatas = Read<SaleSettingDatas>("SaleSettingDataEN");
  Masters().mOrvoEngineDatas = Read<OrvoEngineDatas>("OrvoEngineData");
  Masters().mOrvoEngineDatas->Initialize();
  StepFrames(2);
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  assist.UpdateEngineSetting();
  EXPECT_EQ(assist.mNo1LoseCountThr, 3);
  Clear(1001060);
  // The thresholds are worked out only in this call, so it has to be repeated after the player's
  // progress changes.
  assist.UpdateEngineSetting();
  EXPECT_TRUE(assist.mNo1Enable);
  EXPECT_EQ(assist.mNo1LoseCountThr, 5);
}

}  // namespace
}  // namespace jorvel
