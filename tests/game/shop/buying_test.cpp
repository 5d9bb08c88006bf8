#include "engine/http/http.h"
#include "game/master/shop/reward_datas.h"
#include "game/save/player/action_log_saves.h"
#include "game/shop/shop_test.h"
#include "game/shop/store/membership.h"
#include "game/shop/store/test_store_popup.h"
#include "game/story/tutorial_flags.h"
#include "support/queued_logs.h"
#include "support/test_files.h"
#include "wire/account_records.h"

namespace jorvel {
namespace {

TEST_F(ShopTest, CoinsAreSpentFreeFirstAndTimedBoostersEndAtADayChange) {
  items().AddFreeCoin(30);
  items().AddPaidCoin(200, 2);
  const ShopManager::Row row{.id = 1, .costtype = 1, .cost = 50, .items = {{10102, 1}, {102, 2}, {3, 1}, {4, 9}}};
  ShopManager::BuyShopItem(row, std::nullopt, 2, 18, true);

  EXPECT_EQ(items().FreeCoin(), 0);
  EXPECT_EQ(items().PaidCoin(), 130);
  EXPECT_EQ(items().FennickDouble(), 2);
  EXPECT_EQ(items().GetEarliestItemDeadline(10102), ToTimeStamp(DateTime(2030, 3, 6, 15)));
  EXPECT_NEAR(items().GetInfinityLifeRemineSec(), kHour, 1);
  EXPECT_EQ(items().Star(), 0);
  EXPECT_EQ(UserDataManager::Instance().mGainHeartRemain, 2);
  EXPECT_EQ(save().mActRecord->GetCoinConsumeCount(1), 2);
  EXPECT_EQ(QueuedLogs(Define::ActionLog::KIND::currency_spends).at(0)["spend_paid_ccy"], 70);

  // The timed boosters are gone at the day change, and not a second before.
  SkipSeconds(items().GetEarliestItemDeadline(10102) - Now() - 1);
  EXPECT_THAT(items().CheckAllItemDeadline(), testing::IsEmpty());
  EXPECT_EQ(items().FennickDouble(), 2);
  SkipSeconds(1);
  EXPECT_EQ(items().CheckAllItemDeadline().at(10102), 2);
  EXPECT_EQ(items().FennickDouble(), 0);
}

class StoreTest : public ShopTest {
 protected:
  StoreTest() {
    // No server answers here: the backup that a purchase sends at once would meet a network error.
    game().OfflineMode = true;
    Masters().mSaleSettingDatas = Read<SaleSettingDatas>("SaleSettingDataEN");
    ShopManager::CreateOnSaleDict();
  }

  bool Begin(int offerId) {
    mBought.reset();
    return ShopManager::Instance().Purchase(Listed(offerId), [this](bool bought, auto) { mBought = bought; });
  }

  bool Answer(std::string_view button) {
    Tap(button);
    EXPECT_TRUE(StepUntil([this] { return mBought.has_value(); }));
    return mBought.value_or(false);
  }

  bool Buy(int offerId, std::string_view button = "BtnOK") {
    EXPECT_TRUE(Begin(offerId));
    EXPECT_FALSE(ShopManager::Instance().Purchase(Listed(offerId), {}));
    UntilPopup(TestStorePopup::kAddress);
    Shot(player().CountryIsJapanese() ? "store_ja" : "store_en");
    return Answer(button);
  }

  std::optional<bool> mBought;
};

TEST_F(StoreTest, OnlyAConfirmedPurchaseIsGrantedAndItOutlivesARestart) {
  EXPECT_EQ(Listed(4001)->GetFormattedPrice(), "$4.99");
  EXPECT_FALSE(Buy(4001, "BtnCancel"));
  EXPECT_EQ(items().Coin(), 0);
  EXPECT_TRUE(Buy(4001));
  RestartGame();
  EXPECT_EQ(items().PaidCoin(), 1350);
  EXPECT_EQ(ShopManager::GetMySegment(), 2);
}

// A slow disk would hold the frame of the purchase. Its save is written behind the frame, and the buyer and the
// server hear of it only once the save's flushes are done.
TEST_F(StoreTest, APurchaseIsToldOfOnlyOnceItsSaveIsOnTheDisk) {
  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  player().Uuid = "buyer";
  const FlushCount flushes;
  std::optional<int> flushedAtTheLog;
  Http::SetFaultInjector([&](const HttpRequest& request) {
    if (request.url.find("/action-log/") != std::string::npos) flushedAtTheLog = flushes.elsewhere();
    return HttpFault{.outcome = HttpOutcome::Error};
  });
  std::optional<int> flushedAtTheAnswer;
  ASSERT_TRUE(ShopManager::Instance().Purchase(Listed(4001), [&](bool bought, auto) {
    EXPECT_TRUE(bought);
    flushedAtTheAnswer = flushes.elsewhere();
  }));
  UntilPopup(TestStorePopup::kAddress);
  const int flushedBefore = flushes.elsewhere();
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return flushedAtTheAnswer.has_value(); }));
  EXPECT_EQ(flushes.onThisThread(), 0);
  EXPECT_GT(*flushedAtTheAnswer, flushedBefore);
  EXPECT_GT(flushedAtTheLog.value_or(0), flushedBefore);
  StepSeconds(1);
  Http::SetFaultInjector({});
  RestartGame();
  EXPECT_EQ(items().PaidCoin(), 1350);
}

