/*
 * Covers the popups that come up during a stage or when it is lost: pause, the booster panel, the
 * offer to continue and the offers of hearts. The tests open a popup with callbacks that note
 * their answers, drive it with taps, the back key and stepped time, and then compare the answers,
 * the texts shown and the coins and hearts in the save. The answers are matched as whole lists, so
 * a callback that fires twice fails as surely as one that never fires. Where something has to
 * last, the game is restarted and the save read again.
 */
#include "engine/ui/text.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/popups/boosters/puzzle_booster_use_popup.h"
#include "game/puzzle/screen/popups/continue_popup.h"
#include "game/puzzle/screen/popups/lose_heart_popup.h"
#include "game/puzzle/screen/popups/pause_popup.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/save/user_data_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"
#include "stage_popups_test.h"
#include "support/awake.h"

namespace jorvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The time scale is 0 before the popup opens, so opening, taps and closing must all work without
// scaled time, which does not advance here.
TEST_F(StagePopupsTest, PauseWorksWhileTimeStandsAndKeepsTheSoundSwitches) {
  std::vector<std::string> heard;
  Time::SetTimeScale(0);
  Open<PausePopup>(Key::PausePopup, [&](PausePopup& popup) {
    popup.InitPopup(
        mRules, {{Goal::COLOR_R, 7}, {Goal::COLOR_B, 0}}, 12, TimeZone::Night, false, [&] { heard.push_back("retry"); },
        [&] { heard.push_back("map"); }, [&] { heard.push_back("resume"); });
  });
  EXPECT_EQ(TextAt("Ribbon/Title"), "Stage 12");
  // Each goal counts what is left of it, as the board does, and a tick stands for one reached; a goal that the board
  // was not given shows the stage's own count.
  const Ref<Transform> icons = Find("Goals/Icons")->transform();
  ASSERT_EQ(icons->childCount(), 3);
  // False both for a part that is not there and for one hidden by itself or by a parent, so either
  // way of leaving out the tick or the number passes.
  const auto shown = [&](int goal, std::string_view part) {
    const Ref<Transform> found = icons->GetChild(goal)->Find(part);
    return found && found->sceneObject().activeInHierarchy();
  };
  EXPECT_EQ(icons->GetChild(0)->Find("Num")->sceneObject().GetComponent<Text>()->text(), "7");
  EXPECT_TRUE(shown(0, "Num"));
  EXPECT_FALSE(shown(0, "Check"));
  EXPECT_FALSE(shown(1, "Num"));
  EXPECT_TRUE(shown(1, "Check"));
  EXPECT_EQ(icons->GetChild(2)->Find("Num")->sceneObject().GetComponent<Text>()->text(), "ALL");
  Tap("BtnMusic");
  Shot("pause_en");
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(Define::Jorvel::MixerGroups::BGM), -80);
  // The retry and map callbacks here only take a note and close nothing, so one popup can be heard
  // giving all three answers in turn.
  Tap("BtnRetry");
  Tap("BtnMap");
  PressBack();
  EXPECT_THAT(heard, ElementsAre("retry", "map", "resume"));
  EXPECT_THAT(OpenPopups(), IsEmpty());

  // Only the music was switched off. After the restart its flag must still be off and the one for
  // sound effects still on, which shows that the two are saved apart.
  RestartGame();
  EXPECT_FALSE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseBGM));
  EXPECT_TRUE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseSE));
}

TEST_F(StagePopupsTest, TheBoosterPanelCountsDownAndIgnoresInputInATutorial) {
  // 100 is the first count past what two digits can show, hence "99+". 30 hours are shown as
  // hours, without turning into a day; two seconds in, 29:59:58 is left, and matching only as far
  // as "29:59:5" leaves room for the frames spent on the way.
  items().AddFreeBooster(Id::FreeBoosterShuffle, 100, Now() + 30 * kHour, Now());
  const auto panel = Place("stage/BoosterUsePanel")->GetComponent<PuzzleBoosterUsePopup>();
  int uses = 0;
  panel->Init(BoosterId::BoosterShuffle, [&] { ++uses; }, {});
  StepSeconds(2);
  Shot("use_en");
  EXPECT_EQ(TextAt("Booster/Num"), "99+");
  EXPECT_THAT(TextAt("Remaining/Text"), testing::HasSubstr("29:59:5"));
  EXPECT_TRUE(IsShown("Remaining/Timer/Third2"));
  // Between the player's moves only the countdown moves, once a second.
  EXPECT_FALSE(IsAwake("PuzzleBoosterUsePopup"));
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  const std::string shown = TextAt("Remaining/Text");
  StepSeconds(1);
  EXPECT_NE(TextAt("Remaining/Text"), shown);

  // While the flag is on, both the tap and the back key must be dropped. The one use counted at
  // the end belongs to the second tap, which also finds the panel still open.
  panel->mTutorial = true;
  Tap("BtnUse");
  PressBack();
  panel->mTutorial = false;
  Tap("BtnUse");
  EXPECT_EQ(uses, 1);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  int closes = 0;
  // The same panel is filled anew after hiding itself, so Init must bring it back as well as
  // replace the callbacks. This time the back key answers, and hides it again.
  panel->Init(BoosterId::BoosterShuffle, {}, [&] { ++closes; });
  StepFrames(2);
  PressBack();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
}

