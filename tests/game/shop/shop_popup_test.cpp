/*
 * Plays the shop popup from opening to closing, and checks its cells, the deadline detail and the
 * coin and heart frames along the way. The fixture loads the English sale table and builds the
 * catalogue from it; a test that then meets more sale conditions in the save has to rebuild the
 * catalogue before it opens the shop. Lists are built over several frames, so OpenShop and
 * FinishPurchase both wait on ListsBuilt before a test may look at cells. The closing answer lands
 * in mClosed, and the tests after the shop's own use the plain shop fixture or none.
 */
#include "game/shop/popups/shop_popup.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "game/ads/video_ads_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/master/collection/country_datas.h"
#include "game/save/commerce/ad.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data_manager.h"
#include "game/shop/frames/currency_frames.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/shop_test.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/widgets/button.h"
#include "platform/services/house_ads.h"
#include "support/awake.h"

namespace jorvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using Mode = ShopPopup::Mode;
using StartMode = ShopPopup::StartMode;

class ShopPopupTest : public ShopTest {
 protected:
  ShopPopupTest() {
    // The table has to be in place first, since the catalogue is built from it here without Serve.
    Masters().mSaleSettingDatas = Read<SaleSettingDatas>("SaleSettingDataEN");
    ShopManager::CreateOnSaleDict();
  }

  Ref<ShopPopup> OpenShop(StartMode start = StartMode::PURCHASE, ShopPopup::Place place = ShopPopup::Place::NONE) {
    // Cleared so that a value found later comes from this opening and not from one before it.
    mClosed.reset();
    ShopPopup::Show(start, {}, [this](bool bought, bool partner) { mClosed = {bought, partner}; }, {}, place);
    const Ref<ShopPopup> shop = UntilPopup<ShopPopup>(Key::ShopPopup);
    EXPECT_TRUE(StepUntil([&] { return !shop->IsBusy() && ListsBuilt(*shop); }));
    return shop;
  }

  // An empty list counts as not built, because all_of is true for an empty range. Every cell has
  // to be enabled too, so a cell whose sale has ended or sold out keeps this false.
  static bool ListsBuilt(ShopPopup& shop) {
    const auto built = [&](Mode mode) {
      const auto cells = shop.Cells(mode);
      return !cells.empty() && std::ranges::all_of(cells, [](const Ref<ShopItem>& cell) { return cell->IsEnabled(); });
    };
    return built(Mode::PURCHASE) && built(Mode::COIN);
  }

  static std::vector<int> OffersOn(ShopPopup& shop, Mode mode) {
    std::vector<int> offers;
    for (const Ref<ShopItem>& cell : shop.Cells(mode)) offers.push_back(cell->saleItem()->mSaleSetting.offerid);
    return offers;
  }

  // Gives null when the offer is not on that page, so callers check the result before they use it.
  static Ref<ShopItem> CellOf(ShopPopup& shop, Mode mode, int offerId) {
    for (const Ref<ShopItem>& cell : shop.Cells(mode)) {
      if (cell->saleItem()->mSaleSetting.offerid == offerId) return cell;
    }
    return nullptr;
  }

  // Selects the item directly instead of tapping its button, so the cell need not be scrolled into
  // view. It searches only the page of Mode::COIN. The assertion leaves just this helper, and the
  // test itself runs on after a failure.
  void Buy(ShopPopup& shop, int offerId) {
    const Ref<ShopItem> cell = CellOf(shop, Mode::COIN, offerId);
    ASSERT_TRUE(cell) << offerId;
    shop.SelectShopItem(cell->saleItem());
  }

  // Backs out of the popups that follow a purchase until the shop takes input again with its lists built.
  void FinishPurchase(ShopPopup& shop) {
    // All three are needed: the shop can be idle under another popup, and it can be on top while
    // its cells are still being rebuilt.
    const auto shopIsBack = [&] {
      return !shop.IsBusy() && popups().CurrentPopup() == Ref<PopupBase>(shop) && ListsBuilt(shop);
    };
    // Each round waits until the shop is back or another popup can take input. Eight rounds are a
    // limit, so that a popup that never goes ends in the assertion below and not in an endless
    // loop.
    for (int popup = 0; popup < 8 && !shopIsBack(); ++popup) {
      ASSERT_TRUE(StepUntil([&] {
        const Ref<PopupBase> current = popups().CurrentPopup();
        return shopIsBack() || (current && current->Id() != "ShopPopup" && current->IsPlayable());
      }));
      StepSeconds(2);  // for the gains to fly
      // Asked again after the wait, because the back key would close the shop itself if it had
      // come back meanwhile.
      if (!shopIsBack()) PressBack();
    }
    ASSERT_TRUE(shopIsBack()) << static_cast<int>(shop.state()) << " "
                              << (popups().CurrentPopup() ? popups().CurrentPopup()->Id() : "-") << " "
                              << shop.Cells(Mode::COIN).size();
  }

