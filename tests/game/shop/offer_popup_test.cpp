#include "game/shop/popups/offer_popup.h"
#include "game/save/commerce/shop.h"
#include "game/shop/store/test_store_popup.h"
#include "game/ui/wording/localize_manager.h"
#include "shop_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Answer = std::pair<bool, bool>;
using SaleInfo = Data::User::Shop::SaleInfo;

class OfferPopupTest : public ShopTest {
 protected:
  // Sold once, so that its record is kept.
  static Setting Once(int offerId, int shopId) {
    Setting setting = Sale(offerId, shopId, OfferType::NORMAL);
    setting.limit = 1;
    return setting;
  }

  ShopManager::Offer Offer(const Setting& setting) {
    Serve({setting});
    const ShopManager::Offer offer = Listed(setting.offerid);
    EXPECT_TRUE(offer);
    return offer;
  }

  Ref<OfferPopup> Show(ShopManager::Offer offer) {
    mAnswer.reset();
    OfferPopup::Show(std::move(offer), nullptr,
                     [this](bool bought, bool changed) { mAnswer = Answer(bought, changed); });
    const Ref<OfferPopup> popup = UntilPopup<OfferPopup>(Key::OfferPopup);
    EXPECT_TRUE(StepUntil([popup] { return popup && popup->state() == OfferPopup::State::IDLE; }));
    return popup;
  }

  // Puts another offer of the group in the save.
  static std::shared_ptr<SaleInfo> Member(int offerId, int group, int cancels) {
    auto info = std::make_shared<SaleInfo>(SaleInfo{.offerid = offerId, .cancelnum = cancels, .excludeid = group});
    save().mShop->SetSaleInfo(info);
    return info;
  }

  std::optional<Answer> mAnswer;
};

TEST_F(OfferPopupTest, EachShowingCountsAndADismissalCountsAgainstTheWholeGroup) {
  const ShopManager::Offer offer = Offer(Once(2600, 2600));
  const std::shared_ptr<SaleInfo> own = offer->mPlayerSaleInfo;
  save().mShop->SetSaleInfo(own);

  // Without a group a dismissal changes nothing.
  Show(offer);
  EXPECT_EQ(own->popcount, 1);
  EXPECT_EQ(own->poptime, Now());
  EXPECT_EQ(save().mShop->mPoppedTime, Now());
  Shot("offer_en");
  PressBack();
  StepSeconds(1);
  EXPECT_EQ(mAnswer, Answer(false, false));
  EXPECT_EQ(own->cancelnum, 0);
  EXPECT_THAT(OpenPopups(), IsEmpty());

  // In a group, each dismissal raises every member's count above the highest.
  own->excludeid = 5;
  const auto other = Member(9999, 5, 1);
  const auto stranger = Member(9998, 6, 4);
  for (int showing = 2; showing <= 4; ++showing) {
    Show(offer);
    Tap("Window/BtnClose");
    StepSeconds(1);
    EXPECT_EQ(own->popcount, showing);
  }
  EXPECT_EQ(own->cancelnum, 4);
  EXPECT_EQ(other->cancelnum, 4);
  EXPECT_EQ(stranger->cancelnum, 4);
  EXPECT_EQ(stranger->restricttime, 0);

  // One dismissal too many holds the group back, and its count starts again.
  own->HasDoubtRestrictHour = 24;
  Show(offer);
  const int64_t dismissed = Now();
  PressBack();
  StepSeconds(1);
  for (const auto& info : {own, other}) {
    EXPECT_EQ(info->cancelnum, 0);
    EXPECT_EQ(info->restricttime, dismissed + kDay);
  }
  RestartGame();
  EXPECT_EQ(save().mShop->GetSaleInfo(9999)->restricttime, dismissed + kDay);
}