class ContinuePopupTest : public StagePopupsTest {
 protected:
  // The continue callback closes the popup itself, while the one for giving up only notes the
  // answer. The answers are kept in the fixture, so they outlast the popup and gather over several
  // offers in one test.
  void Offer(int continuesMade, bool tutorial = false, Ref<PuzzleGame> puzzle = nullptr) {
    Open<ContinuePopup>(Key::ContinuePopup, [&](ContinuePopup& popup) {
      const auto continued = [this, &popup](std::vector<ShopItemDatas::Item> bonuses) {
        mAnswers.push_back(fmt::format("continue with {}", bonuses.size()));
        popup.Close();
      };
      popup.InitPopup(continuesMade, puzzle, continued, [this] { mAnswers.push_back("give up"); }, tutorial);
    });
  }

  std::vector<std::string> mAnswers;
};

// After 12 continues the price is above the 200 coins held, so the tap leads to the shortage popup
// and takes nothing; backing out of the offer then counts as giving up. After one continue the
// price is 180, which leaves 20.
TEST_F(ContinuePopupTest, ChargesByTheCountAndNeverMoreThanThePlayerHas) {
  SetCoins(200);
  Offer(12);
  EXPECT_EQ(TextAt("Moves/Num"), "30");
  Tap("BtnContinue");
  UntilPopup(Key::CoinShortagePopup);
  Tap("BtnOK");
  PressBack();
  EXPECT_EQ(items().Coin(), 200);

  Offer(1);
  Shot("continue_en");
  Tap("BtnContinue");
  EXPECT_EQ(items().Coin(), 20);
  EXPECT_THAT(mAnswers, ElementsAre("give up", "continue with 1"));
}

// The discount needs both conditions. With one piece left and no continue made the price is 60;
// with 20 pieces left it is 120, and with one piece left but a continue already made it is 180.
// Out of these three offers a single offer_dialog record is expected.
TEST_F(ContinuePopupTest, OnlyTheFirstContinueOfANearlyWonStageIsDiscounted) {
  GameMain::StaticData& current = GameMain::Statics();
  current.mPuzzleObjectExchangeDatas = Load<PuzzleObjectExchangeDatas>(Key::PuzzleObjectExchangeData);
  current.mPuzzleStageParData = mRules;
  current.mPuzzleStage = std::make_shared<PuzzleStage>();
  player().TutorialFlag.On(-1);
  const Ref<PuzzleGame> puzzle = Make<PuzzleGame>("PuzzleGame");
  // The game object is here only for its board, which is built by hand below; disabled, it does
  // not run frames of its own.
  puzzle->SetEnabled(false);
  puzzle->mBoardParameterData = std::make_shared<BoardParameterData>();

  const std::tuple<int, int, int> cases[] = {{1, 0, 60}, {20, 0, 120}, {1, 1, 180}};
  for (const auto& [piecesLeft, continuesMade, price] : cases) {
    mRules->mClearConditions = {{Goal::COLOR_R, piecesLeft}};
    // The goals are changed for each case, so the rules are initialised again before the board is
    // built from them.
    mRules->Initialize();
    puzzle->BuildBoard();
    SetCoins(500);
    Offer(continuesMade, false, puzzle);
    StepSeconds(2.5f);
    Shot(fmt::format("continue_for_{}", price));
    Tap("BtnContinue");
    EXPECT_EQ(items().Coin(), 500 - price);
  }
  EXPECT_THAT(QueuedLogs(KIND::offer_dialog), SizeIs(1));
}

// The player has no coins, so a continue that goes through can only have been free. The back key
// pressed at the start must leave no answer, or the list would hold more than one.
TEST_F(ContinuePopupTest, TheTutorialHoldsTheButtonsUntilItHasMadeTheFirstOneFree) {
  UseLanguage(LANGUAGE::JAPANESE);
  SetCoins(0);
  Offer(0, true);
  PressBack();
  for (int message = 0; message < 3; ++message) {
    StepSeconds(2.5f);
    if (message == 0) Shot("continue_tutorial_ja");
    TapBesidePopup();
  }
  StepSeconds(0.5f);
  Tap("BtnContinue");
  EXPECT_THAT(mAnswers, ElementsAre("continue with 0"));
  // The three messages read and the continue that followed them, each as a tutorial record and a step record; the
  // step records always carry the city's place.
  const auto steps = [](KIND kind) {
    std::vector<std::pair<int64_t, int64_t>> found;
    for (const Value& record : QueuedLogs(kind))
      found.emplace_back(record["step"].AsInt64(), record["place"].AsInt64());
    return found;
  };
  const std::vector<std::pair<int64_t, int64_t>> expected{{11110, 2}, {11111, 2}, {11112, 2}, {11119, 2}};
  EXPECT_EQ(steps(KIND::tutorials), expected);
  EXPECT_EQ(steps(KIND::step_new), expected);
}

