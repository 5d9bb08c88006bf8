/*
 * Plays the puzzle's lessons from their first prompt to their end, and checks that each takes only
 * the tap it asks for, logs its steps and is marked as seen. StartUnseen clears the seen flags and
 * starts a stage on a drawn board, TapWhenAsked answers one prompt, and ExpectEndsAfter lets the
 * lesson finish and compares the whole tutorial log. The lessons point at fixed cells, so Placed
 * moves a small drawing to where its script looks. Some tests restart the game to show that the
 * flags reached the disk.
 */
#include "support/awake.h"
#include "support/puzzle_flow_test.h"

namespace jorvel {
namespace {

using Flag = Define::TutorialFlag::Id;
using Define::Puzzle::TUTORIAL_KIND;
using Steps = std::vector<int>;

class TutorialsTest : public PuzzleFlowTest {
 protected:
  // Moves a drawing's lower left cell to (x, y).
  static Drawing Placed(int x, int y, Drawing rows) {
    // Counted before the blanks go in front, as the rows added below must span both. Placed(4, 6,
    // ...) with three rows of three cells gives nine rows of seven, the drawing's lowest row at y
    // = 6.
    const auto width = std::ranges::count(Rows(rows).front(), ' ') + 1;
    const auto blanks = [](size_t count) { return fmt::format("{} ", fmt::join(Drawing(count, "#"), " ")); };
    for (std::string& row : rows) row = blanks(x) + row;
    rows.insert(rows.end(), y, blanks(x + width));
    return rows;
  }

  void StartUnseen(int stageId, const Drawing& board) {
    ChooseStage(stageId);
    player().TutorialFlag.Clear();
    player().PuzzlePieceTutorialFlag.Clear();
    // These would come as pictures.
    if (stageId > 1001004) player().TutorialFlag.On(Flag::PUZZLE_FENNICK);
    // Each picture is marked as seen only for stages after the one that teaches it, so 1001004 and
    // 1001006 still run their own lessons.
    if (stageId > 1001006) player().TutorialFlag.On(Flag::PUZZLE_BOOSTER);
    // On the disk as well, for the tests that close the game after a lesson.
    save().SavePlayerData(true);
    StartScene(board);
  }

  void TapWhenAsked(Vector2Int cell) {
    ASSERT_TRUE(StepUntil([&] { return mGame->Scripts().AwaitsTap() && mGame->IsSettled(); }));
    StepSeconds(1);
    // The lesson waits for the tap without looking for it in each frame, and the board rests meanwhile: only the
    // lesson's hand's clip may still move.
    EXPECT_THAT(AwakeWork(),
                testing::Not(testing::AnyOf(testing::HasSubstr("TutorialScripts"), testing::HasSubstr("Puzzle"))));
    const int moves = mGame->mMoveNum;
    // Taps each piece that the lesson does not allow; the unchanged move count shows that none of
    // those taps was played.
    for (PuzzleObject* piece : mGame->Board().GetPuzzleObjects()) {
      if (!mGame->Scripts().Allows(*piece)) mGame->OnClickPuzzleObject(*piece);
    }
    EXPECT_EQ(mGame->mMoveNum, moves) << "Another piece took a tap";
    mGame->ClickPuzzleObject(cell);
    EXPECT_EQ(mGame->mMoveNum, moves - 1);
    StepFrames(2);
  }

