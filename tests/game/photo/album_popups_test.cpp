/*
 * Opens the album-extension, full-album and film-purchase popups over a shop fixture and works
 * them by taps, then checks coins, album step, film and the popups left open. Tests set up the
 * save before a popup opens, since the price it shows is settled by then. A purchase takes effect
 * at the buying tap; the popup then waits in Connect or Nest under a confirmation and closes after
 * that one's OK. The film tests build on the album fixture, so both groups share its way of
 * setting coins.
 */
#include "engine/input/input.h"
#include "game/photo/popups/expansion_album_popup.h"
#include "game/photo/popups/film_purchase_popup.h"
#include "game/save/items/item.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/shop/item_ids.h"
#include "game/shop/shop_test.h"
#include "game/ui/widgets/button.h"
#include "support/awake.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AlbumPopupsTest : public ShopTest {
 protected:
  // A reference into the live save, so a test both sets the step a popup will read and sees what a
  // purchase wrote back.
  Data::User::PhotographSave& album() { return *Data::UserData::Instance().mPhotograph; }

  // Empties the purse first, so that Coin() ends at exactly this number whatever the fixture began
  // with; the tests of exact prices depend on that.
  void SetCoins(int coins) {
    items().SubCoin(items().Coin());
    items().AddItem(Define::Item::Id::FreeCoin, coins, 0);
  }

  Ref<ExpansionAlbumPopup> OpenExpansion() {
    return Open<ExpansionAlbumPopup>(Key::ExpansionAlbumPopup, [](ExpansionAlbumPopup& popup) { popup.InitPopup(); });
  }
};

// The step counts extensions already bought and picks the item for sale: at step 2 it is item 6002
// for 200 coins, and buying it moves the step to 3.
TEST_F(AlbumPopupsTest, AnExtensionCostsItsStepsItemAndIsBoughtWithExactlyThePrice) {
  album().AppendAlbumStep = 2;
  SetCoins(200);
  const Ref<ExpansionAlbumPopup> popup = OpenExpansion();
  ASSERT_NE(popup->ItemData(), nullptr);
  EXPECT_EQ(popup->ItemData()->id, 6002);
  EXPECT_EQ(TextAt("BtnExpansion/Row/Price/Amount"), "200");
  int bought = 0;
  Subscriptions listening;
  // Counts the popup's own report of the purchase, which has to wait for the confirmation and come
  // once.
  listening += popup->OnClickExpansionAlbum().Subscribe(popup, [&] { ++bought; });
  Shot("expansion_album");

  Tap("ExpansionAlbumPopup/Window/Buttons/BtnExpansion");
  // The coins are gone and the step has moved before the confirmation is answered; the popup stays
  // open beneath it in Connect.
  EXPECT_EQ(items().Coin(), 0);
  EXPECT_EQ(album().AppendAlbumStep, 3);
  EXPECT_EQ(popup->CurrentState(), ExpansionAlbumPopup::State::Connect);
  EXPECT_THAT(OpenPopups(), ElementsAre("ExpansionAlbumPopup", "CommonPopupSS"));
  EXPECT_EQ(bought, 0);
  Shot("expansion_album_bought");

  Tap("CommonPopupSS/Window/Buttons/Single/BtnOK");
  // The report may come some frames after the tap, so the test steps until it arrives instead of
  // checking at once.
  EXPECT_TRUE(StepUntil([&] { return bought == 1; }));
  Settle();
  EXPECT_EQ(popup->CurrentState(), ExpansionAlbumPopup::State::Back);
  EXPECT_THAT(OpenPopups(), IsEmpty());
  // Still 3: answering the confirmation does not extend the album a second time.
  EXPECT_EQ(album().AppendAlbumStep, 3);
}

