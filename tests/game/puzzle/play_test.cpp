// The state machine around the rules: turns, the shuffle, the birds, the bonus, the ways to end, and whole plays.
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using namespace Define::Puzzle;

class PlayTest : public PuzzleTest {
 protected:
  // Some of everything.
  static inline const Drawing kFullBoard{
      "S S S S S S S S S",
      "? ? ? ? D ? ? ? ?",
      "? ? ?/B2 ? ? ? ?/C2 ? ?",
      "? ? ? ? ? ? ? ? ?",
      "? K2 ? ? ? ? ? Jr2 ?",
      "? ? ? ? ? ? ? ? ?",
      "? ? ? ? ? ? ? ? ?",
      "? ? ? ? ? ? = = ?",
      "?/wi0 ? ? ? ? ? BANANA_X2Y2 = DANDELION",
      "W2 CRAYON_6_DIFF Wg1 ? ? BUBBLE_MAKER1 ? ? ?/wo0",
      "# # # X X # # # #",
  };

  // With the star's threshold at 0 the goal alone decides the win. It changes the stage, so the
  // tests call it before Play.
  void WinWith(PO_CONDITION_KIND goal, int need) {
    stage().mClearConditions = {{goal, need}};
    stage().mScoreThrStar1 = 0;
  }

  void EnableBirds() { player().TutorialFlag.On(Define::TutorialFlag::Id::PUZZLE_FENNICK); }
  int Heard(AddressableKeyEnum sound) const { return static_cast<int>(std::ranges::count(mShown->sounds, sound)); }

  // A special if there is one, and otherwise the largest group.
  void TapBest() {
    // Among groups of equal size max_element gives the first, so the same board always gets the
    // same tap. With no group at all nothing is tapped.
    auto links = mGame->Links().SPMixPOLinks();
    if (links.empty()) links = mGame->Links().POLinks();
    if (!links.empty()) mGame->OnClickPuzzleObject(*std::ranges::max_element(links, {}, &PieceList::size)->front());
  }

  // An `impatient` player also taps while pieces move. Gives the score after each step that changed it.
  std::vector<int> PlayToTheEnd(int seed, bool impatient = false) {
    // The seed comes before Play, so that whatever building the board draws is repeated as well.
    PuzzleUtil::SetRandomSeed(seed);
    Play(kFullBoard);
    // The leading 0 makes `back()` valid from the start and keeps steps before the first score out
    // of the list.
    std::vector<int> scores{0};
    // An offer to continue also ends the loop, as it waits for an answer that nobody gives here.
    for (int step = 0; mGame->State() != STATE::RESULT && mGame->State() != STATE::CONTINUE_CONFIRM; ++step) {
      // After 36,000 steps the play is taken to be stuck, and throwing fails the test where the
      // loop would otherwise run on.
      if (step > 60 * 600) throw std::runtime_error("The play is stuck");
      if (impatient ? step % 7 == 0 : mGame->IsSettled()) TapBest();
      mGame->StepModel();
      if (mGame->mScore != scores.back()) scores.push_back(mGame->mScore);
    }
    return scores;
  }
};

TEST_F(PlayTest, ABoardWithoutAMoveIsShuffledWhenBuiltAndInPlay) {
  // No two neighbours match, so the board is shuffled while it is built, without the sound. The
  // caged r and the Fg must keep their places and colours.
  Play({"r g r/C1 b y W1 Fg"});
  EXPECT_FALSE(mGame->CheckShuffle());
  EXPECT_EQ(Heard(AddressableKeyEnum::JV_SE_050), 0);
  EXPECT_EQ(At(2, 0).Kind(), PO_KIND::COLOR_R);
  EXPECT_EQ(At(6, 0).Kind(), PO_KIND::COLOR_G);

  // Once the pair is gone, g, b and y are left without a move, so this shuffle has to come during
  // play, with input closed and the sound heard once.
  Play({"r r # g b y"});
  mGame->ClickPuzzleObject({0, 0});
  ASSERT_TRUE(StepUntilState(STATE::SHUFFLE));
  EXPECT_FALSE(mGame->mCanInput);
  ASSERT_TRUE(StepUntilState(STATE::NORMAL));
  EXPECT_FALSE(mGame->CheckShuffle());
  EXPECT_EQ(mGame->mShuffleCount_Organic, 1);
  EXPECT_EQ(Heard(AddressableKeyEnum::JV_SE_050), 1);
  EXPECT_EQ(At(5, 0).localPosition, PuzzleBoard::GetDefaultCoords({5, 0}));
}

