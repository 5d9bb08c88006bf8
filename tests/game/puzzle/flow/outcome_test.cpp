#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/net/api_request.h"
#include "game/puzzle/flow/preloads.h"
#include "game/shop/orvo_engine_manager.h"
#include "support/puzzle_flow_test.h"

namespace jorvel {
namespace {

class OutcomeTest : public PuzzleFlowTest {
 protected:
  const Drawing kBoard{"r r g g"};

  OutcomeTest() {
    stage() = {.Colornum = 4, .MoveLimit = 1, .mClearConditions = {{PO_CONDITION_KIND::COLOR_R, 2}}};
    stage().mScoreThrStar2 = 1;
    stage().mScoreThrStar3 = INT32_MAX;
  }

  // The special mode's board, its challenge 1002007 played for the fifth time; the stage comes from the mode.
  Data::User::JorvelModeSaves& EnterTheSpecialModesFifthChallenge() {
    Data::User::JorvelModeSaves& mode = *save().mJorvelModeSaves;
    mode.mChallengeStage = 1002007;
    mode.mClearCount = 4;
    player().mCurrentCityID = 999;
    GameMain::Statics().mPuzzleStage = nullptr;
    Enter(kBoard);
    return mode;
  }

  // A carnival under way, for which this stage counts: the points that its save holds.
  static std::shared_ptr<Data::User::PresentCarnivalSave> RunACarnival(const PresentCarnivalData& rules) {
    const auto schedule = std::make_shared<Jorvel_App_API::Schedule>();
    *schedule = {.ScheduleID = "7", .InvalidAt = INT32_MAX};
    const auto points = std::make_shared<Data::User::PresentCarnivalSave>();
    points->mID = "7";
    points->mType = Define::Schedule::EVENTTYPE::PRESENTCARNIVAL;
    save().mEventSaves->mSaves["7"] = points;
    ScheduleManager::Instance().mCurrentSchedule_PresentCarnival = schedule;
    GameMain::Statics().mPresentCarnivalData = std::make_shared<PresentCarnivalData>(rules);
    game().mPuzzlePresentCarnivalValidStage = true;
    return points;
  }
  static std::shared_ptr<Data::User::PresentCarnivalSave> SavedCarnival() {
    return save().mEventSaves->GetSave<Data::User::PresentCarnivalSave>("7");
  }

  // Counts for the stage being played, as the to-do list binds them once the city's list has loaded.
  int AddMission(Define::Mission::KIND kind, int least) {
    EXPECT_TRUE(StepUntil([] { return !missions().IsLoading(); }));
    StepFrames(2);
    missions().SetMissionCallBack({.id = ++mMissionId, .kind = static_cast<int>(kind), .values = {30, least}},
                                  &mGame->Hooks());
    return mMissionId;
  }
  static int MissionCount(int id) { return save().mMissions->GetMissionSave(id)->Value0(); }
  static MissionManager& missions() { return MissionManager::Instance(); }

  WinParamter Win() {
    mShown->win.reset();
    mGame->ClickPuzzleObject({0, 0});
    EXPECT_TRUE(StepUntil([&] { return mShown->win.has_value(); }));
    return mShown->win.value().result;
  }

  int mMissionId = 2900000;
};

TEST_F(OutcomeTest, AFirstClearPaysOnceAndAWorseReplayTakesNothingAway) {
  ChooseStage(1001045);
  GameMain::Statics().mPuzzleStage->rewarddatas = {{2, 30}, {0, 5}, {20005, 1}};
  const int coins = items().Coin();
  Enter(kBoard);
  const WinParamter first = Win();
  EXPECT_TRUE(first.firstclear && first.gotomap);
  EXPECT_EQ(first.reward_itemids, (std::vector{2, 20005}));
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes).at(0)["stars"], 2);

  stage().mScoreThrStar2 = INT32_MAX;
  Serve(kBoard);
  mShown->win->retry();
  AwaitTurn();
  const WinParamter second = Win();
  EXPECT_EQ(second.star, 1);
  EXPECT_EQ(second.before_score, first.score);
  EXPECT_TRUE(second.reward_itemids.empty());

