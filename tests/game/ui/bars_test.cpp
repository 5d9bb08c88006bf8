/*
 * Checks the header and footer bars against a live save: counters, marks, button locks, sales and
 * the pieces that fly gains into the counters. The save holds a gain as soon as it is added, while
 * UserDataManager keeps the displayed amount back until the pieces land. Tests of gains therefore
 * note the needed effect first, then add to the save, then play the flight. The agenda is asked
 * whether the bars have work waiting, which shows that they rest between changes. The last test
 * uses the plain screen fixture for an immediate-mode debug button.
 */
#include "engine/animation/animator.h"
#include "engine/scene/agenda.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/user_data_manager.h"
#include "game/shop/shop_manager.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/debug/on_gui_util.h"
#include "game/ui/gain/fly_models.h"
#include "game/ui/popups/heart_offer.h"
#include "support/allocations.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Header = CockpitHeader::Contents;
using Footer = CockpitFooter::Contents;

class BarsTest : public ScreenTest {
 protected:
  Data::User::Item& items() { return *save().mItem; }
  // Converts an object's position into the coordinates that the effect calls take, so that a
  // flight can end on an icon; the button test taps at the same coordinates.
  static Vector3 Over(std::string_view path) {
    return UserDataManager::Instance().ToEffectPosition(Find(path)->transform());
  }
  // Counts the flying pieces that exist right now, so 0 means that a flight is over or was cut
  // short.
  static size_t Pieces() { return SceneObject::FindAllOfType<FlyModel>().size(); }

  UserDataManager& gains = UserDataManager::Instance();
  Ref<CockpitHeader> header = Place(Key::CockpitHeader)->GetComponent<CockpitHeader>();
  Ref<CockpitFooter> footer = Place(Key::CockpitFooter)->GetComponent<CockpitFooter>();
  const Vector3 middle{345, 700, 0};
};

TEST_F(BarsTest, CountersFollowTheSave) {
  UseLanguage(LANGUAGE::JAPANESE);
  // Taking away the whole amount first makes the 1234 added next the full total, whatever coins a
  // new save starts with.
  items().SubCoin(items().Coin());
  items().AddFreeCoin(1234);
  items().SetStar(25);
  StepFrames(2);
  EXPECT_EQ(TextAt("Heart/Text"), "まんたん");
  EXPECT_EQ(TextAt("Coin/Text"), "1,234");
  EXPECT_EQ(TextAt("Panel/Text"), "25/20");
  // Asked for twice in a row, the notice may stand on screen only once, which the count of 1 below
  // checks.
  header->ShowHeartIsFull();
  header->ShowHeartIsFull();
  StepFrames(10);
  EXPECT_EQ(std::ranges::count(Texts(), "ハートはまんたん！"), 1);
  Shot("bars_ja");

  // One heart below the full five starts the countdown to the next. Both 10:00 and 9:59 are right,
  // as a second may turn over before the text is read.
  items().SubLifeCount(1);
  StepFrames(1);
  EXPECT_EQ(TextAt("Normal/Count"), "4");
  EXPECT_THAT(TextAt("Heart/Text"), testing::AnyOf("10:00", "9:59"));
  // 4 + 200 makes 204 hearts, which the counter shows as 99+.
  items().AddLifeCount(200);
  StepFrames(1);
  EXPECT_EQ(TextAt("Normal/Count"), "99+");
}

TEST_F(BarsTest, TheBarsKeepNoFrameBusyButFollowEachChangeAndEachSecondOfTheHeartsCountdown) {
  // True while the agenda lists work that names either bar. The entries are joined into one
  // string, so it doesn't matter where in an entry the name stands.
  const auto barsHaveWork = [] {
    const std::string work = fmt::format("{}", fmt::join(Agenda::Get().ListWork(), "; "));
    return work.find("CockpitHeader") != std::string::npos || work.find("CockpitFooter") != std::string::npos;
  };
  StepFrames(3);
  EXPECT_FALSE(barsHaveWork());
  const struct {
    const char* what;
    std::function<void()> change;
    const char* path;
  } cases[] = {
      {"coins", [&] { items().AddFreeCoin(1000); }, "Coin/Text"},
      {"stars", [&] { items().SetStar(7); }, "Panel/Text"},
      {"a heart", [&] { items().SubLifeCount(1); }, "Heart/Text"},
      {"a mail", [&] { save().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Mail, 1); }, "Mail/Button/Tile/Mark"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // A change may show as a new text or as a mark that is switched on, so both are noted before
    // it and either one counts afterwards.
    const std::vector<std::string> before = Texts();
    const bool marked = Find<Image>(test.path) && Find<Image>(test.path)->enabled();
    test.change();
    // The work is listed as soon as the save changes, before a frame has run, and two frames are
    // enough to finish it. A bar that asked for work again each frame would fail the last check of
    // the case.
    EXPECT_TRUE(barsHaveWork());
    StepFrames(2);
    EXPECT_TRUE(Texts() != before || (Find<Image>(test.path) && Find<Image>(test.path)->enabled() != marked));
    EXPECT_FALSE(barsHaveWork());
  }
  // The clock alone moves the countdown, at each of its seconds.
  for (int second = 0; second < 3; ++second) {
    const std::string shown = TextAt("Heart/Text");
    // Between two ticks the bars are idle, so the new text a second later comes from a timed
    // wake-up and not from constant work.
    StepFrames(20);
    EXPECT_FALSE(barsHaveWork());
    StepSeconds(1);
    EXPECT_NE(TextAt("Heart/Text"), shown);
  }
}

