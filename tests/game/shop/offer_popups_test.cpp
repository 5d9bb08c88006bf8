/*
 * Plays the ad-for-present popup and the membership offer popup by taps and stepped time, then
 * checks the items gained, the callbacks heard, the saved counters and the queued logs. The
 * fixture serves one special offer and stocks the house ad network with a film before a test body
 * runs. OpenPresent ties the popup's two callbacks to mHeard, so a test can check their order as
 * well as their number, and WatchFilm or WatchWithNoFilmInStock then decides how the film goes.
 * Tests that loop over cases share one save, so they empty what they count or measure it afresh in
 * each pass.
 */
#include "game/ads/video_ads_manager.h"
#include "game/save/commerce/ad.h"
#include "game/save/commerce/shop.h"
#include "game/shop/popups/ad_watch_present_popup.h"
#include "game/shop/popups/offer_vip_popup.h"
#include "platform/services/house_ads.h"
#include "shop_test.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OfferPopupsTest : public ShopTest {
 protected:
  static constexpr int kPresentOffer = 1500;

  OfferPopupsTest() {
    // Offer id and shop id are the same number, so the lookup by shop id in OpenPresent finds this
    // setting.
    Setting present = Sale(kPresentOffer, kPresentOffer, OfferType::SPECIAL);
    present.conditions = {{.type = Type::AdPresentCountDay, .param = {3}}};
    Serve({present});
    VideoAdsManager::Instance().Initialize();
    // The request comes after Initialize, and the second that follows gives it time to be filled;
    // without it a test could tap BtnWatch with no film in stock.
    VideoAdsManager::Instance().AdRequestAll();
    StepSeconds(1);
  }

  // A present can be any item of presentTbl, so the sum rises by one whichever is granted. Life is
  // read through LifeCount and left out of the loop, or it would be counted twice. For the same
  // reason the before + 1 checks rely on no other item standing in the table twice.
  static int Presents() {
    int sum = items().LifeCount();
    for (const auto& present : AdWatchPresentPopup::presentTbl) {
      if (present.itemid != Id::Life) sum += items().GetItemNum(present.itemid);
    }
    return sum;
  }

  void OpenPresent() {
    Open<AdWatchPresentPopup>(Key::AdWatchPresentPopup, [this](AdWatchPresentPopup& popup) {
      popup.InitPopup(
          ShopManager::GetSpecialOfferItemByShopId(kPresentOffer), [this] { mHeard.push_back("closed"); },
          [this] { mHeard.push_back("granted"); });
    });
  }

  // The seconds are how long the film runs before its close is tapped: 2 breaks it off, 6.5
  // reaches its end. The short step afterwards lets the offer react, but is too short for the
  // present to land in the result popup.
  void WatchFilm(double seconds) {
    Tap("BtnWatch");
    StepSeconds(seconds);
    Tap("HouseAd/BtnClose");
    StepSeconds(0.3);
  }

  // The stocked film fails to show, and no other comes; then the player asks for one.
  void WatchWithNoFilmInStock() {
    // The order matters: the failed showing uses up the stocked film first, and NoFill is then in
    // force during the second in which a replacement could arrive. The fault is still NoFill on
    // return, so a case that uses this stands last in its table.
    AdNetwork::CurrentAs<HouseAds>()->fault = HouseAds::Fault::FailedShow;
    VideoAdsManager::Instance().Play(VideoAdsManager::UseType::Present, {}, {});
    AdNetwork::CurrentAs<HouseAds>()->fault = HouseAds::Fault::NoFill;
    StepSeconds(1);
    Tap("BtnWatch");
    StepSeconds(1);
  }

  // One field of each queued record of that kind, oldest first.
  static std::vector<int> Logged(Define::ActionLog::KIND kind, std::string_view field) {
    std::vector<int> values;
    for (const Value& record : QueuedLogs(kind)) values.push_back(record[field].AsInt());
    return values;
  }

  // The records of items gained, of whichever kind the present's item is logged under.
  static size_t ItemGains() {
    using Define::ActionLog::KIND;
    size_t gains = 0;
    for (const KIND kind : {KIND::item_get_boosters, KIND::item_get_hearts, KIND::item_get_others}) {
      gains += QueuedLogs(kind).size();
    }
    return gains;
  }

  // What the callbacks of the present popup reported, in order. It lives as long as the test, so a
  // test that opens the popup more than once and checks it has to clear it each time.
  std::vector<std::string> mHeard;
};