  RestartGame();
  EXPECT_EQ(items().Coin(), coins + 30);
  EXPECT_EQ(items().Star(), 2);
  EXPECT_EQ(save().mActRecord->GetProgressStar(0), 2);
  EXPECT_EQ(save().mStages->GetPuzzleStageSave(1001045, TimeZone::Day)->PlayNum(), 2);
  EXPECT_EQ(player().mLatestClearStageID, 1001045);
  EXPECT_TRUE(player().OtherFlag.IsOn(Define::OtherFlag::Id::OpenEvent));
  EXPECT_TRUE(save().mConnectionSaves->mNeedScoreSaves.contains(1001045));
}

// The first stage is won before its city's map has ever loaded, and the win backs the save up: from the win on, the
// save counts the stage as cleared (in the cities that it holds) and goes on in the city at the next start.
TEST_F(OutcomeTest, TheFirstWinIsWholeInTheSaveBeforeTheStageIsLeft) {
  using Define::OtherFlag::Id::PlayedFirstPuzzle;
  ASSERT_FALSE(save().mCitys->GetCitySaveDataIfExists(1));
  ASSERT_FALSE(player().OtherFlag.IsOn(PlayedFirstPuzzle));
  ChooseStage(1001001);
  Enter(kBoard);
  Win();
  RestartGame();
  EXPECT_EQ(Data::UserData::GetTotalClearNum_TimeZones(*save().mCitys, *save().mStages).day, 1);
  EXPECT_TRUE(player().OtherFlag.IsOn(PlayedFirstPuzzle));
}

// A first clear whose winning tap scores one star, and whose bonus, with the two moves left, reaches a second.
class WinBonusTest : public OutcomeTest {
 protected:
  WinBonusTest() {
    ChooseStage(1001045);
    GameMain::Statics().mPuzzleStage->rewarddatas = {{2, 30}};
    stage().MoveLimit = 3;
    stage().mScoreThrStar2 = 100;
  }

  // Taps the win, and steps into its bonus.
  void WinUntilTheBonus() {
    mShown->win.reset();
    mGame->ClickPuzzleObject({0, 0});
    ASSERT_TRUE(StepUntil([&] { return mGame->State() == STATE::WIN_BONUS; }));
    ASSERT_FALSE(mShown->win);
  }

  static std::vector<int> StarsGiven() {
    std::vector<int> given;
    for (const Value& record : QueuedLogs(KIND::star_gets)) given.push_back(record["item_num"].AsInt());
    return given;
  }

  const int coins = items().Coin();
};

// The game may end in the bonus: the clear is on the disk from the winning tap on, at the score so far.
TEST_F(WinBonusTest, AWinIsOnTheDiskBeforeItsBonusEnds) {
  Enter(kBoard);
  WinUntilTheBonus();
  RestartGame();
  const auto cleared = save().mStages->GetPuzzleStageSave(1001045, TimeZone::Day);
  EXPECT_TRUE(cleared->IsClear());
  EXPECT_EQ(cleared->Star(), 1);
  EXPECT_EQ(items().Star(), 1);
  EXPECT_EQ(items().Coin(), coins + 30);
  EXPECT_EQ(player().mLatestClearStageID, 1001045);
  EXPECT_TRUE(player().OtherFlag.IsOn(Define::OtherFlag::Id::OpenEvent));
  EXPECT_TRUE(save().mConnectionSaves->mNeedScoreSaves.contains(1001045)) << "for the next win's upload";
  EXPECT_TRUE(QueuedLogs(KIND::puzzle_finishes).empty()) << "The play did not end";
}

TEST_F(WinBonusTest, TheBonusRaisesTheWinAndGrantsNothingTwice) {
  Enter(kBoard);
  WinUntilTheBonus();
  ASSERT_TRUE(StepUntil([&] { return mShown->win.has_value(); }));
  const WinParamter first = mShown->win->result;
  EXPECT_TRUE(first.firstclear);
  EXPECT_EQ(first.before_star, 0);
  EXPECT_EQ(first.star, 2);
  EXPECT_EQ(first.reward_itemids, std::vector{2});
  EXPECT_EQ(items().Coin(), coins + 30);
  EXPECT_EQ(items().Star(), 2);
  EXPECT_EQ(StarsGiven(), (std::vector{1, 1}));
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes).at(0)["stars"], 2);
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes).at(0)["score"], first.score);

  // Left in the bonus once, then played out: the second play is no first clear, and adds only its stars.
  // Reached by the bonus's first two moves, which score 200 and 350.
  stage().mScoreThrStar3 = 300;
  Enter(kBoard);
  WinUntilTheBonus();
  Enter(kBoard);
  const WinParamter last = Win();
  EXPECT_FALSE(last.firstclear);
  EXPECT_TRUE(last.reward_itemids.empty());
  EXPECT_EQ(last.before_score, first.score);
  EXPECT_EQ(last.before_star, 2);
  EXPECT_EQ(last.star, 3);
  EXPECT_EQ(StarsGiven(), (std::vector{1, 1, 1}));
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes).size(), 2u);

  RestartGame();
  EXPECT_EQ(items().Coin(), coins + 30);
  EXPECT_EQ(items().Star(), 3);
  EXPECT_EQ(save().mStages->GetPuzzleStageSave(1001045, TimeZone::Day)->Score(), last.score);
}