// Step 0's price is above 99, so the tap brings up the shortage popup. Cancelling that returns to
// the extension popup in Idle, ready for another try, with coins and step as they were.
TEST_F(AlbumPopupsTest, TooFewCoinsLeadToTheShopAndBuyNothing) {
  album().AppendAlbumStep = 0;
  SetCoins(99);
  const Ref<ExpansionAlbumPopup> popup = OpenExpansion();
  Tap("ExpansionAlbumPopup/Window/Buttons/BtnExpansion");
  EXPECT_THAT(OpenPopups(), ElementsAre("ExpansionAlbumPopup", "CoinShortagePopup"));
  Tap("CoinShortagePopup/Window/Buttons/BtnCancel");
  EXPECT_EQ(items().Coin(), 99);
  EXPECT_EQ(album().AppendAlbumStep, 0);
  EXPECT_EQ(popup->CurrentState(), ExpansionAlbumPopup::State::Idle);
  EXPECT_THAT(OpenPopups(), ElementsAre("ExpansionAlbumPopup"));
}

// At step 8 there is no item, and the price reads 0. Comparing 1000 coins with that price would
// let the purchase through, so it is the missing item that has to stop it.
TEST_F(AlbumPopupsTest, PastTheShopsLastExtensionNothingCanBeBoughtNotEvenForNothing) {
  album().AppendAlbumStep = 8;
  SetCoins(1000);
  const Ref<ExpansionAlbumPopup> popup = OpenExpansion();
  EXPECT_EQ(popup->ItemData(), nullptr);
  EXPECT_EQ(TextAt("BtnExpansion/Row/Price/Amount"), "0");
  Tap("ExpansionAlbumPopup/Window/Buttons/BtnExpansion");
  EXPECT_EQ(items().Coin(), 1000);
  EXPECT_EQ(album().AppendAlbumStep, 8);
  EXPECT_THAT(OpenPopups(), ElementsAre("ExpansionAlbumPopup"));
}

// Whether the price is read again depends on the state the popup was left in: Idle after a cancel,
// Back after the album button. The listeners added at the first opening also hear the second, so
// it is the same popup object that is kept.
TEST_F(AlbumPopupsTest, TheAlbumButtonClosesTowardsTheAlbumWhileACancelKeepsWhatThePopupRead) {
  album().AppendAlbumStep = 1;
  Ref<ExpansionAlbumPopup> popup = OpenExpansion();
  std::vector<std::string> heard;
  Subscriptions listening;
  listening += popup->OnClosing().Subscribe(popup, [&] { heard.push_back("closing"); });
  listening += popup->OnClickGotoAlbum().Subscribe(popup, [&] { heard.push_back("album"); });
  popup->OnCancel.Add(popup, [&] { heard.push_back("cancel"); });
  PressBack();
  EXPECT_THAT(heard, ElementsAre("cancel"));
  // Cancelled, it stays Idle, so the kept popup does not read the price again.
  EXPECT_EQ(popup->CurrentState(), ExpansionAlbumPopup::State::Idle);
  // The step goes from 1 to 4, yet the reopened popup still shows 150, the price for step 1.
  album().AppendAlbumStep = 4;
  popup = OpenExpansion();
  EXPECT_EQ(TextAt("BtnExpansion/Row/Price/Amount"), "150");

  heard.clear();
  Tap("ExpansionAlbumPopup/Window/Buttons/BtnAlbum");
  EXPECT_THAT(heard, ElementsAre("closing", "album"));
  EXPECT_EQ(popup->CurrentState(), ExpansionAlbumPopup::State::Back);
  EXPECT_THAT(OpenPopups(), IsEmpty());
  // Left in Back this time, the popup reads the step afresh and shows 300, the price for step 4.
  popup = OpenExpansion();
  EXPECT_EQ(TextAt("BtnExpansion/Row/Price/Amount"), "300");
}