TEST_F(OfferPopupsTest, AFilmWatchedThroughGrantsOnePresentBeforeItIsShownAndCountsTheDay) {
  // Two presents already taken today make the coming film the third: the popup reads 2 / 3 before
  // it and the saved count is 3 after it.
  save().mAd->UpdateViewCountDay();
  save().mAd->GotPresent();
  save().mAd->GotPresent();
  OpenPresent();
  EXPECT_EQ(TextAt("Today/Count"), "2 / 3");
  Shot("ad_present_en");
  const int before = Presents();
  WatchFilm(6.5);
  EXPECT_EQ(Presents(), before + 1);
  EXPECT_EQ(save().mAd->GetViewCountDay_Present(), 3);
  EXPECT_THAT(OpenPopups(), ElementsAre("AdWatchResultGetItemPopup"));
  // Only "granted" has been heard, although the offer has given way to the result popup; "closed"
  // follows when the result is dismissed.
  EXPECT_THAT(mHeard, ElementsAre("granted"));
  // OK waits for the present to land.
  Find<AdWatchResultGetItemPopup>("AdWatchResultGetItemPopup")->OnClick_Close();
  EXPECT_THAT(mHeard, ElementsAre("granted"));
  StepSeconds(1.5);
  Shot("ad_present_result_en");
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_THAT(mHeard, ElementsAre("granted", "closed"));
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

// The film thanks the player before its close, and the game may end there: the present and its records are theirs by
// then, on the disk, and the close adds nothing.
TEST_F(OfferPopupsTest, AFilmWatchedThroughGrantsAndLogsThePresentOnceBeforeItsClose) {
  using Define::ActionLog::KIND;
  const auto closeFilm = [this] {
    Tap("HouseAd/BtnClose");
    StepSeconds(0.3);
    EXPECT_THAT(OpenPopups(), ElementsAre("AdWatchResultGetItemPopup"));
  };
  // The first ending leaves the result popup open and the second leaves no popup, which the end of
  // the loop has to tell apart.
  const std::pair<std::string, std::function<void()>> endings[] = {
      {"the film closed", closeFilm},
      {"the game ended on its thanks", [this] { RestartGame(); }},
  };
  for (const auto& [ending, end] : endings) {
    // Both lists are emptied, since a record left from the pass before would break the exact
    // counts below.
    Data::UserData::Instance().mActionLogSaves->mActionLogList.clear();
    Data::UserData::Instance().mActionLogSaves->mActionLogCertaintySendList.clear();
    OpenPresent();
    const int before = Presents();
    Tap("BtnWatch");
    StepSeconds(6.5);
    // An assertion that stops the test here, because the endings mean something only if the film
    // has reached its end and is still open.
    ASSERT_THAT(Texts(), testing::Contains("Thanks for watching!"));
    end();
    EXPECT_EQ(Presents(), before + 1) << ending;
    EXPECT_EQ(Logged(KIND::advert_watches, "watch"), std::vector{1}) << ending;
    EXPECT_EQ(ItemGains(), 1u) << ending;
    if (OpenPopups().empty()) continue;
    // This press comes before the present has landed and is ignored, so the popup is still there
    // for the tap 1.5 seconds later.
    Find<AdWatchResultGetItemPopup>("AdWatchResultGetItemPopup")->OnClick_Close();
    StepSeconds(1.5);
    Tap("BtnOK");
    StepSeconds(1);
  }
}

TEST_F(OfferPopupsTest, NoPresentWithoutAFilmWatchedThrough) {
  const auto watchHalf = [this] { WatchFilm(2); };
  const auto noStock = [this] { WatchWithNoFilmInStock(); };
  // An empty message stands for the way out that tells the player nothing; then no notice is
  // looked for or tapped away.
  const std::pair<std::string, std::function<void()>> cases[] = {
      {"", [this] { Tap("BtnClose"); }},
      {"The video did not play to its end, so there is no reward this time.", watchHalf},
      {"No video is ready yet. Please try again in a moment.", noStock},
  };
  for (const auto& [message, act] : cases) {
    mHeard.clear();
    OpenPresent();
    const int before = Presents();
    act();
    if (!message.empty()) {
      EXPECT_THAT(Texts(), testing::Contains(message));
      Tap("CommonPopupSS/Window/Buttons/Single/BtnOK");
      StepSeconds(1);
    }
    EXPECT_EQ(Presents(), before) << message;
    EXPECT_EQ(save().mAd->GetViewCountDay_Present(), 0);
    // Exactly one "closed" and no "granted", so a caller that waits for the offer to end is
    // answered once even when the film fails.
    EXPECT_THAT(mHeard, ElementsAre("closed")) << message;
    EXPECT_THAT(OpenPopups(), IsEmpty());
  }
}

// A film broken off is logged as such, and the close that follows as a present declined: the player saw the offer
// end without a present. Each closing logs one offer record besides the one of the tap.
TEST_F(OfferPopupsTest, EachWayOutOfThePresentLogsWhatTheFilmDidAndTheClose) {
  using Define::ActionLog::KIND;
  // The lists hold the expected fields in the order logged. For "broken off", offers {1, 0} are
  // the tap on BtnWatch and then the close, and watches {2, 0} are the film cut short and then the
  // present declined. A film watched through logs a single 1, with no 0 after it.
  struct Case {
    std::string name;
    std::function<void()> act;
    std::vector<int> offers, watches;
  };
  const Case cases[] = {
      {"declined", [this] { Tap("BtnClose"); }, {0}, {0}},
      {"broken off", [this] { WatchFilm(2); }, {1, 0}, {2, 0}},
      {"watched", [this] { WatchFilm(6.5); }, {1, 0}, {1}},
      {"no stock", [this] { WatchWithNoFilmInStock(); }, {1, 0}, {0}},
  };
  for (const Case& c : cases) {
    Data::UserData::Instance().mActionLogSaves->mActionLogList.clear();
    Data::UserData::Instance().mActionLogSaves->mActionLogCertaintySendList.clear();
    OpenPresent();
    c.act();
    // Dismisses whatever the case left open, be it a notice or the result. The limit of three
    // keeps a popup that will not go from looping forever; the check after the loop then fails
    // with the case's name.
    for (int popup = 0; popup < 3 && !OpenPopups().empty(); ++popup) {
      StepSeconds(2);
      Tap(OpenPopups().back() == "CommonPopupSS" ? "CommonPopupSS/Window/Buttons/Single/BtnOK" : "BtnOK");
      StepSeconds(1);
    }
    EXPECT_THAT(OpenPopups(), IsEmpty()) << c.name;
    EXPECT_EQ(Logged(KIND::advert_offers, "ad_play"), c.offers) << c.name;
    EXPECT_EQ(Logged(KIND::advert_watches, "watch"), c.watches) << c.name;
  }
}

// The film covers the screen, and the back key meanwhile is the film's: the offer underneath stays until it ends.
TEST_F(OfferPopupsTest, TheBackKeyDuringTheFilmLeavesTheOfferOpen) {
  OpenPresent();
  const int before = Presents();
  Tap("BtnWatch");
  StepSeconds(2);
  PressBack();
  EXPECT_THAT(mHeard, IsEmpty());
  // 2 + 5 = 7 seconds is past the 6.5 of a full film, so the present granted below also shows that
  // the back key did not break the film off.
  StepSeconds(5);
  Tap("HouseAd/BtnClose");
  StepSeconds(0.3);
  EXPECT_EQ(Presents(), before + 1);
  EXPECT_THAT(OpenPopups(), ElementsAre("AdWatchResultGetItemPopup"));
  StepSeconds(1.5);
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_THAT(mHeard, ElementsAre("granted", "closed"));
}

TEST_F(OfferPopupsTest, TheMembershipOfferCountsEachShowingAndSaysWhatWasChosen) {
  // Both settings sell shop item 5000; the popup is given the special one, found by its own offer
  // id 5001.
  Serve({Sale(5001, 5000, OfferType::SPECIAL), Sale(5000, 5000)});
  const ShopManager::Offer offer = ShopManager::GetSpecialOfferItem(5001);
  ASSERT_TRUE(offer);
  using Item = OfferVipPopup::SelectedItem;
  const std::pair<std::string, Item> cases[] = {{"BtnBuy", Item::BUY}, {"BtnDetail", Item::DETAIL}, {"", Item::NONE}};
  int shown = 0;
  for (const auto& [button, expected] : cases) {
    // Left empty until the callback runs, so the back key's NONE is told apart from no answer at
    // all.
    std::optional<Item> answer;
    Open<OfferVipPopup>(Key::OfferVipPopup,
                        [&](OfferVipPopup& popup) { popup.InitPopup(offer, [&](Item item) { answer = item; }); });
    ++shown;
    EXPECT_EQ(offer->mPlayerSaleInfo->popcount, shown);
    // The clock may move on by a second while the popup opens, hence the tolerance. The two saved
    // times are compared exactly, as one showing has to write the same moment to both.
    EXPECT_NEAR(save().mShop->mVipInfo.showoffertime, Now(), 1);
    EXPECT_EQ(offer->mPlayerSaleInfo->poptime, save().mShop->mVipInfo.showoffertime);
    EXPECT_TRUE(IsShown("Banner/A"));
    EXPECT_FALSE(IsShown("Banner/B"));
    if (shown == 1) Shot("offer_vip_en");
    button.empty() ? PressBack() : Tap(button);
    StepSeconds(1);
    EXPECT_EQ(answer, expected);
  }
  // A membership bought once before switches the banner from A to B at the next opening.
  save().mShop->mVipInfo.purchase.count = 1;
  UseLanguage(LANGUAGE::JAPANESE);
  Open<OfferVipPopup>(Key::OfferVipPopup, [&](OfferVipPopup& popup) { popup.InitPopup(offer, {}); });
  EXPECT_TRUE(IsShown("Banner/B"));
  Shot("offer_vip_ja");
}

}  // namespace
}  // namespace jorvel