// The carnival's points, with the first play's bonus, and the missions that the clear counts for are the player's from
// the winning tap on.
TEST_F(WinBonusTest, TheCarnivalsPointsAndTheMissionsAreOnTheDiskBeforeTheBonusEnds) {
  Enter(kBoard);
  RunACarnival({.BigRewardNeedPoint = 100, .FirstBonusAddRate = 1.5f});
  game().mPuzzlePresentCarnivalFirstBonus = true;
  const int cleared = AddMission(Define::Mission::KIND::EVENT_STAGE_CLEAR, 0);
  const int movesLeft = AddMission(Define::Mission::KIND::STAGE_CLEAR_MOVE, 2);
  mGame->AddEventPoint(10);
  const int order = GameMain::Statics().mStage->orderid;
  WinUntilTheBonus();
  RestartGame();
  const auto points = SavedCarnival();
  ASSERT_TRUE(points);
  EXPECT_EQ(points->mPoint, 15);
  EXPECT_EQ(points->mFriendPoint, 15);
  EXPECT_TRUE(points->GetGotStageFlag(1, order, TimeZone::Day));
  EXPECT_EQ(MissionCount(cleared), 1);
  EXPECT_EQ(MissionCount(movesLeft), 1);
}

// The bonus adds the points of the boxes that it opens, a boost bought at the popup only its share over the first
// play's bonus, and leaving the popup nothing.
TEST_F(WinBonusTest, TheBonusAndABoughtBoostRaiseTheCarnivalsPointsByTheirShareAlone) {
  Enter(kBoard);
  const auto points = RunACarnival({.BigRewardNeedPoint = 100, .FirstBonusAddRate = 1.5f, .PointUpBonusAddRate = 2});
  game().mPuzzlePresentCarnivalFirstBonus = true;
  points->mPoint = points->mFriendPoint = 4;
  const int score = AddMission(Define::Mission::KIND::STAGE_CLEAR_SCORE, 100);
  mGame->AddEventPoint(10);
  WinUntilTheBonus();
  EXPECT_EQ(points->mPoint, 4 + 15);
  EXPECT_EQ(MissionCount(score), 0) << "the winning tap scored less";

  mGame->AddEventPoint(4);
  ASSERT_TRUE(StepUntil([&] { return mShown->win.has_value(); }));
  EXPECT_EQ(mShown->win->result.before_eventpoint, 4);
  EXPECT_EQ(mShown->win->result.eventpoint, 4 + 14);
  EXPECT_EQ(points->mPoint, 4 + 21);
  EXPECT_EQ(MissionCount(score), 1) << "the bonus reached it";

  // The popup offers 14 x 1.5 x 2.
  mShown->win->doubleUp(42 - 14);
  EXPECT_EQ(points->mPoint, 4 + 42);
  EXPECT_EQ(points->mFriendPoint, 4 + 42);
  mShown->win->cancel();
  EXPECT_EQ(points->mPoint, 4 + 42);
  const auto logged = QueuedLogs(KIND::point_gets_carnival);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["points_get"], 42);
  EXPECT_EQ(logged[0]["points_get_box"], 14);
  EXPECT_EQ(logged[0]["points_get_1st"], 7);
  EXPECT_EQ(logged[0]["points_get_up"], 21);
  EXPECT_EQ(logged[0]["points_before"], 4);
  EXPECT_EQ(logged[0]["points_after"], 4 + 42);
  EXPECT_EQ(MissionCount(score), 1);
  RestartGame();
  EXPECT_EQ(SavedCarnival()->mPoint, 4 + 42);
}