  static std::string EndTimeOf(ShopItem& cell) {
    return cell.transform().Find("Info/EndTime")->sceneObject().GetComponent<Text>()->text();
  }

  // What the closing callback reported, as bought and partner; empty while the shop has not
  // closed.
  std::optional<std::pair<bool, bool>> mClosed;
};

TEST_F(ShopPopupTest, TabsCursorsAndSwipesMoveThePagesAndClosingReportsOnlyThisOpening) {
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  EXPECT_EQ(shop->mode(), Mode::COIN);
  StepFrames();
  const Ref<SnapScrollRect> pages = Find<SnapScrollRect>("ShopPopup/Pages");
  // The pages stand in the order PURCHASE 0, VIP 1, COIN 2. At index 2 the content is moved left
  // by two page widths, 2 * 691 = 1382.
  EXPECT_EQ(pages->hIndex, 2);
  EXPECT_NEAR(Find("ShopPopup/Pages/Viewport/Content")->transform().anchoredPosition().x, -2 * 691, 1);
  Shot("shop_items");

  // COIN is the last page, so the right cursor has nowhere to go and the mode stays.
  Tap("BtnRight");
  EXPECT_EQ(shop->mode(), Mode::COIN);
  Tap("BtnLeft");
  EXPECT_EQ(shop->mode(), Mode::VIP);
  // The tab named Coin opens Mode::PURCHASE. Mode::COIN is the page whose items are paid for with
  // coins, so the two are easily mixed up.
  Tap("Tabs/Coin");
  EXPECT_EQ(shop->mode(), Mode::PURCHASE);
  StepFrames();
  EXPECT_EQ(pages->hIndex, 0);
  Shot("shop_coins");

  items().AddFreeCoin(500);
  Tap("Tabs/Sale");
  Buy(*shop, 1000);
  FinishPurchase(*shop);
  Tap("Bottom/BtnClose");
  StepFrames();
  EXPECT_EQ(mClosed, std::make_pair(true, false));

  // The same save has just seen a purchase, and still this opening answers false.
  OpenShop();
  PressBack();
  StepFrames();
  EXPECT_EQ(mClosed, std::make_pair(false, false));
}