TEST_F(PlayTest, AnImpossibleShuffleLosesTheStage) {
  // Crushing the pair leaves a single g, and no shuffle can give one piece a partner.
  Play({"r r # g"});
  Tap(0, 0);
  ASSERT_TRUE(mShown->cantShuffle);
  // The test plays the screen's part by calling the callback it was handed, and the loss must
  // follow at once, without another step.
  mShown->cantShuffle();
  EXPECT_EQ(mGame->State(), STATE::LOSE);
}

TEST_F(PlayTest, TheLastMoveWinsBeforeItLoses) {
  // One tap both uses up the only move and crushes the two r that the goal needs, so the goal has
  // to be looked at before the moves.
  stage().MoveLimit = 1;
  WinWith(PO_CONDITION_KIND::COLOR_R, 2);
  Play({"r r g g"});
  mGame->ClickPuzzleObject({0, 0});
  EXPECT_TRUE(StepUntilState(STATE::RESULT));
  EXPECT_TRUE(mShown->win);
}

TEST_F(PlayTest, GoalsMetUnderTheFirstStarAreSaidOnceAndPlayGoesOn) {
  stage().mClearConditions = {{PO_CONDITION_KIND::COLOR_R, 2}};
  // Far above what these taps score, yet room to reach it without overflowing.
  stage().mScoreThrStar1 = 1'000'000;
  Play({"r r g g b b y y", "r r b b y y g g"});
  Tap(0, 0);
  EXPECT_EQ(mGame->State(), STATE::NORMAL);
  EXPECT_EQ(mShown->scoreShortNotices, 1);
  Tap(2, 0);
  EXPECT_EQ(mShown->scoreShortNotices, 1) << "once a play";

  // The goal was met by the first tap, so only the score was lacking. Raising it by hand lets the
  // next crush end the play.
  mGame->mScore = stage().mScoreThrStar1;
  Tap(4, 0);
  EXPECT_TRUE(StepUntilState(STATE::RESULT));
  EXPECT_EQ(mShown->scoreShortNotices, 1);
}

TEST_F(PlayTest, TheFirstContinueOfferIsExplainedAndPlayGoesOnAfterABoughtOne) {
  // With the flag off, the player has not yet seen the offer explained.
  player().TutorialFlag.Off(Define::TutorialFlag::Id::CONTINUE);
  stage().MoveLimit = 1;
  Play({"r r g g b b"});
  Tap(0, 0);
  ASSERT_EQ(mGame->State(), STATE::CONTINUE_CONFIRM);
  EXPECT_TRUE(mShown->offer.tutorial);

  mShown->offer.buy({});
  EXPECT_TRUE(StepUntil([&] {
    mGame->StepModel();
    return mGame->mCanInput || !mShown->offer.tutorial;
  }));
  EXPECT_EQ(mGame->mContinueNum, 1);
  // Using up the moves by hand brings the second offer without another tap. It must come without
  // the explanation, which the first offer has used up.
  mGame->mMoveNum = 0;
  StepModel(1);
  EXPECT_FALSE(mShown->offer.tutorial);

  // With maintenance requested, declining leads to the title.
  game().RequestMaintenancePopup = true;
  mShown->offer.decline();
  StepModel(1);
  EXPECT_EQ(mGame->State(), STATE::WAIT);
  EXPECT_EQ(mShown->leftFor, PuzzlePresenter::Destination::Title);
}