// Its fifth challenge is a chance stage of a carnival whose every fifth is one.
TEST_F(WinBonusTest, TheSpecialModeBooksItsClearAndRaisesItsStarsOnce) {
  Data::User::JorvelModeSaves& mode = EnterTheSpecialModesFifthChallenge();
  RunACarnival({.BonusInterval = 5});
  const int chance = AddMission(Define::Mission::KIND::EVENT_STAGE_CLEAR_EVENTCHANCE, 0);
  WinUntilTheBonus();
  EXPECT_EQ(MissionCount(chance), 1);
  EXPECT_EQ(mode.mClearCount, 5);
  EXPECT_EQ(items().JorvelStar(), 1);
  EXPECT_EQ(items().Coin(), coins + 25);

  ASSERT_TRUE(StepUntil([&] { return mShown->win.has_value(); }));
  EXPECT_EQ(mShown->win->result.stagenumber, 5);
  EXPECT_TRUE(mShown->win->chance);
  EXPECT_EQ(mShown->win->result.star, 2);
  EXPECT_EQ(items().JorvelStar(), 2);
  EXPECT_EQ(mode.mTotalGetStarCount, 2);
  EXPECT_EQ(mode.mClearCount, 5);
  EXPECT_EQ(items().Coin(), coins + 25);
  EXPECT_EQ(StarsGiven(), (std::vector{1, 1}));
  mShown->win->next();
  ASSERT_TRUE(StepUntil([&] { return !mShown->progress.empty(); }));
  EXPECT_EQ(mShown->progress[0].jorvelClearCount, 4) << "the count before the win";
}

TEST_F(OutcomeTest, TheNextStageIsLookedUpAndTheLastOneGivesASouvenir) {
  ChooseStage(1001059);
  Enter(kBoard);
  Win();
  EXPECT_EQ(items().GetSouvenirBoxCount(), 0);
  mShown->win->next();
  AwaitTurn();
  ASSERT_EQ(mShown->progress.size(), 1u) << "A first clear shows the way on";
  EXPECT_EQ(mShown->progress[0].stageId, 1001059);
  EXPECT_EQ(Win().stagenumber, 60);
  EXPECT_EQ(items().GetSouvenirBoxCount(), 1);
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes).at(1)["count_next"], 1);
}

TEST_F(OutcomeTest, TheSpecialModePlaysItsChallengeByNight) {
  Data::User::JorvelModeSaves& mode = EnterTheSpecialModesFifthChallenge();
  const WinParamter win = Win();

  EXPECT_EQ(win.stageid, 1002007);
  EXPECT_EQ(GameMain::Statics().mPuzzleTimeZone, TimeZone::Night);
  EXPECT_EQ(win.reward_values, std::vector{25});
  EXPECT_EQ(QueuedLogs(KIND::puzzle_finishes_r).at(0)["stage_num"], 5);
  EXPECT_EQ(items().JorvelStar(), 2);
  EXPECT_EQ(mode.mClearCount, 5);
  EXPECT_EQ(mode.mChallengeStage, 1002007) << "No city is open from which to draw another";
}

TEST_F(OutcomeTest, ACarnivalWinsPointsOnceWhetherThePopupIsAnsweredOrNot) {
  Enter(kBoard);
  const auto points = RunACarnival({.BigRewardNeedPoint = 100});
  mGame->AddEventPoint(10);
  EXPECT_EQ(Win().eventpoint, 10);
  EXPECT_EQ(points->mPoint, 10);
  EXPECT_TRUE(QueuedLogs(KIND::point_gets_carnival).empty()) << "written as the popup is left";
  mShown->win->cancel();
  EXPECT_EQ(points->mPoint, 10);
  EXPECT_EQ(points->mFriendPoint, 10);
  const auto logged = QueuedLogs(KIND::point_gets_carnival);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["points_get"], 10);
  EXPECT_EQ(logged[0]["points_after"], 10);
  RestartGame();
  EXPECT_EQ(SavedCarnival()->mPoint, 10);
}