// All three ways out close the popup for good and leave it in Back, unlike the extension popup,
// which a cancel leaves Idle. The back key gives the same answer as the cancel button.
TEST_F(AlbumPopupsTest, TheFullAlbumAnswersYesByTheAlbumAndNoByCancelOrTheBackKey) {
  UseLanguage(LANGUAGE::JAPANESE);
  const auto open = [this] {
    return Open<ConfirmFullAlbumPopup>(Key::ConfirmFullAlbumPopup,
                                       [](ConfirmFullAlbumPopup& popup) { popup.InitPopup(); });
  };
  for (const std::string_view way : {"album", "cancel", "back"}) {
    const Ref<ConfirmFullAlbumPopup> popup = open();
    std::vector<std::string> heard;
    Subscriptions listening;
    listening += popup->OnClosing().Subscribe(popup, [&] { heard.push_back("closing"); });
    popup->OnOK.Add(popup, [&] { heard.push_back("ok"); });
    popup->OnCancel.Add(popup, [&] { heard.push_back("cancel"); });
    if (way == "album") {
      Shot("full_album_ja");
      Tap("ConfirmFullAlbumPopup/Window/Buttons/BtnAlbum");
    } else if (way == "cancel") {
      Tap("ConfirmFullAlbumPopup/Window/Buttons/BtnCancel");
    } else {
      PressBack();
    }
    // Closing is announced before the answer, so a listener for the answer can count on the popup
    // being on its way out.
    EXPECT_THAT(heard, ElementsAre("closing", way == "album" ? "ok" : "cancel")) << way;
    EXPECT_EQ(popup->CurrentState(), ConfirmFullAlbumPopup::State::Back) << way;
    EXPECT_THAT(OpenPopups(), IsEmpty()) << way;
  }
}

// ---- Film

class FilmPurchaseTest : public AlbumPopupsTest {
 protected:
  Ref<FilmPurchasePopup> OpenFilm() {
    return Open<FilmPurchasePopup>(Key::FilmPurchasePopup, [](FilmPurchasePopup& popup) { popup.InitPopup(); });
  }
  // Holds a finger on the button for that long.
  void Hold(std::string_view path, float seconds) {
    // Touches are queued by hand because the finger has to stay down while time passes. The
    // release goes to the same point, so it still lands on the button.
    const std::optional<Vector2> point = ScreenReader::FindTapPoint(*Find(path));
    ASSERT_TRUE(point);
    Input::Get().QueueTouchDown(0, *point);
    StepSeconds(seconds);
    Input::Get().QueueTouchUp(0, *point);
    Settle();
  }
};

// A unit costs 100 coins, and the total has to follow the count through taps, holds and both
// limits.
TEST_F(FilmPurchaseTest, TheCountStaysWithinOneAndNinetyNineAndThePriceFollowsIt) {
  const Ref<FilmPurchasePopup> popup = OpenFilm();
  EXPECT_EQ(TextAt("Count/Value"), "1");
  // Open, it waits for no frame until a finger comes, nor after one has let go.
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_EQ(TextAt("Total/Amount"), "100 coins");
  // At 1 already, the minus button changes nothing.
  Tap("Count/BtnMinus");
  EXPECT_EQ(popup->FilmCount(), 1);
  // Nine taps on top of the first unit make 10, hence 1,000 coins.
  for (int i = 0; i < 9; ++i) Tap("Count/BtnPlus");
  EXPECT_EQ(TextAt("Count/Value"), "10");
  EXPECT_EQ(TextAt("Total/Amount"), "1,000 coins");
  Shot("film_purchase");

  // Held, the button runs on, and its release adds nothing more.
  Hold("Count/BtnPlus", 2);
  // From 10, two seconds must add between 11 and 29: clearly a repeat, but well short of the
  // limit, so the rate itself is tested.
  const int afterHold = popup->FilmCount();
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_EQ(TextAt("Count/Value"), std::to_string(afterHold));
  EXPECT_GT(afterHold, 20);
  EXPECT_LT(afterHold, 40);
  // Twenty seconds is more than enough to reach 99, where the count has to stop and not wrap
  // round; the same hold on minus ends at 1.
  Hold("Count/BtnPlus", 20);
  EXPECT_EQ(popup->FilmCount(), 99);
  EXPECT_EQ(TextAt("Count/Value"), "99");
  EXPECT_EQ(TextAt("Total/Amount"), "9,900 coins");
  Hold("Count/BtnMinus", 20);
  EXPECT_EQ(popup->FilmCount(), 1);

  // Closed and opened again, it starts over.
  Tap("Count/BtnPlus");
  Tap("FilmPurchasePopup/Window/BtnClose");
  EXPECT_THAT(OpenPopups(), IsEmpty());
  // It was closed at 2, so a 1 here shows that opening resets the count, and the texts with it.
  EXPECT_EQ(OpenFilm()->FilmCount(), 1);
  EXPECT_EQ(TextAt("Count/Value"), "1");
  EXPECT_EQ(TextAt("Total/Amount"), "100 coins");
}