  void ExpectEndsAfter(const Steps& expected) {
    AwaitTurn();
    Steps steps;
    // The queue keeps all the records since the test began, so a step logged twice or out of order
    // fails the comparison.
    for (const Value& record : QueuedLogs(KIND::tutorials)) steps.push_back(FromValue<int>(record["step"]));
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(mGame->mSTutorialKind, STutorialKind::None);
  }
};

TEST_F(TutorialsTest, FirstTap) {
  StartUnseen(1001001, Placed(4, 6, {"g b r", "g b r", "y r r"}));
  TapWhenAsked({6, 7});
  ExpectEndsAfter({10010, 10011, 10012, 10013, 10014});
  EXPECT_TRUE(player().TutorialFlag.IsOn(Flag::PUZZLE_FIRST_TAP));

  // The retry plays the same stage, and the unchanged list shows that the lesson did not run
  // again.
  mGame->OnClickPauseRetry();
  ExpectEndsAfter({10010, 10011, 10012, 10013, 10014});
}

TEST_F(TutorialsTest, SpecialPiece) {
  StartUnseen(1001002, Placed(4, 5, {"r r g y", "r r g y", "r r g y"}));
  // The first tap crushes the block of six r; the second, on the same cell, uses the special piece
  // that it left there.
  TapWhenAsked({4, 5});
  TapWhenAsked({4, 5});
  ExpectEndsAfter({10020, 10021, 10022});
  // Saved as it ended: the game closed in the play after it does not teach it again.
  RestartGame();
  EXPECT_TRUE(player().TutorialFlag.IsOn(Flag::PUZZLE_SP));
}

TEST_F(TutorialsTest, Combination) {
  StartUnseen(1001003, Placed(2, 5, {"g g y - b", "g g y | b"}));
  TapWhenAsked({5, 5});
  // Waits for the flag rather than the end of the turn, as this test looks only at the lesson
  // being marked and its two records.
  ASSERT_TRUE(StepUntil([&] { return player().TutorialFlag.IsOn(Flag::PUZZLE_UNITED); }));
  EXPECT_EQ(QueuedLogs(KIND::tutorials).size(), 2u);
}

TEST_F(TutorialsTest, BirdPower) {
  StartUnseen(1001004,
              Placed(2, 3, {"y g b y b g y", "y b y g y b y", "y g r r r g y", "y b y g y b y", "y g b y b g y"}));
  TapWhenAsked({5, 5});
  ASSERT_TRUE(StepUntil([&] { return mGame->Scripts().AwaitsTap(); }));
  // The first tap must have turned every cell of the script's table into a bird before the second
  // one is asked for.
  for (const Vector2Int& cell : PuzzleGame::ST_Fennick_FKPOTable)
    EXPECT_EQ(At(cell.x, cell.y).Form(), PO_FORM::FENNICK);
  TapWhenAsked({5, 5});
  ExpectEndsAfter({10040, 10041, 10042});
}

TEST_F(TutorialsTest, WoodBox) {
  StartUnseen(1001005, Placed(2, 1, {"r r y g", "W1 W1 b g"}));
  // The r pair lies right on top of the two W1, so crushing it hits both boxes.
  TapWhenAsked({2, 2});
  ExpectEndsAfter({10050, 10051});
  EXPECT_TRUE(player().PuzzlePieceTutorialFlag.IsOn(1 << static_cast<int>(TUTORIAL_KIND::WOODBOX)));
  RestartGame();
  EXPECT_TRUE(player().PuzzlePieceTutorialFlag.IsOn(1 << static_cast<int>(TUTORIAL_KIND::WOODBOX)));
}

TEST_F(TutorialsTest, Doll) {
  Drawing board(8, "r g b y g");
  board[0] = "D g b y D";
  board[7] = "X X X X X";
  StartUnseen(1001008, Placed(3, 1, board));
  // The tap takes the column of six r between the left D and the X row, so that D drops to the
  // bottom.
  TapWhenAsked({3, 2});
  ExpectEndsAfter({10070, 10071, 10072});
}

TEST_F(TutorialsTest, Bubble) {
  StartUnseen(1001012, Placed(6, 4, {"r/B1 r/B1 g g"}));
  TapWhenAsked({7, 4});
  ExpectEndsAfter({10080, 10081});
}

TEST_F(TutorialsTest, BoosterBarGivesFourBoosters) {
  StartUnseen(1001006, {"r r"});
  ExpectEndsAfter({10060, 10061});
  EXPECT_EQ(QueuedLogs(KIND::item_get_boosters).size(), 4u);
  EXPECT_EQ(items().PointCrush() + items().SideCrush() + items().FallCrush() + items().Shuffle(), 4);
}

TEST_F(TutorialsTest, PointCrushLeadsToTheLastBox) {
  player().TutorialFlag.Off(Flag::PUZZLE_POINTCRASH);
  stage().MoveLimit = 10;
  stage().mScoreThrStar1 = 0;
  // A count of 0 does not win at once: the goal stays open while the W1 stands, which leaves a
  // last box for the lesson to point at.
  stage().mClearConditions = {{PO_CONDITION_KIND::WOODBOX, 0}};
  Enter({"r r g g y W1"});
  mGame->ClickPuzzleObject({0, 0});
  ASSERT_TRUE(StepUntil([&] { return mGame->mSTutorialState == TutorialScripts::kAwaitingIcon; }));
  EXPECT_EQ(items().PointCrush(), 1);

  mGame->OnBoosterUIOpen(BoosterId::BoosterPointCrush, ItemId::FreeUnlimitedBoosterPointCrush);
  ASSERT_TRUE(StepUntil([&] { return mGame->mSTutorialState == TutorialScripts::kAwaitingTarget; }));
  // Cell 4 holds the y beside the box. The lesson refuses it and goes on waiting, so the booster
  // is still there for the W1 in cell 5.
  mGame->SelectBoosterTarget({4, 0});
  EXPECT_EQ(mGame->mSTutorialState, TutorialScripts::kAwaitingTarget);
  mGame->SelectBoosterTarget({5, 0});
  EXPECT_TRUE(StepUntil([&] { return mShown->win.has_value(); }, 120));
  EXPECT_EQ(items().PointCrush(), 0);
}

// The lesson says "only this one is left": it waits while two pieces could finish the goal, and a stronger box that
// would not count yet does not stop it.
TEST_F(TutorialsTest, PointCrushPointsOnlyAtTheOnePieceThatFinishes) {
  struct Case {
    PO_CONDITION_KIND goal;
    std::string row;
    bool taught;
  };
  // With one box to go, either Wr1 or Wb1 would finish the first goal, so nothing is taught. In
  // the second row only W1 breaks at one hit, which makes it the single answer.
  for (const Case& c : {Case{PO_CONDITION_KIND::COLOR_WOODBOX, "r r g g y Wr1 Wb1", false},
                        Case{PO_CONDITION_KIND::WOODBOX, "r r g g y W1 W2", true}}) {
    SCOPED_TRACE(c.row);
    player().TutorialFlag.Off(Flag::PUZZLE_POINTCRASH);
    stage().MoveLimit = 10;
    stage().mScoreThrStar1 = 0;
    stage().mClearConditions = {{c.goal, 1}};
    Enter({c.row});
    mGame->ClickPuzzleObject({0, 0});
    // A fixed time instead of a wait for the lesson, since in the first case there is none to wait
    // for.
    StepSeconds(5);
    EXPECT_EQ(mGame->mSTutorialKind == STutorialKind::POINTCRASH, c.taught);
    // An untaught lesson leaves its flag off, so it can still come in a later play.
    EXPECT_EQ(player().TutorialFlag.IsOn(Flag::PUZZLE_POINTCRASH), c.taught);
  }
}

TEST_F(TutorialsTest, AScriptWithoutItsPiecesEndsAndCountsAsSeen) {
  // Neither board holds what its script needs. The turn must come without a tap, and the flag must
  // still be set, or the stage would try the lesson at each start.
  StartUnseen(1001002, {"r r"});
  AwaitTurn();
  EXPECT_TRUE(player().TutorialFlag.IsOn(Flag::PUZZLE_SP));

  StartUnseen(1001008, {"r r D"});
  AwaitTurn();
  EXPECT_TRUE(player().PuzzlePieceTutorialFlag.IsOn(1 << static_cast<int>(TUTORIAL_KIND::DOLL)));
}

TEST_F(TutorialsTest, MissedLessonsAndNewPiecesShareOnePictureBook) {
  player().TutorialFlag.Off(Flag::PUZZLE_FENNICK, Flag::PUZZLE_BOOSTER, Flag::PUZZLE_UNITED, Flag::PUZZLE_WARP);
  player().PuzzlePieceTutorialFlag.Clear();
  Enter({"- | W1 W1 r/C1"});
  // Three missed lessons and two new pieces, W1 and C1, make the five records; the second W1 adds
  // none. The book as a whole counts as one tutorial passed.
  EXPECT_EQ(QueuedLogs(KIND::tutorials).size(), 5u);
  EXPECT_EQ(save().mActionLogSaves->mTutorialPassedCount, 1);
  EXPECT_EQ(mGame->mFennickPower, 99);
  EXPECT_EQ(items().Shuffle(), 1);
  EXPECT_FALSE(player().TutorialFlag.IsOn(Flag::PUZZLE_WARP));
  // Saved as it closed, with the boosters that it gave: the game closed in the play after it shows it no more.
  RestartGame();
  for (const Flag seen : {Flag::PUZZLE_FENNICK, Flag::PUZZLE_BOOSTER, Flag::PUZZLE_UNITED}) {
    EXPECT_TRUE(player().TutorialFlag.IsOn(seen)) << static_cast<int>(seen);
  }
  EXPECT_NE(player().PuzzlePieceTutorialFlag.Flag, 0);
  EXPECT_EQ(items().Shuffle(), 1);
}

}  // namespace
}  // namespace jorvel