TEST_F(OutcomeTest, LosingAndGivingUpAreLoggedApart) {
  Enter(kBoard);
  mGame->ClickPuzzleObject({2, 0});
  ASSERT_TRUE(StepUntil([&] { return bool(mShown->offer.decline); }));
  mShown->offer.decline();
  AwaitTurn();
  EXPECT_EQ(Picture(), Rows(kBoard));

  mGame->SetPuzzleTimeScale(Define::Puzzle::TIMESCALE::TS_2);
  mGame->OnPause(true);
  EXPECT_EQ(Time::timeScale(), 0);
  SkipSeconds(40);
  mGame->OnClickPauseMap();
  StepFrames(2);
  EXPECT_EQ(Time::timeScale(), 2);
  EXPECT_EQ(mShown->leftFor, PuzzlePresenter::Destination::City);

  const auto finishes = QueuedLogs(KIND::puzzle_finishes);
  EXPECT_EQ(finishes.at(0)["result"], 2);
  EXPECT_EQ(finishes.at(1)["result"], 3);
  EXPECT_EQ(finishes.at(1)["stats_lose_cnt"], 2);
  EXPECT_EQ(finishes.at(1)["play_time"], 40);
}

// The player may quit while the lost board slides away for the retry, before the retry's play saves anything: the loss
// is counted on the disk by then, for the stats and for the assist.
TEST_F(OutcomeTest, ALossIsSavedBeforeTheRetryBegins) {
  struct Sliding : TestPresenter {
    void SlideBoard(Vector3, float, Done done) override { slid = std::move(done); }
    Done slid;
  };
  const auto shown = std::make_shared<Sliding>();
  mShown = shown;
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  assist.mNo1Enable = true;
  assist.mNo1LoseCountThr = 2;
  assist.mNo1Interval = 0;
  Enter(kBoard);
  mGame->ClickPuzzleObject({2, 0});
  ASSERT_TRUE(StepUntil([&] { return bool(shown->offer.decline); }));
  shown->offer.decline();
  ASSERT_TRUE(StepUntil([&] { return bool(shown->slid); }));

  RestartGame();
  EXPECT_EQ(save().mOrvoEngineSaves->mNo1ConsecutiveLoseCount, 1);
  EXPECT_EQ(player().mLosePlayCnt, 1);
  EXPECT_EQ(player().mStatsPlayCnt, 1);
}

// The player may quit in the middle of a play, or while the stage is offered again after a loss: by then the play and
// the loss are counted on the disk, and so is the assist's taking up of the losses for the stage that was built.
TEST_F(OutcomeTest, PlaysLossesAndTheAssistsTurnAreSavedAtOnce) {
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  assist.mNo1Enable = true;
  assist.mNo1LoseCountThr = 2;
  assist.mNo1Interval = 0;
  Enter(kBoard);
  for (int loss = 1; loss <= 2; ++loss) {
    mGame->ClickPuzzleObject({2, 0});
    ASSERT_TRUE(StepUntil([&] { return bool(mShown->offer.decline); }));
    mShown->offer.decline();
    mShown->offer = {};
    AwaitTurn();
  }
  ASSERT_TRUE(assist.mNo1Executing);
  const DateTime acted = save().mOrvoEngineSaves->mNo1LastExecuteTime;
  ASSERT_NE(acted, DateTime());

  RestartGame();
  EXPECT_EQ(save().mOrvoEngineSaves->mNo1ConsecutiveLoseCount, 0);
  EXPECT_EQ(save().mOrvoEngineSaves->mNo1LastExecuteTime, acted);
  EXPECT_EQ(player().mLosePlayCnt, 2);
  EXPECT_EQ(player().mStatsPlayCnt, 2);
  EXPECT_EQ(save().mStages->GetPuzzleStageSave(player().mCurrentStageID, TimeZone::Day)->PlayNum(), 3);
}

// A clock once far ahead dated the assist's last help: once the clock is set right, that help counts as given just now,
// and the losses count again after its interval rather than from that far date on.
TEST_F(OutcomeTest, AnAssistDatedByAClockFarAheadCountsLossesAgainAfterItsInterval) {
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  assist.mNo1Enable = true;
  assist.mNo1LoseCountThr = 5;
  assist.mNo1Interval = 3600;
  save().mOrvoEngineSaves->mNo1LastExecuteTime = DateTimeUtil::Now().AddDays(513);
  Enter(kBoard);
  const auto lose = [&] {
    mGame->ClickPuzzleObject({2, 0});
    ASSERT_TRUE(StepUntil([&] { return bool(mShown->offer.decline); }));
    mShown->offer.decline();
    mShown->offer = {};
    AwaitTurn();
  };
  lose();
  EXPECT_EQ(save().mOrvoEngineSaves->mNo1ConsecutiveLoseCount, 0);
  EXPECT_LE(save().mOrvoEngineSaves->mNo1LastExecuteTime, DateTimeUtil::Now());
  SkipSeconds(3600);
  lose();
  EXPECT_EQ(save().mOrvoEngineSaves->mNo1ConsecutiveLoseCount, 1);
}

