/*
 * Plays boosters on small drawn boards and checks what they crush, spend and log, and which pieces
 * and moves are granted before a play or by a continue. A board is entered first; Pick then stocks
 * an item and opens the booster, which waits for a cell or for its UI to be closed. Bonuses for
 * the start of a play are set before Enter, which uses them up. Effects run over several frames,
 * so tests step the game on before reading the board.
 */
#include <numeric>

#include "game/puzzle/flow/stage_bonuses.h"
#include "support/puzzle_flow_test.h"

namespace jorvel {
namespace {

class BoostersTest : public PuzzleFlowTest {
 protected:
  const Drawing kField = Drawing(5, "r r g g b");

  // Opens the booster with the item that GetBoosterItemId chooses, which need not be the one just
  // added; 1234 is the get id by which the use log tells them apart.
  void Pick(BoosterId booster) {
    items().AddItem(Define::Item::BoosterIdToItemIdTbl(booster)[1], 1, 1234);
    mGame->OnBoosterUIOpen(booster, items().GetBoosterItemId(booster));
  }

  int Crushed() const { return std::reduce(counters().mCrushNums.begin(), counters().mCrushNums.end()); }
};

TEST_F(BoostersTest, EachCrushesItsShapeAndCostsNoMove) {
  // Cells count from the lower left, so {1, 1} is the b in the middle of the 3 x 3 block. The
  // colour crush takes all three b on the diagonal, and what stood above each falls by one.
  const Drawing board{"y y # o o", "# # # # #", "r g b # #", "g b r # #", "b r g # #"};
  const std::pair<BoosterId, Drawing> cases[] = {
      {BoosterId::BoosterPointCrush, {"r . b # #", "g g r # #", "b r g # #"}},
      {BoosterId::BoosterSideCrush, {". . . # #", "r g b # #", "b r g # #"}},
      {BoosterId::BoosterFallCrush, {"r . b # #", "g . r # #", "b . g # #"}},
      {BoosterId::BoosterColorCrush, {". . . # #", "r g r # #", "g r g # #"}},
  };
  const PuzzleStageData rules = stage();
  for (const auto& [booster, after] : cases) {
    SCOPED_TRACE(static_cast<int>(booster));
    Drawing floored = board;
    // The row of W3 holds back the pieces above it, so crushed cells stay empty and the block can
    // be compared exactly.
    floored[1] = "W3 W3 W3 W3 W3";
    stage() = rules;
    Enter(floored);
    Pick(booster);
    mGame->SelectBoosterTarget({1, 1});
    AwaitTurn();
    StepSeconds(4);
    const Drawing picture = Picture();
    EXPECT_EQ(Drawing(picture.begin() + 2, picture.end()), after);
    EXPECT_EQ(mGame->mMoveNum, 30);
    EXPECT_EQ(items().GetBooster(booster), 0);
  }
}

TEST_F(BoostersTest, TheAllCrushAndTheShuffleTakeAnyCellOfTheBoard) {
  Enter(kField);
  Pick(BoosterId::BoosterShuffle);
  mGame->SelectBoosterTarget({9, 9});
  StepFrames(5);
  EXPECT_EQ(mGame->State(), STATE::BOOSTER_SELECT);
  mGame->SelectBoosterTarget({0, 0});
  AwaitTurn();
  EXPECT_NE(Picture(), Rows(kField));
  EXPECT_EQ(mGame->mShuffleCount_Organic, 0);
  EXPECT_EQ(std::ranges::count(mShown->sounds, AddressableKeyEnum::JV_SE_061), 1);

  // This one needs no cell: closing with true confirms it. The total of 5 x 5 = 25 also shows that
  // the shuffle before it counted no crush.
  Pick(BoosterId::BoosterAllCrush);
  mGame->OnBoosterUIClose(BoosterId::BoosterAllCrush, true);
  StepSeconds(3);
  EXPECT_EQ(Crushed(), 25);
}

TEST_F(BoostersTest, OnlyAConfirmedOneIsSpentSavedAndLogged) {
  Enter({"r/C1 g g"});
  for (const bool use : {false, true}) {
    mGame->OnBoosterUIOpen(BoosterId::BoosterPointCrush, ItemId::PaidBoosterPointCrush);
    mGame->OnBoosterUIClose(BoosterId::BoosterPointCrush, use);
    EXPECT_EQ(mGame->State(), STATE::NORMAL) << "It has no target";
  }
  // With Pick's item there are now two to choose from. The one with get id 1234 is spent, and this
  // paid one is left after the restart.
  items().AddItem(ItemId::PaidBoosterPointCrush, 1, 99);
  Pick(BoosterId::BoosterPointCrush);
  mGame->SelectBoosterTarget({0, 0});
  StepSeconds(4);
  EXPECT_EQ(Picture(), Rows({"r g g"}));

  // As the first record is this use, the two closes without a target logged nothing.
  const Value use = QueuedLogs(KIND::item_use_boosters).at(0);
  EXPECT_EQ(use["num_before"], 1);
  EXPECT_EQ(use["num_after"], 0);
  EXPECT_EQ(use["get_id"], 1234);
  EXPECT_EQ(use["rem_time"], -1);
  RestartGame();
  EXPECT_EQ(items().PointCrush(), 1);
  EXPECT_EQ(items().GetItemNum(ItemId::PaidBoosterPointCrush), 1);
}

TEST_F(BoostersTest, EveryBonusBeforeThePlayFindsItsOwnPiece) {
  for (int id = 1; id <= 6; ++id) game().mUsePuzzlePreBoosters[BoosterId(id)] = ItemId(10000 + id);
  game().mPuzzleBoostRushValidStage = game().mWatchedPuzzlePreMovie = true;
  game().mPuzzleBoostRushWinCount = 9;
  game().mPuzzlePreMovieBonusKind = Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND::BOMB;
  Enter(kField);

  // The bonuses change 3 + 4 + 1 + 2 = 10 of the 25 pieces; if two of them took the same piece, a
  // count would fall short.
  EXPECT_EQ(Stripes(), 1 + 2);
  EXPECT_EQ(Count(PO_KIND::BOMB), 1 + 2 + 1);
  EXPECT_EQ(MirrorBalls(), 1);
  EXPECT_EQ(Birds(), 2);
  EXPECT_EQ(mGame->mMoveNum, 30 + 5 + 1);
  EXPECT_EQ(mGame->mScoreUpBoosterValue, 1.5f);
  EXPECT_EQ(PuzzleGame::puzzleLog().boostrush_level, 5);
  EXPECT_EQ(PuzzleGame::puzzleLog().useItems.size(), 6u);
  EXPECT_TRUE(game().mUsePuzzlePreBoosters.empty());
  EXPECT_FALSE(game().mWatchedPuzzlePreMovie);
}

TEST_F(BoostersTest, ADoubledBoosterChangesAsManyPiecesAsThereAre) {
  Enter({"r r r W1"});
  // Set only after Enter, which would have used it up, so that the coroutine runs alone with
  // doubling on.
  game().mUsePuzzlePreBoosters[BoosterId::BoosterMissileBomb] = ItemId::PaidBoosterMissileBomb;
  Finish(StageBonuses::PreBoosterCoroutine(*mGame, true));
  EXPECT_EQ(Stripes(), 2);
  EXPECT_EQ(Count(PO_KIND::BOMB), 1);
  EXPECT_EQ(PuzzleGame::puzzleLog().puzzleitem_doubleup_addnum, 2);
}

TEST_F(BoostersTest, AContinueGivesMovesAndNoItemReplacesAnother) {
  stage().MoveLimit = 1;
  Enter({"r r g g g g"});
  mGame->ClickPuzzleObject({0, 0});
  ASSERT_TRUE(StepUntil([&] { return bool(mShown->offer.buy); }));
  mShown->offer.buy({{5000, 1}, {5002, 1}, {5003, 1}, {7, 1}, {5001, 9}});
  AwaitTurn();

  EXPECT_EQ(mGame->mMoveNum, 5);
  // The crushed pair leaves four g, and the specials add up to four: the nine asked for in the
  // last entry replace none of those already placed.
  EXPECT_EQ(Birds(), 1);
  EXPECT_EQ(Count(PO_KIND::BOMB), 1);
  EXPECT_EQ(MirrorBalls(), 1);
  EXPECT_EQ(Stripes(), 1);
}

}  // namespace
}  // namespace jorvel