// Sales begin and end by the clock, so once the shop has any, also ones that arrive while the bars wait, the coins
// look again at each second; at rest that allocates nothing.
TEST_F(BarsTest, SalesThatArriveMakeTheCoinsLookAgainEachSecondWhichAllocatesNothing) {
  const Completion<std::shared_ptr<ShopItemDatas>> rows;
  LoadMasterTable<ShopItemDatas>("ShopData", rows);
  Masters().mShopItemDatas = Finish(rows);
  // Start and End enclose the settings of one update, and the dictionary of sales is built after
  // them, so that the assertion below finds the new entry.
  ShopManager::UpdateServerSaleSettingStart();
  ShopManager::UpdateServerSaleSetting({.offerid = 5000, .shopid = 5000, .duration = -1, .limit = -1}, 0, 0, 77);
  ShopManager::UpdateServerSaleSettingEnd();
  ShopManager::CreateOnSaleDict();
  ASSERT_FALSE(ShopManager::GetSaleDict().empty());
  StepSeconds(2);
  // With a sale present, the next work is never more than a second away.
  EXPECT_LE(Agenda::Get().SecondsToWork(), 1.0);
  if (!AllocationCount::kCounted) GTEST_SKIP() << "a sanitizer brings its own allocator";
  // Counting starts after the bars have run for two seconds with the sale, so what they allocate
  // on first seeing it is left out and only the repeated look is measured.
  const AllocationCount count;
  StepSeconds(3);
  EXPECT_EQ(count.made(), 0);
}

TEST_F(BarsTest, TheChestHopsWhileItCanBeOpenedAndFinishesItsLastHop) {
  // Steps the given frames and then takes an enabled animator as the sign that the chest is
  // hopping.
  const auto hopsAfter = [&](int frames) {
    StepFrames(frames);
    return Find<Animator>("StarTrunk")->enabled();
  };
  // The chest costs 20 stars. Having them is not enough to make it hop; the Auto flag is needed
  // too. At 19 stars it can no longer be opened, yet it still moves 10 frames later, because the
  // hop under way is played out, and it rests within the next 90.
  items().SetStar(20);
  EXPECT_FALSE(hopsAfter(2));
  header->SetContentsAnim(Header::StarTrunk, CockpitHeader::AnimFlag::Auto);
  EXPECT_TRUE(hopsAfter(2));
  items().SetStar(19);
  EXPECT_TRUE(hopsAfter(10));
  EXPECT_FALSE(hopsAfter(90));
}

TEST_F(BarsTest, ButtonsReportTapsUnlessLocked) {
  int taps = 0;
  header->OnClickContentsButtonAsObservable(Header::Coin).Subscribe([&] { ++taps; });
  footer->GetContentsButtonClickEvent(Footer::Shop).Subscribe([&] { ++taps; });
  // Taps both buttons, with some frames before each tap to keep them apart, and returns how many
  // were reported. The exchange sets the counter back to 0 for the next round.
  const auto tapBoth = [&] {
    for (const char* path : {"Coin/Button", "Shop/Button"}) {
      StepFrames(20);
      Tap(Vector2(Over(path)));
    }
    return std::exchange(taps, 0);
  };
  header->DisableContentsButtonCollider(Header::Heart | Header::Coin);
  footer->DisableContents({Footer::Shop});
  EXPECT_EQ(tapBoth(), 0);
  header->EnableContentsButtonCollider(Header::All);
  footer->EnableContents({Footer::Shop});
  EXPECT_EQ(tapBoth(), 2);
}

