/*
 * Drives the popup from which a stage is started, with the popups reached from it and the help
 * pages on a stage's rules. A test opens it over prepared rules and rewards, taps through
 * boosters, videos, hearts or events, and reads the StagePlayChoice handed to the play callback.
 * The popup passes on what was chosen and leaves the payment to others, so hearts and boosters
 * must be untouched after a play. The chosen boosters live in the game's statics, outside the
 * popup, which is why some tests open it twice.
 */
#include "game/puzzle/screen/popups/start/stage_play_popup.h"

#include "engine/ui/widgets/scroll_rect.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/screen/popups/boost_rush_popups.h"
#include "game/puzzle/screen/popups/clear_conditions.h"
#include "game/puzzle/screen/popups/score_ranking_list.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "stage_popups_test.h"
#include "support/awake.h"
#include "wire/ranking_records.h"

namespace jorvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class StagePlayPopupTest : public StagePopupsTest {
 protected:
  static constexpr int kStage = 1001020;

  // Of the three rewards the middle one is empty and must get no icon, so the popup shows two. The
  // play callback only records the choice and does not close the popup, so tests that go on to
  // open another close it themselves.
  Ref<StagePlayPopup> OpenStage(int stageId = kStage) {
    const auto stage = GameMain::Statics().mCurrentCityStageDatas->GetStage(stageId);
    const auto day = std::make_shared<PuzzleStage>();
    day->rewarddatas = {{.itemid = 2, .itemvalue = 10}, {}, {.itemid = 10203, .itemvalue = 1}};
    return Open<StagePlayPopup>(Key::StagePlayPopup, [&](StagePlayPopup& popup) {
      popup.InitPopup(
          stage, day, mRules, TimeZone::Day, true, [this](const StagePlayChoice& choice) { mPlays.push_back(choice); },
          [this] { ++mCloses; });
    });
  }

  // A stage of the special mode, which has no ranking to ask a server for, whose popup offers a video.
  void OpenStageWithAVideo() {
    StockVideos();
    save().mAd->PuzzlePreMovieNextSet(true);
    player().mCurrentCityID = 999;
    OpenStage();
    StepSeconds(0.5f);
  }

  // Builds a schedule that began a second ago and ends the given number of seconds from now: at
  // 100, with 4 seconds, it runs from 99 to 104. Starting in the past keeps it from counting as
  // not yet begun.
  static ScheduleManager::SchedulePtr Running(std::string id, int seconds) {
    const auto now = static_cast<int32_t>(Now());
    return std::make_shared<Jorvel_App_API::Schedule>(
        Jorvel_App_API::Schedule{.ScheduleID = std::move(id), .ValidAt = now - 1, .InvalidAt = now + seconds});
  }

  // Refers to the choice itself, not a copy, so a test sees what the popup changes after the call.
  static auto& chosen() { return game().mUsePuzzlePreBoosters; }

  std::vector<StagePlayChoice> mPlays;
  int mCloses = 0;
};

// Taps on a booster switch it on and off: after two the choice is empty, after the third it is
// set. Of two taps on play and a press of the back key, just the first tap counts, so there is one
// choice and no close.
TEST_F(StagePlayPopupTest, PlaysOnceWithTheChosenBoostersAndSpendsNothing) {
  items().AddItem(Id::FreeUnlimitedBoosterMissileBomb, 3, Now());
  OpenStage();
  EXPECT_EQ(TextAt("Caption/Number"), "20");
  EXPECT_THAT(Texts(), Contains("ALL"));
  EXPECT_EQ(Find("Rewards/Icons")->transform().childCount(), 2);
  EXPECT_TRUE(IsShown("Guide"));
  EXPECT_FALSE(IsShown("Ranking"));

  Tap("Booster1");
  Tap("Booster1");
  EXPECT_TRUE(chosen().empty());
  Tap("Booster1");
  EXPECT_EQ(chosen()[BoosterId::BoosterMissileBomb], Id::FreeUnlimitedBoosterMissileBomb);
  Shot("start_en");

  Tap("BtnPlay");
  Tap("BtnPlay");
  PressBack();
  EXPECT_THAT(mPlays, SizeIs(1));
  EXPECT_EQ(mCloses, 0);
  EXPECT_EQ(items().LifeCount(), 5);
  EXPECT_EQ(items().MissileBomb(), 3);

  // Opening the popup again must drop the earlier choice, and the guide shown the first time does
  // not come back.
  popups().Close();
  Settle();
  OpenStage();
  EXPECT_TRUE(chosen().empty());
  EXPECT_FALSE(IsShown("Guide"));
  PressBack();
  EXPECT_EQ(mCloses, 1);
}