TEST_F(PlayTest, MovesLeftOverBecomeStripesOfGrowingWorth) {
  stage().MoveLimit = 3;
  WinWith(PO_CONDITION_KIND::COLOR_R, 2);
  // The tap takes one of three moves, and the two left over have just two pieces to convert, g and
  // b.
  Play({"# # # g #", "# # # # b", "r r # # #"});
  mGame->ClickPuzzleObject({0, 0});
  ASSERT_TRUE(StepUntilState(STATE::WIN_BONUS));
  // Two moves were left, yet the count is already 0 when the bonus state is first seen; it does
  // not wait for the stripes to score.
  EXPECT_EQ(mGame->mMoveNum, 0);
  EXPECT_EQ(mGame->mMoveNumDisplayAddNum, 1);
  ASSERT_TRUE(StepUntilState(STATE::RESULT));

  // 20 for the pair, 200 for the first stripe and 350 for the second make 570; the unit score of
  // both stripes comes on top.
  EXPECT_EQ(mGame->mScore, 20 + 200 + 350 + 2 * mGame->DataOf(PO_KIND::MISSILE_H).UnitScore);
  EXPECT_EQ(mGame->mRemineMoveClinchedWin, 2);
  EXPECT_EQ(counters().mMakeBonusMissileNum_forLog, 2);
  // Only the two r were crushed as ordinary pieces, since g and b were stripes by then.
  EXPECT_EQ(counters().mCrushFormNums_forLog[PO_FORM::NORMAL], 2);
}

TEST_F(PlayTest, TheBonusEndsWhenNothingIsLeftToConvert) {
  WinWith(PO_CONDITION_KIND::COLOR_R, 2);
  Play({"r r # g # *"});
  mGame->ClickPuzzleObject({0, 0});
  ASSERT_TRUE(StepUntilState(STATE::RESULT));
  // The tap took one move and turning g into a stripe another. The 28 left find nothing to convert
  // and stay unspent, and the bomb goes without costing one.
  EXPECT_EQ(mGame->mMoveNum, 28);
  EXPECT_TRUE(mGame->Pieces().empty());
}

TEST_F(PlayTest, ASkippedBonusScoresTheSame) {
  WinWith(PO_CONDITION_KIND::COLOR_R, 10);
  const int watched = PlayToTheEnd(5).back();
  EXPECT_FALSE(mShown->win->skipOpening);

  // The same seed, board and choice of taps repeat the watched play up to the win, so the scores
  // can differ only by the skip.
  PuzzleUtil::SetRandomSeed(5);
  Play(kFullBoard);
  while (mGame->State() != STATE::WIN_SPPOWAIT) {
    if (mGame->IsSettled()) TapBest();
    mGame->StepModel();
  }
  mShown->screenButton();
  ASSERT_TRUE(StepUntilState(STATE::RESULT));
  EXPECT_EQ(mGame->mScore, watched);
  EXPECT_TRUE(mShown->win->skipOpening);
  EXPECT_TRUE(PuzzleGame::puzzleLog().bonus_skip);
  // The request to skip must not last beyond this play, or it would reach into the next.
  EXPECT_FALSE(game().PuzzleSkip);
}

TEST_F(PlayTest, AFullGaugeTurnsThreePiecesIntoBirdsOneOfThemInAGroup) {
  EnableBirds();
  // After the tap the y pair at 9 and 10 is the only group among eight pieces. Three picked
  // blindly would miss it in 20 of 56 cases, which is why several seeds are tried.
  const Drawing board{"r r # g b g b g b y y"};
  for (int seed = 0; seed < 5; ++seed) {
    PuzzleUtil::SetRandomSeed(seed);
    Play(board);
    EXPECT_EQ(mGame->mFennickPower, 50);
    // So close to full that crushing the pair fills the gauge. Afterwards it reads 0: nothing is
    // carried over.
    mGame->mFennickPower = 99;
    Tap(0, 0);
    Settle();
    EXPECT_EQ(counters().mMakeSPFormNums[PO_FORM::FENNICK], 3);
    EXPECT_TRUE(At(9, 0).IsSPForm() || At(10, 0).IsSPForm());
    EXPECT_EQ(mGame->mFennickPower, 0);

    // The next board is built while a power is under way.
    mGame->mFennickPower = FENNICKPOWER_THR;
    mGame->StepModel();
  }
}