// The hub shows the next offer as soon as the last has answered, while that one is still on its way out, and others
// may delete the popups of the kind: each offer answers once however it goes, and the next stays up meanwhile.
TEST_F(OfferPopupTest, EveryOfferAnswersOnceHoweverItGoesAndTheNextStaysUp) {
  const ShopManager::Offer offer = Offer(Once(2600, 2600));
  std::vector<Answer> answers;
  const auto show = [&] {
    OfferPopup::Show(offer, nullptr, [&](bool bought, bool changed) { answers.emplace_back(bought, changed); });
  };
  const auto untilIdle = [this](const Ref<OfferPopup>& before) {
    EXPECT_TRUE(StepUntil([&] {
      const Ref<OfferPopup> shown = popups().CurrentPopup().As<OfferPopup>();
      return shown && shown != before && shown->state() == OfferPopup::State::IDLE;
    }));
    return popups().CurrentPopup().As<OfferPopup>();
  };
  show();
  const Ref<OfferPopup> first = untilIdle(nullptr);
  first->OnClick_Close();
  show();
  const Ref<OfferPopup> second = untilIdle(first);
  StepSeconds(1);
  EXPECT_TRUE(second && second->IsPlayable());
  EXPECT_EQ(answers.size(), 1u);
  PressBack();
  StepSeconds(1);
  EXPECT_EQ(answers.size(), 2u);

  show();
  untilIdle(nullptr);
  popups().DeletePopups(Key::OfferPopup);
  StepSeconds(1);
  EXPECT_EQ(answers, std::vector<Answer>(3, Answer(false, false)));
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(OfferPopupTest, APurchaseForCoinsForgivesTheGroupAndShowsWhatCame) {
  const ShopManager::Offer offer = Offer(Once(2600, 2600));
  offer->mPlayerSaleInfo->excludeid = 5;
  offer->mPlayerSaleInfo->cancelnum = 2;
  save().mShop->SetSaleInfo(offer->mPlayerSaleInfo);
  const auto other = Member(9999, 5, 2);
  other->restricttime = Now() + kDay;

  // One coin short: the way to more coins, and the offer waits.
  items().AddFreeCoin(129);
  Show(offer);
  Tap("BtnCoin");
  UntilPopup(Key::CoinShortagePopup);
  Tap("CoinShortagePopup/Window/Buttons/BtnCancel");
  StepSeconds(1);
  EXPECT_THAT(OpenPopups(), ElementsAre("OfferPopup"));
  EXPECT_FALSE(mAnswer);

  items().AddFreeCoin(1);
  Tap("BtnCoin");
  UntilPopup(Key::GetItemListPopup);
  EXPECT_EQ(items().Coin(), 0);
  EXPECT_EQ(items().GetItemNum(10001), 2);
  EXPECT_EQ(items().GetItemNum(10002), 2);
  EXPECT_EQ(offer->mPlayerSaleInfo->buycount, 1);
  for (const auto& info : {offer->mPlayerSaleInfo, other}) {
    EXPECT_EQ(info->cancelnum, 0);
    EXPECT_EQ(info->restricttime, 0);
  }
  // A second tap while the result shows buys nothing more.
  Find<OfferPopup>("OfferPopup")->SelectShopItem(offer);
  EXPECT_EQ(items().GetItemNum(10001), 2);
  EXPECT_FALSE(mAnswer);

  StepSeconds(2);
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  StepSeconds(1);
  EXPECT_EQ(mAnswer, Answer(true, false));
  EXPECT_THAT(OpenPopups(), IsEmpty());
  // The sold-out offer is off the catalogue.
  EXPECT_FALSE(Listed(2600)->IsOnSale());
}

TEST_F(OfferPopupTest, UnlimitedLivesAloneSayItWithTheirOwnNotice) {
  items().AddFreeCoin(1000);
  const std::pair<int, std::vector<std::string>> cases[] = {
      // Unlimited lives alone: their notice, without the list.
      {1102, {"BeginInfinityHeartPopup"}},
      // With other items: the list first.
      {2602, {"GetItemListPopup", "BeginInfinityHeartPopup"}},
  };
  for (const auto& [shopId, expected] : cases) {
    Show(Offer(Once(shopId, shopId)));
    Tap("BtnCoin");
    std::vector<std::string> seen;
    for (const std::string& popup : expected) {
      StepSeconds(2);
      seen.push_back(OpenPopups().back());
      if (popup == "GetItemListPopup") Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
      if (popup == "BeginInfinityHeartPopup") Tap("BeginInfinityHeartPopup/Window/Buttons/BtnOK");
    }
    StepSeconds(2);
    EXPECT_EQ(seen, expected) << shopId;
    EXPECT_EQ(mAnswer, Answer(true, false)) << shopId;
    EXPECT_TRUE(items().IsInfinityLifeEnable());
  }
}

TEST_F(OfferPopupTest, ThroughTheStoreOnlyAConfirmedPurchaseCounts) {
  // No server answers here: the backup that a purchase sends at once would meet a network error.
  game().OfflineMode = true;
  Masters().mSaleSettingDatas = Read<SaleSettingDatas>("SaleSettingDataEN");
  const ShopManager::Offer offer = Offer(Once(2003, 2003));
  Show(offer);
  Tap("BtnMoney");
  UntilPopup(TestStorePopup::kAddress);
  Tap("BtnCancel");
  StepSeconds(1);
  EXPECT_THAT(OpenPopups(), ElementsAre("OfferPopup"));
  EXPECT_EQ(items().PaidCoin(), 0);

  Tap("BtnMoney");
  UntilPopup(TestStorePopup::kAddress);
  Tap("BtnOK");
  UntilPopup(Key::GetItemListPopup);
  EXPECT_EQ(items().PaidCoin(), 500);
  StepSeconds(2);
  Tap("GetItemListPopup/Window/Content/Bar/BtnOK");
  UntilPopup(Key::BeginInfinityHeartPopup);
  Tap("BeginInfinityHeartPopup/Window/Buttons/BtnOK");
  StepSeconds(1);
  EXPECT_EQ(mAnswer, Answer(true, false));
  RestartGame();
  EXPECT_EQ(items().PaidCoin(), 500);
}

TEST_F(OfferPopupTest, TheBannerTellsWhatIsLeftInBothLanguages) {
  const std::pair<int64_t, std::string> cases[] = {
      {2 * kDay + 3 * kHour, "2 days left"},
      {90 * 60, "1 hours left"},
      {30, "0 min left"},
      {-30, "0 min left"},
      {-90, "Sale over"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(OfferBanner::RemainText(seconds), text) << seconds;
  UseLanguage(LANGUAGE::JAPANESE);
  EXPECT_EQ(OfferBanner::RemainText(90 * 60), "あと1時間");
  EXPECT_EQ(OfferBanner::RemainText(-90), "販売期間終了");
  Show(Offer(Once(2601, 2601)));
  Shot("offer_ja");
}

}  // namespace
}  // namespace jorvel