// Another screen's record asks for a post while the purchase waits for its save: that post must not carry the charge,
// or the server would hear of it before the disk holds it. Once the save is there, the charge goes.
TEST_F(StoreTest, NoPostCarriesTheChargeBeforeItsSaveIsOnTheDisk) {
  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  player().Uuid = "buyer";
  // Whether a post made now would carry the charge. The post is refused, so that the queue stays as it is.
  const auto postCarriesTheCharge = [] {
    bool carried = false;
    save().mActionLogSaves->Send([&](const Jorvel_App_API::PostActionLogRequest& request, auto) {
      carried = std::ranges::find(request.Logs, "currency_charges", &Jorvel_App_API::ActionLog::FlagName) !=
                request.Logs.end();
      return false;
    });
    return carried;
  };
  // The post that follows the save reaches no server.
  Http::SetFaultInjector([](const HttpRequest& request) {
    return request.url.find("/action-log/") != std::string::npos ? HttpFault{.outcome = HttpOutcome::Error}
                                                                 : HttpFault();
  });
  ASSERT_TRUE(Begin(4001));
  UntilPopup(TestStorePopup::kAddress);
  Tap("BtnOK");
  int framesOfTheWait = 0;
  bool carriedEarly = false;
  ASSERT_TRUE(StepUntil([&] {
    if (!mBought && items().PaidCoin() > 0) {
      ++framesOfTheWait;
      carriedEarly |= postCarriesTheCharge();
    }
    return mBought.has_value();
  }));
  EXPECT_GT(framesOfTheWait, 0);
  EXPECT_FALSE(carriedEarly);
  EXPECT_TRUE(postCarriesTheCharge());
  Http::SetFaultInjector({});
}

TEST_F(StoreTest, TheMembershipsWelcomeComesOnceAndItsDaysAddUp) {
  ASSERT_TRUE(Buy(5000));
  ASSERT_TRUE(Buy(5000));
  RestartGame();
  EXPECT_TRUE(items().HasPartner(20002));
  EXPECT_EQ(items().PaidCoin(), 3000);
  EXPECT_EQ(items().AllCrush(), 6);
  SkipSeconds(59 * kDay);
  EXPECT_TRUE(Membership::IsInForce());
  SkipSeconds(2 * kDay);
  EXPECT_FALSE(Membership::IsInForce());
}

TEST_F(StoreTest, AMinorInJapanIsHeldToTheMonthsLimit) {
  player().Country = 242;
  UseLanguage(LANGUAGE::JAPANESE);
  save().mShop->SetAge(Data::User::Shop::AGE::AGE_UNDER15);
  ShopManager::CreateOnSaleDict();
  ASSERT_TRUE(Buy(4003));
  ASSERT_TRUE(Begin(4003));
  UntilPopup(Key::CommonPopupS);
  // In the words of the age question, with the amount written as prices are.
  EXPECT_EQ(TextAt("CommonPopupS/Window/Content/Body/Viewport/Text"),
            "年齢による上限をこえてしまいます。\n1か月に購入できる金額は\n5,000円未満です。");
  Shot("monthly_limit");
  EXPECT_FALSE(Answer("Single/BtnOK"));
  EXPECT_EQ(items().PaidCoin(), 6200);
}