// The membership page's three links look alike, as buttons that take a tap, and each opens its page.
TEST_F(ShopPopupTest, EachOfTheMembershipLinksLooksAliveAndOpensItsPage) {
  OpenShop();
  Tap("Tabs/Vip");
  const std::string links = "ShopPopup/Pages/Viewport/Content/Vip/NeverBought/Card/Links/";
  // The first link's sprite is the measure for all three; a link drawn in another state would
  // carry another sprite.
  const std::string alive = Find<Image>(links + "BtnDetail")->sprite()->name();
  for (const char* link : {"BtnDetail", "BtnQA", "BtnPrivacy"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(Find<Image>(links + link)->sprite()->name(), alive);
    Tap(links + link);
    UntilPopup(Key::FullScreenWebViewPopup);
    PressBack();
    EXPECT_THAT(OpenPopups(), ElementsAre("ShopPopup"));
  }
}

// A page or a question of the membership that cannot be loaded leaves the shop taking taps.
TEST_F(ShopPopupTest, TheMembershipsPagesAndQuestionLeaveTheShopTakingTapsWhenTheyCannotBeLoaded) {
  // Lifts the forced failure on every way out of the test, an early return by an assertion
  // included. The failure is set on PopupManager as a whole, and would otherwise reach into later
  // tests.
  struct LoadAgain {
    ~LoadAgain() { PopupManager::FailLoads(""); }
  } loadAgain;
  const Ref<ShopPopup> shop = OpenShop();
  Tap("Tabs/Vip");
  const std::string card = "ShopPopup/Pages/Viewport/Content/Vip/NeverBought/Card/";
  // The link has to load the web view and the buy button its question, so each case names the
  // popup that its own button needs.
  const std::pair<std::string, const char*> cases[] = {{card + "Links/BtnDetail", "FullScreenWebViewPopup"},
                                                       {card + "BtnBuy", "CommonPopupS"}};
  for (const auto& [button, popup] : cases) {
    SCOPED_TRACE(button);
    PopupManager::FailLoads(popup);
    Tap(button);
    // The popup never arrives, so the shop has to leave its busy state by itself; otherwise it
    // would ignore each later tap.
    EXPECT_TRUE(StepUntil([&] { return !shop->IsBusy(); }));
    EXPECT_THAT(OpenPopups(), ElementsAre("ShopPopup"));
    PopupManager::FailLoads("");
  }
}

TEST_F(ShopPopupTest, CoinsExactlyEnoughBuyAndOneShortOffersTheCoinPage) {
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  items().AddFreeCoin(100);
  Buy(*shop, 1000);
  FinishPurchase(*shop);
  EXPECT_EQ(items().Coin(), 0);
  // The player starts with 5 lives, so the purchase added 5.
  EXPECT_EQ(items().LifeCount(), 10);

  items().AddFreeCoin(99);
  Buy(*shop, 1000);
  UntilPopup(Key::CoinShortagePopup);
  Shot("shop_shortage");
  // OK turns to the page that sells coins and takes none: the 99 are still there below.
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return !shop->IsBusy(); }));
  EXPECT_EQ(shop->mode(), Mode::PURCHASE);
  EXPECT_EQ(items().Coin(), 99);
}

TEST_F(ShopPopupTest, TodaysSaleTellsOnItsRibbonHowManyPurchasesAreLeftAndThenThatItIsSoldOut) {
  Setting daily = Sale(2600, 2600, OfferType::DAILY);
  daily.limit = 1;
  Serve({daily});
  // A rotation of a single offer for one day, which makes 2600 today's sale.
  ShopManager::UpdateServerDailySetting({{{2600, 1}}});
  player().TutorialFlag.On(Define::TutorialFlag::Id::DailySale);
  // In Japanese, where the count takes the most room.
  UseLanguage(LANGUAGE::JAPANESE);
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  const Ref<ShopItem> cell = CellOf(*shop, Mode::COIN, 2600);
  ASSERT_TRUE(cell);
  const Ref<Text> ribbon = cell->transform().Find("Ribbon/Text")->GetComponent<Text>();
  // Two widths are checked: the text's box holds the words, and the ribbon behind holds the box.
  // The first alone would pass with words that run out over the ribbon's ends.
  const auto holdsItsWords = [&] {
    return ribbon->transform().rect().width >= ribbon->preferredWidth() &&
           ribbon->transform().parent()->rect().width >= ribbon->transform().rect().width;
  };
  EXPECT_TRUE(ribbon->sceneObject().activeInHierarchy());
  EXPECT_EQ(ribbon->text(), Format(LocalizeManager::GetWording("PURCHASE_BUYLIMIT_FORMAT"), 1));
  EXPECT_TRUE(holdsItsWords());

  // Exactly the price, so the purchase is known to be done when the coins reach 0.
  items().AddFreeCoin(130);
  Buy(*shop, 2600);
  ASSERT_TRUE(StepUntil([&] { return items().Coin() == 0; }));
  // Gives the layout time to fit the new words before the widths are measured again.
  StepFrames(2);
  EXPECT_EQ(ribbon->text(), LocalizeManager::GetWording("PURCHASE_SOLDOUT"));
  EXPECT_TRUE(holdsItsWords());
  EXPECT_FALSE(cell->transform().Find("BtnCoin")->GetComponent<JORVEL::Button>()->interactable());
}

