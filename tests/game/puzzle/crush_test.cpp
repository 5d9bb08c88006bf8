// What one tap does, board by board. Wood boxes stay where they are, so they show a blast's area exactly.
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Drawings list the top row first, while taps count y from the bottom: {0, 0} is the first word of
// the last row. A cell is a word, with # for a hole, a dot for an empty cell and = for a cell
// covered by a larger piece.
class CrushTest : public PuzzleTest {
 protected:
  struct Case {
    std::string name;
    Drawing before;
    Vector2Int tap;
    Drawing after;
    // Left out where a case is about the board alone; the score is then not compared.
    std::optional<int> score = {};
  };

  // Draw starts each case afresh, so a score is that of its single tap and not a running sum.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Draw(c.before);
      Tap(c.tap.x, c.tap.y);
      EXPECT_EQ(Picture(), Rows(c.after));
      if (c.score) EXPECT_EQ(mGame->mScore, *c.score);
    }
  }

  // Nine rows of nine wood boxes, with the given words in the middle row.
  static Drawing AmongBoxes(const std::string& middleRow) {
    Drawing rows(9, "W1 W1 W1 W1 W1 W1 W1 W1 W1");
    // Row 4 is the middle counted from either end, so a tap at {4, 4} hits the fifth word.
    rows[4] = middleRow;
    return rows;
  }

  // One letter for each cell: whether its wood box still stands.
  Drawing Standing() const {
    Drawing rows;
    // Runs from the top down so that the result lines up with the drawings. Any piece that is left
    // shows as W, not only a box.
    for (int y = 8; y >= 0; --y) {
      std::string& row = rows.emplace_back();
      for (int x = 0; x < 9; ++x) row += mGame->Board().GetPuzzleObject({x, y}) ? 'W' : '.';
    }
    return rows;
  }

  // Counts boxes of strength one, the only strength that AmongBoxes lays.
  int BoxesLeft() const { return counters().mPOKindNums[PO_KIND::WOODBOX1]; }
};

// clang-format off
TEST_F(CrushTest, GroupsAreCrushedOrBecomeSpecials) {
  // The score of each piece grows with its group: two give 10 each, four 30 each, nine 100 each.
  // From five on, a special appears at the tapped cell and then falls: | for a group wider than
  // tall, - for one that is not, a bomb for seven, and for nine a mirror ball of the group's
  // colour.
  Check({
      {"a single piece stays", {"r g g"}, {0, 0}, {"r g g"}, 0},
      {"corners do not touch", {"r g g", "b r y"}, {0, 1}, {"r g g", "b r y"}, 0},
      {"two", {"b y", "r r"}, {0, 0}, {". .", "b y"}, 20},
      {"four", {"r r g", "r r b"}, {1, 1}, {". . g", ". . b"}, 120},
      {"five in a row", {"r r r r r"}, {3, 0}, {". . . | ."}, 200},
      {"five, as tall as wide", {"r # #", "r # #", "r r r"}, {0, 2}, {". # #", ". # #", "- . ."}, 200},
      {"seven", {"g g g g g g g"}, {0, 0}, {"* . . . . . ."}, 560},
      {"nine", {"b b b", "b b b", "b b b"}, {2, 2}, {". . .", ". . .", ". . Mb"}, 900},
      {"flowers are collected, however many", {"f f f f f W1"}, {1, 0}, {". . . . . W1"}, 500},
  });
}

TEST_F(CrushTest, ObstaclesBesideAGroup) {
  // The scores are the three reds, 60, plus the hits: three plain boxes at 50 each make 150, two
  // red boxes at 80 each make 160. A hit counts once for a group, so W3 with reds on three sides
  // becomes W2. The present box clears the g beside it, but the b two cells away stays.
  Check({
      {"boxes lose one strength", {"W1 W2 W3 W1", "r r r #"}, {0, 0}, {". W1 W2 W1", ". . . #"}, 60 + 150},
      {"one hit from a whole group", {"r W3 r", "r r r"}, {0, 1}, {". W2 .", "| . ."}},
      {"cookies fall", {"K1 K2 K3", "r r r"}, {0, 0}, {". . .", ". K1 K2"}},
      {"coloured boxes mind their colour", {"Wr1 Wg1 Wr3", "r r r"}, {0, 0}, {". Wg1 Wr2", ". . ."}, 60 + 160},
      {"so do jam cookies, which fall", {"Jr1 Jg2 Jr2", "r r r"}, {0, 0}, {". . .", ". Jg2 Jr1"}},
      {"bubbles burst with their piece only", {"r/B1 r/B2 r/B3 g/B1"}, {0, 0}, {". ./B1 ./B2 g/B1"}},
      {"cages split a group and take its hit", {"g/C1 r r r/C2 r"}, {1, 0}, {"g . . r/C1 r"}},
      {"a caged piece takes no tap", {"r/C1 r r"}, {0, 0}, {"r/C1 r r"}, 0},
      {"a cage holds its piece", {"g/C2 b/C1", "r r"}, {0, 0}, {"g/C1 .", ". b"}},
      {"dolls, flowers, stones and specials do not mind", {"D f RESERVE19 *", "r r r r"}, {0, 0}, {". . . .", "D f RESERVE19 *"}},
      {"a present box bursts like a bomb", {"r r PCBOX1 g b"}, {0, 0}, {". . . . b"}},
  });
}