// The age question before a purchase in yen is counted as it shows and logged as it closes: the bracket before it, the
// one chosen (none when the player backs out), and the limit that applied.
TEST_F(StoreTest, TheAgeQuestionIsCountedAndLoggedEachTime) {
  using Data::User::Shop;
  player().Country = 242;
  ShopManager::CreateOnSaleDict();
  // What was spent this month already brings the purchase to the limit of the bracket in force.
  const auto spentUpTo = [](Shop::AGE bracket) {
    save().mShop->AddPurchase(Shop::LimitOf(bracket) - Listed(4003)->mShopData.cost - save().mShop->GetMonthPurchase());
  };
  spentUpTo(Shop::AGE::AGE_UNDER15);
  ASSERT_TRUE(Begin(4003));
  UntilPopup(Key::AgeVerificationPopup);
  EXPECT_EQ(save().mActionLogSaves->mAgeDialogPopCount, 1) << "counted as it shows";
  Tap("BtnUnder19");
  Tap("BtnOK");
  UntilPopup(TestStorePopup::kAddress);
  EXPECT_TRUE(Answer("BtnOK"));

  SkipSeconds(32 * kDay);
  spentUpTo(Shop::AGE::AGE_UNDER19);
  ASSERT_TRUE(Begin(4003));
  UntilPopup(Key::AgeVerificationPopup);
  EXPECT_FALSE(Answer("BtnClose"));

  const auto logs = QueuedLogs(Define::ActionLog::KIND::age_dialog);
  ASSERT_EQ(logs.size(), 2);
  const struct {
    int64_t limit, before, result, change, count;
  } expected[] = {{Shop::LimitOf(Shop::AGE::AGE_UNDER15), 0, 2, 1, 1},
                  {Shop::LimitOf(Shop::AGE::AGE_UNDER19), 2, 0, 0, 2}};
  for (size_t i = 0; i < logs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(logs[i]["month_purchase"], expected[i].limit);
    EXPECT_EQ(logs[i]["iapid"], Listed(4003)->mShopData.ProductId());
    EXPECT_EQ(logs[i]["age_segment"], expected[i].before);
    EXPECT_EQ(logs[i]["result"], expected[i].result);
    EXPECT_EQ(logs[i]["age_change"], expected[i].change);
    EXPECT_EQ(logs[i]["count"], expected[i].count);
  }
}

// A missing wording is a logged error, which fails the test.
TEST_F(ShopTest, EverythingInTheTablesCanBeSoldNamedAndPictured) {
  const auto check = [](int item) {
    if (item == 1001 || item == 2001 || (item >= 5000 && item <= 5003)) return;
    EXPECT_NE(ItemHelper::GetName(item, true), "") << item;
    EXPECT_NE(ItemHelper::GetItemUseDescription(item, true), "") << item;
    EXPECT_TRUE(ItemHelper::IsUniqueItem(item) || ItemHelper::GetIconSprite(item, true)) << item;
  };
  Load<Asset>(Key::HudAtlas);
  for (int kind = 1; kind <= 12; ++kind) check(10100 + kind);
  for (const auto& [id, partner] : Masters().mPartnerDatas->datas) check(id);
  for (const auto& [id, row] : Masters().mShopItemDatas->datas) {
    EXPECT_NE(row.LocalizedName() + row.LocalizedDesc(), "");
    for (const auto& item : row.items) check(item.itemid);
  }
  for (const char* name : {"StarTrunkData001", "JorvelStarTrunkData001", "SPBonus"}) {
    const auto chests = Read<StarTrunkDatas>(name);
    for (const auto& [id, chest] : chests->datas) {
      for (const RewardData& reward : chest.rewarddatas) check(reward.itemid);
    }
  }
  for (const char* name : {"SaleSettingDataEN", "SaleSettingDataJP"}) {
    const auto sales = Read<SaleSettingDatas>(name);
    std::set<int> offerIds;
    for (const Setting& setting : sales->datas) {
      EXPECT_TRUE(offerIds.insert(setting.offerid).second) << setting.offerid;
      const auto offer = ShopManager::CreateSaleItem(setting, std::make_shared<ShopManager::SaleInfo>());
      ASSERT_TRUE(offer && offer->IsOnSale()) << setting.offerid;
      for (const auto& item : offer->mShopData.items) check(item.itemid);
    }
  }
  EXPECT_EQ(ItemHelper::ConvertInfinityHeartAbbreviationText(104), "2h");
  EXPECT_EQ(ItemHelper::GetName(29998), "Mystery item");
}

TEST_F(ShopTest, ATutorialPageShowsThePictureOfTheLanguage) {
  const auto& page = Define::TutorialFlag::TutorialDataTbl.at(Define::TutorialFlag::Id::MAP_PHOTOMODE).pagelist.at(0);
  EXPECT_EQ(page.spriteName(), "TutorialMapPhotoMode_e");
  SetCurrentLanguage(LANGUAGE::JAPANESE);
  EXPECT_EQ(page.spriteName(), "TutorialMapPhotoMode");
}

}  // namespace
}  // namespace jorvel