// The price is 150 coins for three boosters. 149, one short, leads to the shortage popup and gives
// nothing; exactly 150 is enough and leaves 0. The second tap on BtnBuy needs no new tap on the
// booster, because the purchase popup stays open beneath the shortage one.
TEST_F(StagePlayPopupTest, ABoosterIsBoughtOnlyWithEnoughCoinsAndIsThenChosen) {
  SetCoins(149);
  OpenStage();
  Tap("Booster1");
  Shot("buy_en");
  Tap("BtnBuy");
  UntilPopup(Key::CoinShortagePopup);
  PressBack();
  EXPECT_EQ(items().MissileBomb(), 0);

  SetCoins(150);
  Tap("BtnBuy");
  UntilPopup(Key::BoughtBoosterPopup);
  Shot("bought_en");
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_EQ(items().Coin(), 0);
  EXPECT_EQ(TextAt("Booster1/Num"), "3");
  EXPECT_TRUE(chosen().contains(BoosterId::BoosterMissileBomb));
  Tap("BtnPlay");
  EXPECT_THAT(mPlays, SizeIs(1));
}

// The two refusals look different. On stage 1001008 the tap opens nothing, so the stage's popup is
// still the only one. On 1001002, with the tutorial flags cleared, a notice comes up and has to be
// closed first. The player owns the booster in both, so a lack of stock is not the reason.
TEST_F(StagePlayPopupTest, BoostersAreRefusedWhileLockedAndOnAStageThatTeachesAPiece) {
  items().AddItem(Id::FreeUnlimitedBoosterMissileBomb, 1, Now());
  OpenStage(1001008);
  Tap("Booster1");
  EXPECT_THAT(OpenPopups(), SizeIs(1));
  PressBack();

  player().TutorialFlag.Clear();
  OpenStage(1001002);
  Tap("Booster1");
  UntilPopup(Key::CommonPopupSS);
  PressBack();
  StepFrames(2);
  EXPECT_TRUE(chosen().empty());
  PressBack();
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

// The first tap on play leads to the offer of hearts, and the pack takes all 100 coins. Back at
// the stage's popup nothing has started yet: the tap made without hearts is not remembered, and a
// second one is needed.
TEST_F(StagePlayPopupTest, WithoutHeartsItSellsSomeAndWaitsForAnotherTap) {
  items().SubLifeCount(5);
  SetCoins(100);
  OpenStage();
  Tap("BtnPlay");
  Tap("Pack/Button");
  UntilPopup(Key::StagePlayPopup);
  EXPECT_THAT(mPlays, IsEmpty());
  Tap("BtnPlay");
  EXPECT_THAT(mPlays, SizeIs(1));
}

// The time left turns in the frame in which the count does, and the popup asks for no frame of its own for it.
TEST_F(StagePlayPopupTest, CountsInfiniteLifeDownAndAnnouncesItsEndOnce) {
  items().AddInfinityLifeTime(4);
  items().mIsInfinityLifeState = true;
  OpenStage();
  EXPECT_THAT(TextAt("BtnPlay/Balloon/Time"), testing::StartsWith("0:0"));
  const std::string shown = TextAt("BtnPlay/Balloon/Time");
  // Compares the text with the remaining seconds in every one of 60 frames, so a text that turns
  // even a frame late fails. The minutes can be a fixed 0 because only 4 seconds were given.
  for (int frame = 0; frame < 60; ++frame) {
    StepFrames();
    ASSERT_EQ(TextAt("BtnPlay/Balloon/Time"), fmt::format("0:{:02}", items().GetInfinityLifeRemineSec()));
  }
  EXPECT_NE(TextAt("BtnPlay/Balloon/Time"), shown);
  EXPECT_FALSE(IsAwake("StagePlayPopup"));
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  PressBack();
  // The infinite life runs out here with no popup open. The next popup has to notice that from the
  // state flag, announce the end and clear the flag.
  StepSeconds(4);

  const auto stage = GameMain::Statics().mCurrentCityStageDatas->GetStage(kStage);
  popups().Show<StagePlayPopup>(Key::StagePlayPopup, CloseType::Back, [&](StagePlayPopup& popup) {
    popup.InitPopup(stage, nullptr, mRules, TimeZone::Day, false, {}, {});
  });
  UntilPopup(Key::EndInfinityHeartPopup);
  PressBack();
  EXPECT_FALSE(items().mIsInfinityLifeState);
  EXPECT_TRUE(IsShown("BtnPlay/Heart"));
  // Without infinite life the popup asks for no frame of its own.
  StepFrames(2);
  EXPECT_FALSE(IsAwake("StagePlayPopup"));
  EXPECT_THAT(QueuedLogs(KIND::item_end_infiniteheart), SizeIs(1));
}

// A video left after one second brings up a notice and starts nothing. One watched for 6.5 seconds
// starts the stage with the movie mark on the choice, and counts as one view today.
TEST_F(StagePlayPopupTest, OnlyAVideoWatchedThroughStartsTheStageWithItsBonus) {
  OpenStageWithAVideo();
  Shot("start_video_en");
  Tap("BtnMovie");
  WatchVideoFor(1);
  UntilPopup(Key::CommonPopupSS);
  PressBack();
  StepFrames(2);
  EXPECT_THAT(mPlays, IsEmpty());

  StepSeconds(1);
  Tap("BtnMovie");
  WatchVideoFor(6.5f);
  ASSERT_THAT(mPlays, SizeIs(1));
  EXPECT_TRUE(mPlays[0].movie);
  EXPECT_EQ(save().mAd->GetViewCountDay_PreMovie(), 1);

  popups().Close();
  Settle();
  // One view has been counted by now, so a maximum of 1 is already reached and the video is no
  // longer offered.
  GameMain::Statics().mSettingManifest->advideo_watch_max = 1;
  OpenStage();
  EXPECT_FALSE(IsShown("BtnMovie"));
}

// The video's bonus is earned as the video ends: a game closed on its last screen owes it to the next stage started.
TEST_F(StagePlayPopupTest, AVideosBonusIsOwedThoughTheGameClosesOnItsLastScreen) {
  OpenStageWithAVideo();
  Tap("BtnMovie");
  // Long enough for the video to end, but nobody closes it, so no stage has taken the bonus when
  // the game restarts.
  StepSeconds(6.5f);
  RestartGame();
  EXPECT_TRUE(save().mAd->mFlags.IsOn(Define::AdFlag::Id::PuzzlePreMovieBonusOwed));
  EXPECT_EQ(save().mAd->GetViewCountDay_PreMovie(), 1);
  // Logged with it, as watched through.
  const std::vector<Value> watches = QueuedLogs(KIND::advert_watches);
  ASSERT_THAT(watches, SizeIs(1));
  EXPECT_EQ(watches[0]["watch"].AsInt(), StageOffers::kWatchRewarded);
}

TEST_F(StagePlayPopupTest, EventsShowWhileTheyRunAndLeaveTheChoiceWhenTheyEnd) {
  UseLanguage(LANGUAGE::JAPANESE);
  // Both events have 4 seconds left. They are looked at after 1.5 and again after 3 more, at 4.5
  // in all, when both are over.
  ScheduleManager::Instance().mCurrentSchedule_BoostRush = Running("1", 4);
  ScheduleManager::Instance().mCurrentSchedule_PresentCarnival = Running("2", 4);
  GameMain::Statics().mPresentCarnivalData =
      std::make_shared<PresentCarnivalData>(PresentCarnivalData{.AtlasAdress = "HudAtlas",
                                                                .PointSpriteName = "IconGift",
                                                                .PointChanceSpriteName = "IconGift",
                                                                .PointBalloonSpriteName = "Notice",
                                                                .PointBalloonChanceSpriteName = "Notice",
                                                                .BigRewardNeedPoint = 10,
                                                                .BonusDayAreaDisplayID = {{"10", "30"}},
                                                                .FirstBonusAddRate = 1.5f});
  OpenStage();
  StepSeconds(1.5f);
  // They end by the clock, looked at as each second turns: no frame is asked for between.
  EXPECT_EQ(BusyWaits(), 0) << AwakeWork();
  EXPECT_FALSE(IsAwake("StagePlayPopup"));
  Shot("start_events_ja");
  EXPECT_TRUE(IsShown("Rush"));
  EXPECT_TRUE(IsShown("Chance"));
  EXPECT_EQ(TextAt("Carnival/Rate"), "x1.5");

  Open<BoostRushInfoPopup>(Key::BoostRushInfoPopup, [](BoostRushInfoPopup& popup) { popup.InitPopup({}, {}); });
  Shot("rush_ja");
  EXPECT_TRUE(IsShown("Step0/Current"));
  EXPECT_FALSE(IsShown("Step1/Dot"));
  StepSeconds(3);
  EXPECT_EQ(TextAt("Time/Left"), LocalizeManager::GetWording("COMMON_OUTOFTERM"));
  // Closes the rush's own popup, to find the stage's popup still open beneath it with both events
  // gone from it. The choice is then read at the tap, so events that were running when the popup
  // opened do not count.
  PressBack();

  EXPECT_FALSE(IsShown("Rush"));
  EXPECT_FALSE(IsShown("Carnival"));
  Tap("BtnPlay");
  EXPECT_FALSE(mPlays.at(0).boostrush || mPlays.at(0).presentcarnival);
}

TEST_F(StagePlayPopupTest, TheHelpExplainsColoursThenTheBoardThenEachPieceOnce) {
  using Define::Puzzle::PO_KIND;
  BoardParameterData board;
  // Reads the board by reference, so the second call sees the warp, the gravity and the bubble
  // added in between.
  const auto titles = [&](const PuzzleStageData& rules) {
    std::vector<std::string> keys;
    for (const auto& page : ClearConditions::HelpPages(rules, board)) keys.push_back(page.titlekey);
    return keys;
  };
  // Empty rules on an empty board still give one page, the one on the pieces.
  EXPECT_THAT(titles({}), ElementsAre(HasSubstr("PUZZLE_PIECE")));

  board.mWarpExist = board.mGrvEffectExist = true;
  board.mAppearancePOKinds.insert(PO_KIND::BUBBLE2);
  // One bubble kind is on the board and another comes from the spawns, yet they share a page. The
  // list is matched exactly, so a second page on bubbles would fail, as would the warp coming
  // ahead of the gravity.
  mRules->mSPSpawnDatas = {{.Kind = PO_KIND::BUBBLE1}};
  EXPECT_THAT(titles(*mRules),
              ElementsAre(HasSubstr("PUZZLE_PIECE"), HasSubstr("GRAVITY"), HasSubstr("WARP"), HasSubstr("BUBBLE")));
}

// Both callbacks write to one string, so "ok" alone also shows that the close callback did not
// follow it.
TEST_F(StagePlayPopupTest, TheRushNoticeAnswersOnceItHasSpunAway) {
  std::string answers;
  Open<BRStartPopup>(Key::BRStartPopup, [&](BRStartPopup& popup) {
    popup.InitPopup([&] { answers += "ok"; }, [&] { answers += "close"; }, nullptr);
  });
  Tap("BtnOK");
  EXPECT_EQ(answers, "ok");
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

// The stage is saved as cleared with 4200 points and 2 stars, so the second place has its star and
// the third has none.
TEST_F(StagePlayPopupTest, AClearedStageShowsItsStarsAndRankingInPlaceOfRewards) {
  save().mStages->SetPuzzleStageClear(kStage, TimeZone::Day, 4200, 2);
  OpenStage();
  EXPECT_FALSE(IsShown("Rewards"));
  EXPECT_TRUE(IsShown("Place2/Star"));
  EXPECT_FALSE(IsShown("Place3/Star"));
  EXPECT_EQ(TextAt("Ranking/Best"), "4,200");

  Jorvel_App_API::RankingResponse friends;
  // The four friends score from 5000 to 5003, all above the player's 4200, which puts the player
  // 5th, at the end of the list.
  for (int i = 0; i < 4; ++i) friends.UserScores.push_back({.Name = "Anna", .IconID = 30001 + i, .Score = 5000 + i});
  Find<ScoreRankingList>("Ranking")->Init(kStage, TimeZone::Day, &friends, false);
  StepSeconds(0.5f);
  Shot("start_ranking_en");
  EXPECT_THAT(Texts(), Contains("5th"));
  // The list has scrolled to its right end, where the player stands, so only the cursor to the
  // left has anywhere to lead.
  EXPECT_NEAR(Find<ScrollRect>("Ranking/View")->horizontalNormalizedPosition(), 1, 0.01);
  EXPECT_TRUE(IsShown("CursorL"));
  EXPECT_FALSE(IsShown("CursorR"));
}

}  // namespace
}  // namespace jorvel