TEST_F(CrushTest, Specials) {
  // A tapped mirror ball hits its own neighbours and those of each piece it takes: W2 becomes W1,
  // and the box between r and b goes. One that a rocket sets off leaves the box above it alone.
  // Flowers and RESERVE19, which a neighbouring group does not affect, do go by a blast. A large
  // stone goes whole when a single one of its cells is hit.
  Check({
      {"row", {"W1 W1 W1", "W1 - W2", "W1 W1 W1"}, {1, 1}, {"W1 W1 W1", ". . W1", "W1 W1 W1"}},
      {"column", {"W1 W1 W1", "W1 | W1", "W1 W1 W1"}, {1, 1}, {"W1 . W1", "W1 . W1", "W1 . W1"}},
      {"across a gap", {"- # # g"}, {0, 0}, {". # # ."}, 110},
      {"bomb in a corner", {"W1 W1 W1", "W1 W1 W1", "* W1 W1"}, {0, 0}, {"W1 W1 W1", ". . W1", ". . W1"}},
      {"chain", {"W1 W1 W1 W1", "- W1 W1 *"}, {0, 0}, {"W1 W1 . .", ". . . ."}},
      {"a mirror ball takes its colour, and hits beside each", {"W2 Mr g r W1 b r"}, {1, 0}, {"W1 . g . . b ."}},
      {"a mirror ball that is set off spares its own sides", {"# # W1", "- # Mr"}, {0, 0}, {"# # W1", ". # ."}},
      {"a cage shields, and a bubble takes one hit", {"- r/C1 g/B2"}, {0, 0}, {". r ./B1"}},
      {"any colour of box and cookie", {"- Wg2 Jb1 K2"}, {0, 0}, {". Wg1 . K1"}},
      {"what blasts spare", {"- D RESERVE18 RESERVE19 f"}, {0, 0}, {". D RESERVE18 . ."}},
      {"large stones", {"# # # # # # = = =", "# # # = = = = = =", "- TEST_X2Y1 = TEST_X1Y2 TEST_X2Y2 = TEST_X3Y3 = ="}, {0, 0},
       {"# # # # # # . . .", "# # # . . . . . .", ". . . . . . . . ."}},
  });
}