// Two taps on plus make 3 units: 300 coins, the whole purse. A unit holds 5 films, so 15 are
// added.
TEST_F(FilmPurchaseTest, ExactlyEnoughCoinsBuyAndTheConfirmationClosesThePopup) {
  const int film = items().FilmCount();
  SetCoins(300);
  const Ref<FilmPurchasePopup> popup = OpenFilm();
  int closing = 0;
  Subscriptions listening;
  listening += popup->OnClosing().Subscribe(popup, [&] { ++closing; });
  Tap("Count/BtnPlus");
  Tap("Count/BtnPlus");
  Tap("FilmPurchasePopup/Window/Buttons/BtnOK");
  EXPECT_EQ(items().Coin(), 0);
  EXPECT_EQ(items().FilmCount(), film + 3 * 5);
  EXPECT_EQ(popup->CurrentState(), FilmPurchasePopup::State::Nest);
  // Nothing answers while the confirmation shows.
  popup->transform().Find("Window/BtnClose")->GetComponent<JORVEL::Button>()->onClick.Emit();
  // The click is emitted on the button itself, not sent as a touch, so it is the popup in Nest
  // that has to ignore it.
  EXPECT_EQ(closing, 0);
  Tap("CommonPopupSS/Window/Buttons/Single/BtnOK");
  EXPECT_TRUE(StepUntil([&] { return closing == 1; }));
  Settle();
  EXPECT_EQ(popup->CurrentState(), FilmPurchasePopup::State::Back);
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

// 150 coins pay for one unit but not for two. The first try, at 200, must leave everything as it
// was; the second, at 100, leaves 50 coins and adds 5 films.
TEST_F(FilmPurchaseTest, TooFewCoinsOfferTheShopAndLeaveThePopupToChooseAgain) {
  UseLanguage(LANGUAGE::JAPANESE);
  const int film = items().FilmCount();
  SetCoins(150);
  const Ref<FilmPurchasePopup> popup = OpenFilm();
  EXPECT_EQ(TextAt("Total/Amount"), "100コイン");
  Tap("Count/BtnPlus");
  Shot("film_purchase_ja");
  Tap("FilmPurchasePopup/Window/Buttons/BtnOK");
  EXPECT_THAT(OpenPopups(), ElementsAre("FilmPurchasePopup", "CoinShortagePopup"));
  Tap("CoinShortagePopup/Window/Buttons/BtnCancel");
  // Gives the popup a frame to come back to Idle once the shortage popup is cancelled.
  StepFrames();
  EXPECT_EQ(popup->CurrentState(), FilmPurchasePopup::State::Idle);
  EXPECT_EQ(items().Coin(), 150);
  EXPECT_EQ(items().FilmCount(), film);
  // The count is still 2 after the failed try, so one tap on minus brings it to a price the purse
  // can pay.
  Tap("Count/BtnMinus");
  Tap("FilmPurchasePopup/Window/Buttons/BtnOK");
  Tap("CommonPopupSS/Window/Buttons/Single/BtnOK");
  EXPECT_TRUE(StepUntil([] { return OpenPopups().empty(); }));
  EXPECT_EQ(items().Coin(), 50);
  EXPECT_EQ(items().FilmCount(), film + 5);
}

// The film's row is taken out of the shop table before the popup opens. The total then reads 0,
// and as with the last extension, OK must not sell at that price although there are coins enough.
TEST_F(FilmPurchaseTest, WithoutTheShopsFilmNothingIsSold) {
  Masters().mShopItemDatas->datas.erase(FilmPurchasePopup::kFilmShopId);
  const int film = items().FilmCount();
  SetCoins(500);
  const Ref<FilmPurchasePopup> popup = OpenFilm();
  EXPECT_EQ(TextAt("Total/Amount"), "0 coins");
  Tap("FilmPurchasePopup/Window/Buttons/BtnOK");
  EXPECT_EQ(popup->CurrentState(), FilmPurchasePopup::State::Idle);
  EXPECT_EQ(items().Coin(), 500);
  EXPECT_EQ(items().FilmCount(), film);
  EXPECT_THAT(OpenPopups(), ElementsAre("FilmPurchasePopup"));
}

}  // namespace
}  // namespace jorvel