TEST_F(OutcomeTest, PraiseNeedsALargeChainFromAStrongCombination) {
  struct Praising : TestPresenter {
    void PlayComplimentEffect(Compliment given, Done done) override {
      praise = given;
      done();
    }
    Compliment praise{};
  };
  const std::pair<const char*, Compliment> cases[] = {
      {"- |", Compliment::NONE}, {"* *", Compliment::AWESOME}, {"Mr Mg", Compliment::FANTASTIC}};
  for (const auto& [specials, expected] : cases) {
    const auto shown = std::make_shared<Praising>();
    mShown = shown;
    stage().mClearConditions = {{PO_CONDITION_KIND::COLOR_R, 999}};
    Drawing board(11, "r r r r r r r r r r r");
    board[5] = fmt::format("r r r r r {} r r r r", specials);
    Enter(board);
    mGame->ClickPuzzleObject({5, 5});
    ASSERT_TRUE(StepUntil([&] { return bool(shown->offer.buy); }));
    EXPECT_EQ(shown->praise, expected) << specials;
  }
}

TEST_F(OutcomeTest, TheStagesPoolsAreMadeAPartAFrameBeforeItHasLoaded) {
  StartScene(kBoard);
  ASSERT_TRUE(StepUntil([&] { return !mGame->IsLoading(); }));
  const size_t pieceViews = PuzzleBoard::kCellCount * static_cast<size_t>(Define::Puzzle::PO_LAYER::NUM);
  size_t views = 0;
  size_t effects = 0;
  for (size_t part = 0; part < mShown->pools.size(); ++part) {
    const TestPresenter::PoolsMade& made = mShown->pools[part];
    EXPECT_LE(static_cast<size_t>(made.pieceViews) + made.effects, 120u);
    if (part > 0) EXPECT_GT(made.frame, mShown->pools[part - 1].frame);
    views += static_cast<size_t>(made.pieceViews);
    effects += made.effects;
  }
  EXPECT_EQ(views, pieceViews);
  EXPECT_EQ(effects, PuzzlePreloads::PooledEffects(false).size());
}

TEST_F(OutcomeTest, AStageThatCannotBeLoadedLeadsBackToTheCity) {
  // Rules that name a goal or a spawn that the puzzle does not know.
  const auto serveRules = [&](const std::function<void(PuzzleStageData&)>& spoil) {
    auto broken = std::make_shared<PuzzleStageData>(stage());
    spoil(*broken);
    GameMain::Statics().mPuzzleStageParData = broken;
    Serve(kBoard);
  };
  const std::function<void()> faults[] = {
      [&] { serveRules([](PuzzleStageData& rules) { rules.mClearConditions = {{PO_CONDITION_KIND{28}, 1}}; }); },
      [&] { serveRules([](PuzzleStageData& rules) { rules.mSPSpawnDatas = {{.Kind = PO_KIND::NUM}}; }); },
      [&] { mGame->mRecordSource = [](const auto&, const auto& done) { done(std::nullopt); }; },
      [&] { mGame->mRecordSource = [](const auto&, const auto& done) { done(Bytes(48, 7)); }; },
      [&] { Serve({"#"}); },
      [&] {
        GameMain::Statics().mPuzzleStage = nullptr;
        player().mCurrentStageID = 1001999;
      },
  };
  const auto rules = GameMain::Statics().mPuzzleStageParData;
  for (const auto& breakIt : faults) {
    GameMain::Statics().mPuzzleStageParData = rules;
    mShown->leftFor.reset();
    StartScene(kBoard);
    breakIt();
    EXPECT_TRUE(mGame->IsLoading());
    EXPECT_TRUE(StepUntil([&] { return mShown->leftFor.has_value() && !mGame->IsLoading(); }));
  }
}

}  // namespace
}  // namespace jorvel