TEST_F(BarsTest, TheToDoMarkWaitsForARefresh) {
  // It would put its own count in place of this one.
  MissionManager::DeleteInstance();
  StepFrames();
  save().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Mission, 1);
  StepFrames(3);
  // The value is already saved, but the to-do entry is not being updated, so its mark stays off.
  // Restarting the update shows the mark and leaves the entry updating.
  EXPECT_FALSE(Find<Image>("ToDo/Button/Tile/Mark")->enabled());
  EXPECT_FALSE(footer->IsContentsUpdating(Footer::ToDo));
  footer->RestartUpdateContents({Footer::ToDo});
  StepFrames(3);
  EXPECT_TRUE(Find<Image>("ToDo/Button/Tile/Mark")->enabled());
  EXPECT_TRUE(footer->IsContentsUpdating(Footer::ToDo));
}

TEST_F(BarsTest, CoinsAreCountedAsTheyLandAndNeverCountDown) {
  int shown = gains.DisplayCoin();
  // Noted before the coins enter the save, so that the display keeps the old amount and climbs as
  // the pieces land.
  gains.AddNeedEffectCoins(89);
  items().AddFreeCoin(89);
  bool finished = false;
  gains.PlayCoinEffect(
      middle, Over("Coin/ImageIcon"), Find("Coin/ImageIcon"), true, true, [&] { finished = true; }, 0.75f, 0.5f);
  size_t most = 0;
  std::string total;
  for (int frame = 0; frame < 600 && !finished; ++frame) {
    StepFrames(1);
    // Swaps in the current amount and compares it with that of the frame before: it may stand
    // still or rise, but not fall.
    const int before = std::exchange(shown, gains.DisplayCoin());
    EXPECT_GE(shown, before);
    most = std::max(most, Pieces());
    if (IsShown("AddCoinText")) total = TextAt("AddCoinText");
    if (frame == 125) Shot("bars_coins");
  }
  EXPECT_TRUE(finished);
  // No more than 30 pieces are in the air together although 89 coins are given, and the text
  // beside them still has to add up to +89.
  EXPECT_EQ(most, 30u);
  EXPECT_EQ(total, "+89");
  EXPECT_EQ(shown, items().Coin());
}

TEST_F(BarsTest, SkippedHeartsAreDeliveredAtOnce) {
  gains.AddNeedEffectHearts(3);
  items().AddLifeCount(3);
  // The callback fails the test if it is called at all: a skipped flight delivers its hearts
  // without reporting an end. The 180 frames stepped at the bottom give a late call the time to
  // show itself.
  gains.PlayHeartEffect(middle, Over("Heart/ImageIcon"), {}, false, true, [] { ADD_FAILURE(); }, 0.75f, 0.5f);
  StepFrames(36);
  EXPECT_EQ(Pieces(), 3u);
  Shot("bars_hearts");
  gains.HeartEffectSkip();
  // Five hearts at the start and three gained make 8, and they show without another frame.
  EXPECT_EQ(gains.DisplayHeart(), 8);
  EXPECT_EQ(Pieces(), 0u);
  StepFrames(180);
}

// The heart that fills them flies in: until it lands the count is one short and the time to the next heart still
// shows beside it, in the header as in the hearts' popups; "Full" comes in the frame of the full count.
TEST_F(BarsTest, FullIsSaidOnlyBesideAFullCountOfHearts) {
  // Puts the popups' counter on screen beside the header's, so that the loop reads both in the
  // same frame.
  Place("shop/HeartFrame");
  items().SubLifeCount(1);
  StepSeconds(2);
  gains.AddNeedEffectHearts(1);
  items().AddLifeCount(1);
  bool landed = false;
  gains.PlayHeartEffect(
      middle, Over("Heart/ImageIcon"), Find("Heart/ImageIcon"), false, true, [&] { landed = true; }, 0.5f, 0.2f);
  int shortFrames = 0;
  for (int frame = 0; frame < 600 && !landed; ++frame) {
    StepFrames(1);
    for (const std::string_view counter : {"Contents/Heart", "HeartFrame"}) {
      const std::string count = TextAt(fmt::format("{}/ImageIcon/Normal/Count", counter));
      const std::string label = TextAt(fmt::format("{}/Text", counter));
      // Compares two truths, so it fails when "Full" stands beside 4 and also when 5 stands
      // without "Full".
      EXPECT_EQ(count == "5", label == "Full") << counter << " reads " << count << " " << label << " at " << frame;
      shortFrames += count == "4";
    }
  }
  EXPECT_TRUE(landed);
  // Proves that the loop did see a count of 4; without such frames the comparison above would have
  // said nothing about the flight.
  EXPECT_GT(shortFrames, 0);
  EXPECT_EQ(TextAt("Contents/Heart/Text"), "Full");
  EXPECT_EQ(TextAt("HeartFrame/Text"), "Full");
}