TEST_F(ShopPopupTest, TheFreeHeartComesWithAVideoAndOtherwiseTheShopCloses) {
  // Leaves 3 of 5 lives, so that a heart gained shows in the count.
  items().SubLifeCount(2);
  HouseAds& ads = *AdNetwork::CurrentAs<HouseAds>();
  VideoAdsManager::Instance().Initialize();

  // With no video to show, the player is told so, and the shop closes.
  ads.fault = HouseAds::Fault::NoFill;
  // Asked for while the fault is NoFill, so that no film is in stock when the heart is chosen.
  VideoAdsManager::Instance().AdRequestAll();
  StepSeconds(1);
  Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  Buy(*shop, 1051);
  ASSERT_TRUE(StepUntil([] { return IsShown("CommonPopupSS"); }, 60));
  EXPECT_THAT(Texts(), Contains(LocalizeManager::GetWording("AD_NO_STOCK")));
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return mClosed.has_value(); }));
  EXPECT_EQ(mClosed, std::make_pair(false, false));
  EXPECT_EQ(items().LifeCount(), 3);

  ads.fault = HouseAds::Fault::None;
  // Clearing the fault brings no film by itself; a new request has to be filled before the shop
  // opens again.
  VideoAdsManager::Instance().AdRequestAll();
  StepSeconds(1);
  shop = OpenShop(StartMode::COIN);
  Buy(*shop, 1051);
  // The game day changes during the film: the videos counted before it are no longer today's.
  save().mAd->mFreeHeartCountDay = 9;
  // Nine videos, now dated yesterday. A count carried on would reach 10, while one that starts
  // again with the day gives the 1 checked below.
  save().mAd->mFreeHeartLastTime = DateTimeUtil::Now().AddDays(-1);
  StepSeconds(7);  // the whole film
  Tap("BtnClose");
  ASSERT_TRUE(StepUntil([&] { return items().LifeCount() == 4 && !shop->IsBusy(); }, 60))
      << items().LifeCount() << " " << static_cast<int>(shop->state()) << " " << OpenPopups().back();
  EXPECT_EQ(save().mAd->GetViewCountDay_FreeHeart(), 1);
  EXPECT_FALSE(save().mAd->mFlags.IsOn(Define::AdFlag::Id::FreeHeartLimitOver));

  // A film that fails grants nothing, and the shop closes too.
  ads.fault = HouseAds::Fault::FailedShow;
  // The heart that was granted has the lists rebuilt, and Buy needs the new cells.
  ASSERT_TRUE(StepUntil([&] { return ListsBuilt(*shop); }));
  StepSeconds(1);
  Buy(*shop, 1051);
  ASSERT_TRUE(StepUntil([] { return IsShown("CommonPopupSS"); }, 60));
  Tap("BtnOK");
  ASSERT_TRUE(StepUntil([&] { return mClosed.has_value(); }));
  // Bought is true although the last film failed, because the heart gained earlier in the same
  // opening counts.
  EXPECT_EQ(mClosed, std::make_pair(true, false));
  EXPECT_EQ(items().LifeCount(), 4);
}

// No cell sets its words smaller than the smallest caption elsewhere in the game, nor than the smallest that the
// shop's other cells use, in either language. A text is measured as it is drawn: its size after best fit, scaled.
TEST_F(ShopPopupTest, NoCellSetsItsWordsSmallerThanTheSmallestCaptionElsewhere) {
  constexpr float kSmallestCaption = 20;
  for (const LANGUAGE language : {LANGUAGE::ENGLISH, LANGUAGE::JAPANESE}) {
    UseLanguage(language);
    const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
    // Each cell's smallest words, and what they read.
    std::vector<std::pair<float, std::string>> smallest;
    for (const Mode mode : {Mode::PURCHASE, Mode::COIN}) {
      for (const Ref<ShopItem>& cell : shop->Cells(mode)) {
        // Starts at infinity, so a cell without words never passes for the one with the smallest.
        std::pair<float, std::string> least{INFINITY, ""};
        for (const Ref<Text>& text : cell->GetComponentsInChildren<Text>()) {
          if (text->text().empty()) continue;
          const float drawn = text->layout().fontSize * text->transform().lossyScale().y;
          EXPECT_GE(drawn, kSmallestCaption) << text->text();
          // Pairs compare by size first and by the words only on a tie, so the words kept always
          // belong to the smallest size.
          least = std::min(least, std::pair{drawn, text->text()});
        }
        smallest.push_back(least);
      }
    }
    // The cell with the smallest words sets them no smaller than the next.
    ASSERT_GE(smallest.size(), 2u);
    std::ranges::sort(smallest);
    // After an ascending sort the first is never larger than the second, so this holds only when
    // the two are equal: at least two cells have to share the smallest size.
    EXPECT_GE(smallest[0].first, smallest[1].first) << smallest[0].second;
    PressBack();
    // The shop has to be gone before the language changes, as each pass measures cells built in
    // its own language.
    ASSERT_TRUE(StepUntil([&] { return mClosed.has_value(); }));
  }
}