class HeartPopupTest : public StagePopupsTest {
 protected:
  // Starts the tests without hearts, so the count at the end is exactly what was gained: 5 from
  // the pack, 1 from a video.
  HeartPopupTest() { items().SubLifeCount(5); }

  void OpenHearts(Key key, ShopManager::Offer sale, ShopManager::Offer freeHeart = nullptr) {
    Open<LoseHeartPopup>(key, [&](LoseHeartPopup& popup) {
      popup.InitPopup(sale, freeHeart, [this](bool bought) { mAnswers.push_back(bought); }, true);
    });
  }

  // A fresh SaleInfo goes into each offer, so an end time set on one does not reach another made
  // from the same shop id.
  static ShopManager::Offer OfferOf(int shopId) {
    return ShopManager::CreateSaleItem(Sale(7, shopId), std::make_shared<SaleItem::SaleInfo>());
  }

  void UntilClosed() {
    ASSERT_TRUE(StepUntil([] { return OpenPopups().empty(); }));
  }

  std::vector<bool> mAnswers;
};

// The cost of 75 is what gives the "25% off". The offer ends 2 seconds from now and the test steps
// 3, so its button goes dead while the popup is open. The pack beside it still sells, for 100
// coins: 500 becomes 400, and the hearts go from 0 to 5.
TEST_F(HeartPopupTest, AnEndedOfferCannotBeBoughtButThePackStillCan) {
  SetCoins(500);
  const auto offer = OfferOf(1061);
  offer->mShopData.cost = 75;
  offer->mSaleSetting.limit = 2;
  offer->mPlayerSaleInfo->endtime = Now() + 2;
  OpenHearts(Key::LoseHeartOfferFreePopup, offer, OfferOf(1050));
  Shot("hearts_en");
  EXPECT_EQ(TextAt("Off/Rate"), "25% off");
  StepSeconds(3);
  EXPECT_EQ(TextAt("Offer/Footnote/Left"), "Ended");
  EXPECT_FALSE(Find<JORVEL::Button>("Offer/Button")->interactable());

  // The popup's frames count what has landed.
  EXPECT_EQ(TextAt("Counters/Coins/Text"), "500");
  EXPECT_EQ(TextAt("Counters/Hearts/ImageIcon/Normal/Count"), "0");
  // The coins and hearts take time to reach the counters, so the texts are read after two seconds
  // and not straight after the tap.
  Tap("Pack/Button");
  StepSeconds(2);
  EXPECT_EQ(TextAt("Counters/Coins/Text"), "400");
  EXPECT_EQ(TextAt("Counters/Hearts/ImageIcon/Normal/Count"), "5");
  PressBack();
  UntilClosed();
  EXPECT_THAT(mAnswers, ElementsAre(true));
  EXPECT_EQ(items().Coin(), 400);
  EXPECT_EQ(items().LifeCount(), 5);
}

// The line under an offer holds its time and its purchases left: an offer with neither leaves no empty band there.
TEST_F(HeartPopupTest, AnOfferIsAsHighAsWhatItShows) {
  // Looks the offer up anew at each call, because the second measurement is of another popup than
  // the first.
  const auto height = [] { return Find("Window/Content/Offer")->transform().rect().height; };
  const auto limited = OfferOf(1061);
  limited->mSaleSetting.limit = 2;
  OpenHearts(Key::HeartOfferPopup, limited);
  EXPECT_TRUE(IsShown("Offer/Footnote/Limit"));
  const float withLine = height();
  PressBack();
  UntilClosed();

  OpenHearts(Key::HeartOfferPopup, OfferOf(1061));
  EXPECT_FALSE(IsShown("Offer/Footnote"));
  // The saving has to exceed 40 units, so that a line merely hidden, with its band still there,
  // does not pass.
  EXPECT_LT(height(), withLine - 40);
  ExpectEveryPartWithin(Find("Window/Content/Offer")->transform(), {"Off", "Tip"});
}