// A box's or a chest's rewards are granted one by one, each noted just before it: two of infinite life, of which the
// first begins it, show as hearts until their heart lands, and then as the whole of their time at the text's own size.
TEST_F(BarsTest, NewInfiniteLifeShowsOnceItsHeartHasLanded) {
  for (int reward = 0; reward < 2; ++reward) {
    gains.SetNeedEffectInfiniteHeart(Define::Item::Id::infiniteLife_720);
    items().AddInfinityLifeTime(12 * 3600);
  }
  StepFrames(2);
  EXPECT_FALSE(IsShown("ImageIcon/Infinite"));
  EXPECT_EQ(TextAt("Heart/Text"), "Full");
  gains.PlayInfiniteHeartEffect(middle, Over("Heart/ImageIcon"), {}, false, true, {}, {}, 0.1f, 0.1f);
  StepFrames(70);
  EXPECT_TRUE(IsShown("ImageIcon/Infinite"));
  // Two rewards of 12 hours make 24, of which a few seconds at most have run.
  EXPECT_THAT(TextAt("Heart/Text"), testing::StartsWith("23:59:5"));
  // At one size past ten hours and under an hour.
  const Ref<Text> time = Find<Text>("Heart/Text");
  // The size the layout really used, which would be smaller than the text's own if the long time
  // had been shrunk to fit.
  const float shown = time->layout().fontSize;
  EXPECT_EQ(shown, time->fontSize());
  // Taking 23 and a half hours from just under 24 leaves just under 30 minutes, a shorter text
  // without hours.
  items().AddInfinityLifeTime(-23 * 3600 - 1800);
  StepSeconds(1);
  EXPECT_THAT(TextAt("Heart/Text"), testing::StartsWith("29:"));
  EXPECT_EQ(time->layout().fontSize, shown);
  Shot("bars_infinite");
}

// Time added to infinite life that runs shows at once, as the popup that tells of it does, while its heart flies in.
TEST_F(BarsTest, TimeAddedToRunningInfiniteLifeShowsAtOnce) {
  items().AddInfinityLifeTime(3600);
  StepFrames(2);
  EXPECT_THAT(TextAt("Heart/Text"), testing::StartsWith("59:5"));
  gains.SetNeedEffectInfiniteHeart(Define::Item::Id::infiniteLife_720);
  // Infinite life is already running, so the noted effect holds nothing back: 1 hour and 12 more
  // read 12:59:5x within two frames, with no flight played.
  items().AddInfinityLifeTime(12 * 3600);
  StepFrames(2);
  EXPECT_THAT(TextAt("Heart/Text"), testing::StartsWith("12:59:5"));
}

TEST_F(BarsTest, NoFreeHeartIsOfferedOffline) {
  GameMain::Instance().OfflineMode = true;
  const HeartOffer offer = HeartOffer::Choose(false);
  EXPECT_FALSE(offer.freeHeart);
  EXPECT_TRUE(offer.lose);
  EXPECT_THAT(offer.popup, testing::AnyOf(Key::HeartPopup, Key::HeartOfferPopup, Key::HeartInfinityOfferPopup));
}

TEST_F(ScreenTest, ADebugButtonReportsAClickOnceAndGoesWhenNoLongerCalledFor) {
  int clicks = 0;
  // The button is there only while it is called for in each frame. Adding the result to clicks
  // shows that one tap gives true in a single frame, and disposing of the subscription ends the
  // calls and with them the button.
  const Subscription screen = EveryFrame().Subscribe([&] { clicks += OnGUIUtil::button(0, 0, 200, 100, "Win"); });
  StepFrames(2);
  // Taps count y upwards, so 1340 is near the top of the screen, where a button placed at 0, 0
  // lies.
  Tap(Vector2(100, 1340));
  StepFrames(2);
  EXPECT_EQ(clicks, 1);
  screen.Dispose();
  StepFrames(1);
  EXPECT_THAT(Texts(), testing::Not(testing::Contains("Win")));
}

}  // namespace
}  // namespace jorvel