TEST_F(ShopPopupTest, HeldPartnersAreNotListedAndTheCityPushedOffersComeFirst) {
  for (const int stage : {1001015, 1001045}) {
    save().mStages->SetPuzzleStageClear(stage, Define::City::TimeZone::Day, 1, 2);
  }
  // The stages just cleared open further sales, and those reach the catalogue only when it is
  // built again.
  ShopManager::CreateOnSaleDict();
  // Offer 3000 belongs to this partner, as its absence below shows. The partner joins after the
  // rebuild above.
  items().AddPartner(20013);
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  const std::vector<int> listed = OffersOn(*shop, Mode::COIN);
  EXPECT_THAT(listed, Contains(3001));
  EXPECT_THAT(listed, Not(Contains(3000)));
  // Coins and sets cheapest first; the unique items last.
  EXPECT_LT(std::ranges::find(listed, 1000) - listed.begin(), std::ranges::find(listed, 3001) - listed.begin());
  EXPECT_EQ(OffersOn(*shop, Mode::PURCHASE).front(), 2003);
}

// Partners whose sales began together keep the catalogue's order; one with an end comes first.
TEST_F(ShopPopupTest, PartnersThatBeganTogetherKeepTheirOrder) {
  for (const int stage : {1001015, 1001045}) {
    save().mStages->SetPuzzleStageClear(stage, Define::City::TimeZone::Day, 1, 2);
  }
  ShopManager::CreateOnSaleDict();
  // The premise of the test: with different start times the order below would say nothing about
  // ties.
  ASSERT_EQ(Listed(3000)->mPlayerSaleInfo->starttime, Listed(3001)->mPlayerSaleInfo->starttime);
  // Opens the shop anew each time, so that the list is sorted again with the times then in the
  // save. Other offers are filtered out and the order of the two partners is kept.
  const auto partners = [this] {
    const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
    std::vector<int> listed;
    for (const int offer : OffersOn(*shop, Mode::COIN)) {
      if (offer == 3000 || offer == 3001) listed.push_back(offer);
    }
    PressBack();
    return listed;
  };
  EXPECT_THAT(partners(), ElementsAre(3000, 3001));
  // Written to the live record without a rebuild, so between the two openings only the end time
  // differs.
  Listed(3001)->mPlayerSaleInfo->endtime = Now() + kDay;
  EXPECT_THAT(partners(), ElementsAre(3001, 3000));
}

TEST_F(ShopPopupTest, ACellCountsTheSecondThatRunsAndStopsWhenTheSaleOrItsLimitEnds) {
  save().mStages->SetPuzzleStageClear(1001015, Define::City::TimeZone::Day, 1, 2);
  ShopManager::CreateOnSaleDict();
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  const Ref<ShopItem> cell = CellOf(*shop, Mode::COIN, 1000);
  ASSERT_TRUE(cell);
  const std::pair<int64_t, std::string> cases[] = {
      {0, "1s left"}, {59, "1m left"}, {3599, "1h left"}, {86399, "1d left"}, {2 * kDay + 5, "2d left"}};
  // The second that is running counts as a whole one: 0 left reads as 1 second, 59 as 60 and so
  // one minute, 3599 as one hour and 86399 as one day. Larger remains are cut to the biggest unit,
  // so 2 days and 6 seconds read as 2 days.
  for (const auto& [left, shown] : cases) {
    cell->saleItem()->mPlayerSaleInfo->endtime = Now() + left;
    EXPECT_TRUE(cell->UpdateRemainTime());
    EXPECT_EQ(EndTimeOf(*cell), shown) << left;
  }
  cell->saleItem()->mPlayerSaleInfo->endtime = Now() - 1;
  // False tells the caller that the sale is over and no further second needs counting.
  EXPECT_FALSE(cell->UpdateRemainTime());
  EXPECT_EQ(EndTimeOf(*cell), "Ended");

  // A lone partner may be bought once: when a purchase uses that up, its button goes grey at once.
  const Ref<ShopItem> partner = CellOf(*shop, Mode::COIN, 3000);
  ASSERT_TRUE(partner);
  EXPECT_TRUE(partner->IsEnabled());
  // The count has to be raised before the signal, since the cell reads it when the signal comes.
  // No frame passes before the check, so the cell has to react within Emit itself.
  partner->saleItem()->mPlayerSaleInfo->buycount = 1;
  ShopManager::Instance().OnBuyShopItem.Emit(partner->saleItem()->mShopData, 1, false);
  EXPECT_FALSE(partner->IsEnabled());
}