TEST_F(PlayTest, TheGaugeIsOffUntilItsTutorialAndStartsEmptyAtNight) {
  Play({"r r g g"});
  Tap(0, 0);
  EXPECT_EQ(mGame->mFennickPower, 0);

  EnableBirds();
  GameMain::Statics().mPuzzleTimeZone = Define::City::TimeZone::Night;
  Play({"r r g g"});
  mGame->mPuzzleFennickChargeBoosterValue = 2;
  Tap(0, 0);
  // Two pieces at a booster value of 2 give 4, which also shows that the night's gauge began at 0
  // and not at 50.
  EXPECT_EQ(mGame->mFennickPower, 4);
}

TEST_F(PlayTest, AnIdlePlayerGetsAHintAfterSixSecondsAndThenEveryThree) {
  Play({"r r g g"});
  Tap(0, 0);
  // The spans add up to 5.3, 5.7, 8.3 and 8.7 seconds, so the hints must fall between the first
  // two and between the last two, three seconds apart. Part of the six seconds has already passed
  // before the first span.
  for (const auto& [seconds, hints] : {std::pair(5.3f, 0), {0.4f, 1}, {2.6f, 1}, {0.4f, 2}}) {
    StepModel(seconds);
    EXPECT_EQ(Heard(AddressableKeyEnum::JV_SE_045), hints);
  }
}

TEST_F(PlayTest, ASeedRepeatsAPlayWhateverWasPlayedBefore) {
  EnableBirds();
  WinWith(PO_CONDITION_KIND::COLOR_G, 90);
  stage().mSPSpawnDatas = {{PO_KIND::COLOR_JAMCOOKIE_RANDOM_2, PO_SPAWN_KIND::RATIO, 3, 0, 20}};
  const std::vector<int> first = PlayToTheEnd(7);
  const Drawing lastBoard = Picture();
  // A different play comes between the two with seed 7, to leave behind any state that could leak
  // into the second. That its scores differ shows that the comparison can tell plays apart.
  EXPECT_NE(PlayToTheEnd(8, true), first);
  EXPECT_EQ(PlayToTheEnd(7), first);
  EXPECT_EQ(Picture(), lastBoard);
}

TEST_F(PlayTest, TapsAmongMovingPiecesLeaveTheBoardWhole) {
  EnableBirds();
  game().mPuzzlePresentCarnivalValidStage = true;
  WinWith(PO_CONDITION_KIND::COLOR_G, 70);
  stage().mSPSpawnDatas = {{PO_KIND::FLOWER, PO_SPAWN_KIND::LIMIT, 5, 0},
                           {PO_KIND::DOLL_B, PO_SPAWN_KIND::LIMIT, 2, 0}};
  for (int seed = 0; seed < 12; ++seed) {
    PlayToTheEnd(seed, true);
    // The play may stop while pieces still move, and the checks below hold only at rest.
    Settle();
    const PuzzleBoard& board = mGame->Board();
    // The game's own list and the board's two layers must agree in number; a piece lost from one
    // or left behind in the other would show here.
    EXPECT_EQ(mGame->Pieces().size(),
              board.GetPuzzleObjects().size() + board.GetPuzzleObjects(PO_LAYER::OVERLAY).size());
    for (const PuzzleObject* piece : mGame->Pieces()) {
      EXPECT_FALSE(piece->mCrushed) << seed;
      EXPECT_EQ(piece->localPosition, PuzzleBoard::GetDefaultCoords(piece->mBoardPos)) << seed;
    }
  }
}

}  // namespace
}  // namespace jorvel