TEST_F(CrushTest, CombinationsHitTheirAreas) {
  // The tapped cell is the centre. Two rockets clear a row and a column, a rocket with a bomb
  // three of each, and two bombs a square of seven by seven; a rocket beside two bombs adds the
  // row and column to that square. Two mirror balls clear everything. In the last case the square
  // around the red piece is cut off by the board's left edge.
  const std::vector<std::pair<std::string, Drawing>> cases{
      {"W1 W1 W1 W1 - | W1 W1 W1",
       {"WWWW.WWWW", "WWWW.WWWW", "WWWW.WWWW", "WWWW.WWWW", ".........", "WWWW.WWWW", "WWWW.WWWW", "WWWW.WWWW", "WWWW.WWWW"}},
      {"W1 W1 W1 W1 * | W1 W1 W1",
       {"WWW...WWW", "WWW...WWW", "WWW...WWW", ".........", ".........", ".........", "WWW...WWW", "WWW...WWW", "WWW...WWW"}},
      {"W1 W1 W1 W1 * * W1 W1 W1",
       {"WWWWWWWWW", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W", "WWWWWWWWW"}},
      {"W1 W1 W1 - * * W1 W1 W1",
       {"WWWW.WWWW", "W.......W", "W.......W", "W.......W", ".........", "W.......W", "W.......W", "W.......W", "WWWW.WWWW"}},
      {"W1 W1 W1 W1 Mr Mg W1 W1 W1", Drawing(9, ".........")},
      // The red piece becomes a bomb.
      {"r W1 W1 W1 Mr * W1 W1 W1",
       {"WWWWWWWWW", "WWWWWWWWW", "WWWWWWWWW", "..WWWWWWW", "..WW..WWW", "..WWWWWWW", "WWWWWWWWW", "WWWWWWWWW", "WWWWWWWWW"}},
  };
  for (const auto& [middleRow, expected] : cases) {
    Draw(AmongBoxes(middleRow));
    Tap(4, 4);
    EXPECT_EQ(Standing(), expected) << middleRow;
    // A mix costs a single move of the 30, however many specials take part.
    EXPECT_EQ(mGame->mMoveNum, 29);
  }
}
// clang-format on

TEST_F(CrushTest, CombinationsWithARandomDirection) {
  // The direction is random, so boxesLeft lists every count that is accepted, one for each outcome
  // that differs.
  struct Mix {
    std::string middleRow;
    PO_SPMIXKIND kind;
    std::vector<int> boxesLeft;
  };
  // A crossing row and column leave 8 * 8 = 64 boxes, and one more line takes 8 of them; three of
  // each leave 6 * 6 = 36, and one more takes 6. With a mirror ball, 78 boxes stand at first, and
  // the red piece's row hits 6, its column 8. In the last case 77 stand: row and square together
  // hit 5 + 4 = 9, column and square 8 + 3 = 11.
  const std::vector<Mix> cases{
      {"W1 W1 W1 - - | W1 W1 W1", PO_SPMIXKIND::STRIPExSTRIPE_BNS1, {64 - 8}},
      {"W1 W1 W1 - * | W1 W1 W1", PO_SPMIXKIND::BOMBxSTRIPE_BNS1, {36 - 6}},
      // The red piece's row, or its column.
      {"r W1 W1 W1 Mr | W1 W1 W1", PO_SPMIXKIND::MIRRORBALLxSTRIPE, {78 - 6, 78 - 8}},
      // Its square as well.
      {"r W1 W1 - Mr * W1 W1 W1", PO_SPMIXKIND::MIRRORBALLxBOMB_BNS1, {77 - 9, 77 - 11}},
  };
  for (const Mix& c : cases) {
    // Several seeds give the random direction a chance to differ, and a failure can still be
    // repeated. The seed has to be set before the tap that uses it.
    for (int seed = 0; seed < 4; ++seed) {
      PuzzleUtil::SetRandomSeed(seed);
      Draw(AmongBoxes(c.middleRow));
      Tap(4, 4);
      EXPECT_EQ(counters().mTotalSPMixCrushNum[c.kind], 1) << c.middleRow;
      EXPECT_THAT(c.boxesLeft, Contains(BoxesLeft())) << c.middleRow;
    }
  }
}

TEST_F(CrushTest, AMirrorBallMixLeavesSpecialFormsAloneAndRefusesTapsMeanwhile) {
  Draw({"Mr * # r # # Fr # g g"});
  // The clicks go straight to the game, with a short run between them, so the second one comes
  // while the mix is still at work. It is refused: both g pieces stay and one move is spent.
  mGame->ClickPuzzleObject({0, 0});
  StepModel(3);
  mGame->ClickPuzzleObject({8, 0});
  Settle();
  // The plain red piece was turned into a bomb and is gone, while Fr, of the same colour but with
  // a form, is left as it was.
  EXPECT_EQ(Picture(), Rows({". . # . # # Fr # g g"}));
  EXPECT_EQ(mGame->mMoveNum, 29);
}

TEST_F(CrushTest, TapsAreRefusedJustAfterASpecialAndWithoutMoves) {
  stage().MoveLimit = 7;
  Draw({"| # g g # b b # y y"});
  // The rocket takes the moves from 7 to 6. The tap on the g pieces comes too soon after it and
  // costs nothing; the same tap succeeds further down.
  mGame->ClickPuzzleObject({0, 0});
  StepModel(0.4f);
  Tap(2, 0);
  EXPECT_EQ(mGame->mMoveNum, 6);
  EXPECT_EQ(mShown->fewMovesNotices, 0);

  Tap(2, 0);
  Tap(5, 0);
  // The two taps bring the moves to 5 and then 4, yet the notice is shown once.
  EXPECT_EQ(mShown->fewMovesNotices, 1);
  // Taking 9 from 4 stops at 0 and does not go below, and with 0 moves the y pieces take no tap.
  mGame->AddMoveNum(-9);
  Tap(8, 0);
  EXPECT_EQ(Picture(), Rows({". # . . # . . # y y"}));
  EXPECT_EQ(mGame->mMoveNum, 0);
}

TEST_F(CrushTest, AHitOnABusyObstacleWaitsItsTurn) {
  Draw({"W3 *"});
  const Blast first{.crush = 1, .delay = 0.2f};
  // Blasts with the same crush number hit a piece once, so the first two count as one. The third
  // has its own number and meets the box while it is busy: its hit is kept for later, not lost,
  // and W3 ends as W1.
  for (const Blast& blast : {first, first, Blast{.crush = 2}}) mGame->CrushSPEffect(blast, {0, 0});
  Settle();
  EXPECT_EQ(Picture(), Rows({"W1 *"}));
}

TEST_F(CrushTest, FormsGiveMovesAndBirds) {
  Draw({"+r r # +g g g g g"});
  Tap(0, 0);
  // A tap costs one move and the form gives two: 30 - 1 + 2 = 31, and the next one makes 32.
  EXPECT_EQ(mGame->mMoveNum, 31);
  Tap(3, 0);
  EXPECT_EQ(mGame->mMoveNum, 32);
  EXPECT_EQ(Picture(), Rows({". . # | . . . ."}));

  // Seven birds, for none of the doll and the special.
  Draw({"Fr r D * # # # # #", "# # # # # # # # #", "W1 W1 W1 W1 W1 W1 W1 W1 W1"});
  Tap(0, 2);
  // Nine boxes less seven birds leave two, so no bird was spent on another piece.
  EXPECT_EQ(BoxesLeft(), 2);
  EXPECT_EQ(Picture().front(), ". . D * # # # # #");
}

TEST_F(CrushTest, BananasGoOneForEachCellThatIsHit) {
  stage().mClearConditions = {{PO_CONDITION_KIND::BANANA, 0}};
  Draw({"r = = g b", "r BANANA_X2Y2 = g b", "# y y # #"});
  Tap(0, 1);
  // The banana starts with six. The two reds stand beside two of its cells and take two; the g
  // pair and the y pair take two each as well: 6, 4, 2, 0. It leaves the board only with the last
  // one.
  EXPECT_EQ(At(1, 1).mHp, 4);
  Tap(3, 1);
  EXPECT_EQ(counters().Remaining(PO_CONDITION_KIND::BANANA), 2);
  Tap(1, 0);
  EXPECT_EQ(counters().Remaining(PO_CONDITION_KIND::BANANA), 0);
  EXPECT_EQ(mGame->Board().GetPuzzleObject({2, 2}), nullptr);
}

TEST_F(CrushTest, CrayonsGoByTheirColourOrByABlast) {
  stage().mClearConditions = {{PO_CONDITION_KIND::CRAYON, 0}};
  Draw({"CRAYON_6_DIFF CRAYON_6_SAME CRAYON_3_DIFF CRAYON_3_SAME", "# # # #", "* # # #"});
  // With a goal of 0 the number comes from the board: 6 + 6 + 3 + 3 = 18.
  EXPECT_EQ(counters().Remaining(PO_CONDITION_KIND::CRAYON), 18);
  const auto colors = [&](int x) {
    return std::set(At(x, 2).mCrayonColors.begin(), At(x, 2).mCrayonColors.end()).size();
  };
  // Six different crayons can have only four colours between them, so DIFF spreads over the
  // colours and still repeats some.
  EXPECT_THAT((std::array{colors(0), colors(1), colors(2), colors(3)}), ElementsAre(4, 1, 3, 1));

  Draw({"y y # #", "r r CRAYON_3_DIFF -", "# # b b"});
  // The colours are set by hand, since drawn ones could lack the red and yellow that the taps rely
  // on.
  At(2, 1).mCrayonColors = {PO_KIND::COLOR_R, PO_KIND::COLOR_G, PO_KIND::COLOR_Y};
  Tap(0, 1);
  // The b pair lies right below the crayons, but none of them is blue, so this tap takes nothing.
  Tap(2, 0);
  EXPECT_THAT(At(2, 1).mCrayonColors, ElementsAre(PO_KIND::COLOR_G, PO_KIND::COLOR_Y));
  // The y pair has fallen to where the reds were, so the same cell now takes the yellow crayon.
  Tap(0, 1);
  // A blast does not look at colours and takes the green one. It needs a new crush number, or it
  // could pass for a hit already counted.
  mGame->CrushSPEffect({.crush = PuzzleUtil::GetCrushUniqueNumber()}, {2, 1});
  Settle();
  EXPECT_EQ(counters().Remaining(PO_CONDITION_KIND::CRAYON), 0);
  EXPECT_EQ(mGame->Board().GetPuzzleObject({2, 1}), nullptr);
}

TEST_F(CrushTest, ADandelionGivesSeedsWhileTheyAreNeeded) {
  stage().mClearConditions = {{PO_CONDITION_KIND::DANDELION, 1}};
  Draw({"r r DANDELION g g"});
  Tap(0, 0);
  Tap(3, 0);
  // Both groups touch the dandelion, but the goal of 1 is met by the first, so the second adds
  // nothing. The dandelion itself stays.
  EXPECT_EQ(counters().mConditionCrushNums[PO_CONDITION_KIND::DANDELION], 1);
  EXPECT_EQ(Picture(), Rows({". . DANDELION . ."}));
}

TEST_F(CrushTest, BubbleMakersStopOnceThereAreBubblesEnough) {
  stage().mClearConditions = {{PO_CONDITION_KIND::BUBBLE, 1}};
  // Twice, since the makers of a new stage must not be taken for switched off already.
  for (const auto& [maker, bubble] : {std::pair("BUBBLE_MAKER1", "B1"), {"BUBBLE_MAKER2", "B2"}}) {
    // Every piece but y gets this mark, and y is where the bubble ends up.
    const std::string closed = "/keepout_overlay ";
    Play({"r" + closed + "r" + closed + maker + " g" + closed + "g" + closed + "y *" + closed});
    Tap(0, 0);
    // The first tap yields the one bubble that is needed and switches the maker off, so the second
    // tap beside it makes no more.
    EXPECT_FALSE(At(2, 0).mFunctionEnable);
    Tap(3, 0);
    EXPECT_EQ(Picture(), Rows({std::string(". . ") + maker + " . . y/" + bubble + " *"}));
    EXPECT_EQ(counters().mSpawnNums[PO_KIND::BUBBLE1] + counters().mSpawnNums[PO_KIND::BUBBLE2], 1);
  }
}

TEST_F(CrushTest, PresentBoxesGiveEventPoints) {
  Draw({"PCBOX1 PCBOX2 PCBOX3", "r r r"});
  Tap(0, 0);
  // Each of the three boxes adds its own points, 17 in all.
  EXPECT_EQ(mGame->mEventPoint, 3 + 5 + 9);
}

TEST_F(CrushTest, MissionsHearOfEachStepsCountsOnce) {
  std::vector<std::string> heard;
  const auto listen = [&](MissionHooks::Count& hook, std::string name) {
    // The name is copied into the callback, as it is a parameter that is gone by the time the hook
    // fires; heard outlives the taps and is held by reference.
    hook.Add([&heard, name](int count) { heard.push_back(name + " " + std::to_string(count)); });
  };
  MissionHooks& hooks = mGame->Hooks();
  listen(hooks.OnMissionChangeCrushPuzzelObjectNum_Kind[PO_KIND::COLOR_R], "red");
  listen(hooks.OnMissionChangeCrushPuzzelObjectNum_Missile, "missiles");
  listen(hooks.OnMissionChangeCrushPuzzelObjectNum_ColorWoodbox, "boxes");
  listen(hooks.OnMissionChangeMakeSPPuzzelObjectNum_Missile, "made");
  listen(hooks.OnMissionChangeMakeSPMixPuzzelObjectNum_All, "mixed");

  Draw({"Wr1 # r r r r r -"});
  // Five reds in a row leave a rocket at the tapped cell, next to the one already there. The
  // second tap therefore sets off a mix: it reports 2 for its two specials, each rocket on its
  // own, and the box at the far end of the row.
  Tap(6, 0);
  Tap(6, 0);
  EXPECT_THAT(heard, ElementsAre("red 5", "made 1", "missiles 1", "mixed 2", "missiles 1", "boxes 1"));
}

}  // namespace
}  // namespace jorvel