// The cells and the popup have nothing to do between the seconds of a countdown, and still show each second and the
// sale's end on time; infinite life that runs out while the coin page shows it still brings back the page without it.
TEST_F(ShopPopupTest, AtRestTheShopHasNoWorkOfItsOwnAndStillCountsTheSecondsAndSeesInfiniteLifeEnd) {
  save().mStages->SetPuzzleStageClear(1001015, Define::City::TimeZone::Day, 1, 2);
  ShopManager::CreateOnSaleDict();
  // Given before the shop opens, so that the coin page is built in its form for infinite life.
  items().AddItem(Id::infiniteLife_60, 1, Now());
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  const Ref<ShopItem> cell = CellOf(*shop, Mode::COIN, 1000);
  ASSERT_TRUE(cell);
  cell->saleItem()->mPlayerSaleInfo->endtime = Now() + 4;
  // The end time was changed behind the cell's back; setting the data again makes it count towards
  // the new one.
  cell->SetData(*shop, cell->saleItem(), std::nullopt);
  // Stops half a second in, between two turns of the countdown, when nothing of the shop should be
  // awake.
  StepSeconds(0.5);
  EXPECT_THAT(AwakeComponents(), Not(testing::HasSubstr("Shop")));

  ASSERT_TRUE(StepUntil([&] { return EndTimeOf(*cell) == "1s left"; }, 5));
  // One second and a small margin: a cell that slept on past the sale's end would miss this limit.
  ASSERT_TRUE(StepUntil([&] { return EndTimeOf(*cell) == "Ended"; }, 1.02));
  EXPECT_FALSE(cell->IsEnabled());
  StepFrames(2);
  EXPECT_THAT(AwakeComponents(), Not(testing::HasSubstr("Shop")));

  SkipSeconds(items().GetInfinityLifeRemineSec() + 1);
  // The old cell is destroyed when the page is built again without infinite life, and the
  // reference then turns false.
  EXPECT_TRUE(StepUntil([&] { return !cell; }, 1.02));
}

TEST_F(ShopPopupTest, AnItemAloneInACellMadeForSetsGivesUpTheRowOfSlots) {
  const Ref<ShopPopup> shop = OpenShop(StartMode::COIN);
  const Ref<ShopItem> hearts = CellOf(*shop, Mode::COIN, 1000);
  const Ref<ShopItem> unlimited = CellOf(*shop, Mode::COIN, 1101);
  // The two cells come from different templates, one for a single item and one for sets, which is
  // why their heights are worth comparing.
  ASSERT_TRUE(hearts && unlimited);
  EXPECT_EQ(unlimited->transform().rect().height, hearts->transform().rect().height);
  EXPECT_FALSE(unlimited->transform().Find("Slots")->sceneObject().activeSelf());
  EXPECT_FALSE(unlimited->transform().Find("Item/Coins")->sceneObject().activeSelf());
  EXPECT_EQ(unlimited->transform().Find("Info/Name")->sceneObject().GetComponent<Text>()->text(),
            "Unlimited Hearts \n(30 minutes)");
}