// The counters and the header are compared after ToEffectPosition has brought both into one space,
// as their own positions need not share one. The popup gets a second to come to rest first.
TEST_F(HeartPopupTest, ItsCountersStandOverTheHeadersOwn) {
  Place(Key::CockpitHeader);
  OpenHearts(Key::LoseHeartPopup, nullptr);
  StepSeconds(1);
  const UserDataManager& effects = UserDataManager::Instance();
  for (const auto& [own, header] :
       {std::pair{"Counters/Hearts", "Contents/Heart"}, std::pair{"Counters/Coins", "Contents/Coin"}}) {
    const Vector3 apart =
        effects.ToEffectPosition(Find(own)->transform()) - effects.ToEffectPosition(Find(header)->transform());
    EXPECT_LT(glm::length(apart), 0.5f) << own;
  }
}

// Two popups are left after the purchase, the announcement over the offer. One press of the back
// key must be enough for both to go, with a single answer.
TEST_F(HeartPopupTest, InfiniteHeartsWithoutAnEndAreSoldAndAnnounced) {
  UseLanguage(LANGUAGE::JAPANESE);
  SetCoins(5000);
  OpenHearts(Key::HeartInfinityOfferPopup, OfferOf(1102));
  Shot("hearts_ja");
  Tap("Offer/Button");
  UntilPopup(Key::BeginInfinityHeartPopup);
  PressBack();
  UntilClosed();
  EXPECT_THAT(mAnswers, ElementsAre(true));
  EXPECT_TRUE(items().IsInfinityLifeEnable());
}

TEST_F(HeartPopupTest, AVideoGivesOneHeartAndOneAnswerHoweverThePlayerTaps) {
  StockVideos();
  const auto freeHeart = OfferOf(1050);
  // With 1 as the condition's parameter, a single video uses up the allowance, and
  // FreeHeartLimitOver is expected afterwards.
  freeHeart->mSaleSetting.conditions = {{.param = {1}}};
  OpenHearts(Key::LoseHeartFreePopup, nullptr, freeHeart);
  Tap("Free/Button");
  WatchVideoFor(6.5f);
  PressBack();
  UntilClosed();
  // The answer tells whether something was bought, so it is false even though the video gave a
  // heart.
  EXPECT_THAT(mAnswers, ElementsAre(false));
  EXPECT_EQ(items().LifeCount(), 1);
  EXPECT_TRUE(save().mAd->mFlags.IsOn(Define::AdFlag::Id::FreeHeartLimitOver));
}

// The manager's offer of hearts answers once, nothing bought, however its popup goes: closed by the player, deleted
// while open by another, or never loaded.
TEST_F(HeartPopupTest, TheOfferOfHeartsAnswersOnceHoweverItsPopupGoes) {
  std::vector<bool> told;
  const auto offer = [&] { popups().ShowHeartPopup(true, [&](bool bought) { told.push_back(bought); }); };
  // Waits until the popup is playable, not merely present, so the back key or the deletion meets
  // one that is fully open. The id it returns is what the later steps use to delete the popup and
  // to make its load fail.
  const auto untilShown = [this] {
    EXPECT_TRUE(StepUntil([] { return popups().CurrentPopup() && popups().CurrentPopup()->IsPlayable(); }));
    return popups().CurrentPopup()->Id();
  };
  offer();
  const std::string id = untilShown();
  PressBack();
  UntilClosed();
  offer();
  untilShown();
  popups().DeletePopups(id);
  UntilClosed();
  // With the load failing there is no popup to wait for, so this round steps a fixed second in
  // place of untilShown. The answer must come all the same, making the third false.
  PopupManager::FailLoads(id);
  offer();
  StepSeconds(1);
  PopupManager::FailLoads("");
  EXPECT_THAT(told, ElementsAre(false, false, false));
}

// The film's last screen thanks the player for watching: the heart is earned, though the game is closed before the
// film is.
TEST_F(HeartPopupTest, AHeartThatAVideoEarnedIsKeptThoughTheGameClosesOnItsLastScreen) {
  StockVideos();
  OpenHearts(Key::LoseHeartFreePopup, nullptr, OfferOf(1050));
  Tap("Free/Button");
  StepSeconds(6.5f);
  // Makes sure the last screen has really been reached; a restart during the film would test
  // something else.
  ASSERT_THAT(Texts(), Contains(LocalizeManager::GetWording("AD_FILM_ENDED")));
  RestartGame();
  EXPECT_EQ(items().LifeCount(), 1);
  EXPECT_EQ(save().mAd->GetViewCountDay_FreeHeart(), 1);
  // Logged with it, as watched through.
  const std::vector<Value> watches = QueuedLogs(KIND::advert_watches);
  ASSERT_THAT(watches, SizeIs(1));
  EXPECT_EQ(watches[0]["watch"].AsInt(), StageOffers::kWatchRewarded);
}

}  // namespace
}  // namespace jorvel