TEST_F(ShopPopupTest, APageOpenedWhileItsListIsBuildingGetsTheWholeList) {
  // The first opening waits for its cells' templates, one after the other.
  ShopPopup::Show(StartMode::COIN);
  Ref<ShopPopup> shop;
  // Stops at the first cell of the purchase page, while the rest of its list is still to come.
  ASSERT_TRUE(StepUntil([&] {
    shop = SceneObject::FindOfType<ShopPopup>();
    return shop && !shop->Cells(Mode::PURCHASE).empty();
  }));
  const size_t halfBuilt = shop->Cells(Mode::PURCHASE).size();
  shop->ActivateTab(Mode::PURCHASE, true, false);
  ASSERT_TRUE(StepUntil([&] { return !shop->IsBusy() && ListsBuilt(*shop); }));
  // One more second, so that cells added late by a second building of the list would show up in
  // the comparison.
  StepSeconds(1);
  const std::vector<int> listed = OffersOn(*shop, Mode::PURCHASE);
  PressBack();

  shop = OpenShop(StartMode::COIN);
  // Proves that the tab really was opened in the middle of the building; with a complete list the
  // comparison after it would show nothing.
  EXPECT_LT(halfBuilt, OffersOn(*shop, Mode::PURCHASE).size());
  EXPECT_EQ(listed, OffersOn(*shop, Mode::PURCHASE));
}

TEST(DeadlineItemDetailTest, DeadlinesAreCountedMinuteByMinute) {
  const int64_t ten = 1900000800;  // 10:00:00 UTC
  // Deadlines 5 and 40 seconds after ten fall in the same minute and count as 2, while 5400
  // seconds later is 11:30 and stands alone. The result runs from the earliest minute on, though
  // the input began with the latest.
  EXPECT_THAT(DeadlineItemDetailPopup::CountByMinute({ten + 5400, ten + 40, ten + 5}),
              ElementsAre(std::make_pair(ten, 2), std::make_pair(ten + 5400, 1)));
}

TEST_F(ShopTest, TheDeadlineDetailGrowsWithItsLinesAndTellsTheMinutesInThePlayersTime) {
  const int64_t start = Now() + kDay;
  int booster = 10101;
  const auto open = [&](std::vector<int64_t> deadlines) {
    // A new booster for each opening, or the deadlines of the one before would add their lines to
    // this popup.
    ++booster;
    for (const int64_t deadline : deadlines) items().AddFreeBooster(booster, 1, deadline, Now());
    DeadlineItemDetailPopup::Show(booster, {}, true);
    const auto popup = UntilPopup<DeadlineItemDetailPopup>(Key::DeadlineItemDetailPopup);
    StepFrames(2);
    return popup;
  };
  auto popup = open({start});
  const float one = Find("Content/Deadlines")->transform().rect().height;
  PressBack();
  // Deadlines 600 seconds apart lie in different minutes, so three of them give three lines.
  popup = open({start, start + 600, start + 1200});
  EXPECT_EQ(Find("Content/Deadlines")->transform().rect().height, one + DeadlineItemDetailPopup::kTwoOrThreeLines);
  Shot("deadline_detail");
  PressBack();
  popup = open({start, start + 600, start + 1200, start + 1800, start + 2400});
  // The height grows in two steps and not line by line: five lines get the same room as four.
  EXPECT_EQ(Find("Content/Deadlines")->transform().rect().height, one + DeadlineItemDetailPopup::kFourLinesOrMore);
}

// A deadline reads in Japan time for a player in Japan and in UTC for any other, its hour in two digits as every
// time of the game is written.
TEST_F(ShopTest, TheDeadlineDetailWritesItsTimeInJapanTimeOrInUtc) {
  // Whole days since the epoch start at midnight UTC, so this is 00:05 UTC on the day after
  // tomorrow. Japan is nine hours ahead and reads 09:05 on the same date, so one date serves both
  // passes.
  const int64_t fiveAfterMidnight = (Now() / kDay + 2) * kDay + 300;
  const DateTime day = DateTime::FromUnixSeconds(fiveAfterMidnight);
  int booster = 10201;
  for (const bool inJapan : {false, true}) {
    player().Country = inJapan ? PlayerCountryDatas::INDEX_JAPANESE : 0;
    // A fresh booster in each pass keeps the popup to the one deadline.
    items().AddFreeBooster(++booster, 1, fiveAfterMidnight, Now());
    DeadlineItemDetailPopup::Show(booster, {}, true);
    UntilPopup<DeadlineItemDetailPopup>(Key::DeadlineItemDetailPopup);
    StepFrames(2);
    EXPECT_THAT(Texts(), Contains(fmt::format("Until {} {}, {} {}", DateTimeUtil::AbbreviatedMonthName(day.month()),
                                              day.day(), day.year(), inJapan ? "09:05 (Japan time)" : "00:05 (UTC)")));
    PressBack();
  }
}

// Infinite life's time is written one way wherever it shows: its hours from the first hour on.
TEST(HeartFrameTest, TimesShowMinutesAndInfiniteLifeItsHoursFromAnHourOn) {
  EXPECT_EQ(HeartFrame::RecoverTimeText(65), "1:05");
  EXPECT_EQ(HeartFrame::InfiniteTimeText(3599), "59:59");
  EXPECT_EQ(HeartFrame::InfiniteTimeText(3600), "1:00:00");
  // The hours run on past a day: 25 hours and 5 seconds keep the 25 and do not wrap to 1.
  EXPECT_EQ(HeartFrame::InfiniteTimeText(25 * 3600 + 5), "25:00:05");
}

TEST_F(ShopTest, TheFramesCountWhatHasLandedAndInfiniteLifeOnceItHasFlownIn) {
  const Ref<SceneObject> hearts = Place("shop/HeartFrame");
  Place("shop/CoinFrame");
  items().AddFreeCoin(1234);
  // 5 + 95 = 100 lives, the first number that no longer fits in two digits.
  items().AddLifeCount(95);
  StepFrames();
  EXPECT_EQ(TextAt("CoinFrame/Text"), "1,234");
  EXPECT_EQ(TextAt("HeartFrame/ImageIcon/Normal/Count"), "99+");
  // Neither asks for a frame of its own, and each follows what the game's work changes.
  StepFrames(2);
  EXPECT_FALSE(IsAwake("CoinFrame"));
  EXPECT_FALSE(IsAwake("HeartFrame"));
  // The frame was just seen asleep, so the change of coins itself has to wake it.
  items().AddFreeCoin(1);
  StepFrames();
  EXPECT_EQ(TextAt("CoinFrame/Text"), "1,235");

  // The heart jumps back to exactly where it was, and the ring ends spread out and gone.
  const Ref<HeartFrame> frame = hearts->GetComponent<HeartFrame>();
  Finish(frame->EffectHeartRipple());
  EXPECT_EQ(hearts->transform().Find("ImageIcon/Normal")->localScale().x, 1);
  // The ring runs on after the heart has finished its jump, and needs this time to reach its end.
  StepSeconds(1.5);
  const Ref<Transform> ring = hearts->transform().Find("ImageIcon/Ripple");
  EXPECT_EQ(ring->localScale().x, 2);
  EXPECT_EQ(ring->sceneObject().GetComponent<Graphic>()->color().a, 0);

  // Announced before the item is added, so that the frame keeps the normal heart while the gain is
  // still on its way.
  UserDataManager::Instance().SetNeedEffectInfiniteHeart(Id::infiniteLife_60);
  items().AddItem(Id::infiniteLife_60, 1, Now());
  StepFrames();
  EXPECT_TRUE(IsShown("HeartFrame/ImageIcon/Normal"));
  // Stands in for the heart having flown in; only then does the frame change to infinite life.
  UserDataManager::Instance().mGainInfiniteHeartRemain = 0;
  StepFrames();
  EXPECT_TRUE(IsShown("HeartFrame/ImageIcon/Infinite"));
  EXPECT_THAT(TextAt("HeartFrame/Text"), testing::AnyOf("60:00", "59:59"));
  // The pulse waits while the infinite heart jumps, and starts again from its rest.
  Finish(frame->EffectHeartRipple());
  // The pulse is running again by now, so the scale is only near 1, where the normal heart above
  // has to be exactly 1.
  EXPECT_NEAR(hearts->transform().Find("ImageIcon/Infinite")->localScale().x, 1, 0.01);
  // The time moves as each second turns, without the frame awake between.
  const std::string shown = TextAt("HeartFrame/Text");
  StepFrames(2);
  EXPECT_FALSE(IsAwake("HeartFrame"));
  // Longer than a second, so at least one turn falls within it wherever in the second the wait
  // began.
  StepSeconds(1.1);
  EXPECT_NE(TextAt("HeartFrame/Text"), shown);
}

}  // namespace
}  // namespace jorvel
