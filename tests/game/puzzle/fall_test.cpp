// Gravity, warps, fall points and the refill.
#include "game/puzzle/board/board_layout.h"
#include "game/puzzle/board/fall_search.h"
#include "game/shop/orvo_engine_manager.h"
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using namespace Define::Puzzle;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

class FallTest : public PuzzleTest {
 protected:
  // Walks the kinds from first to last, both included, so it relies on their being numbered in one
  // run, such as the three strengths of a cookie.
  int OnBoard(PO_KIND first, PO_KIND last) const {
    int count = 0;
    for (PO_KIND kind = first; kind <= last; kind = KindAfter(kind, 1)) count += counters().mPOKindNums[kind];
    return count;
  }

  // Five empty columns of five, each under such a point.
  void DrawWell(const std::string& point = "S") {
    // The top row is replaced by the points, which leaves 5 * 5 = 25 cells to fill.
    Drawing rows(6, ". . . . .");
    rows[0] = point + " " + point + " " + point + " " + point + " " + point;
    Draw(rows);
  }

  // Uses the blast of two mirror balls, which reaches the whole board, under a new crush number.
  // Settle then lets the points refill it, so afterwards the board is full again, not empty.
  void ClearBoard() {
    mGame->CrushSP_RirivoBallxRirivoBall({.crush = PuzzleUtil::GetCrushUniqueNumber(), .fallWait = 1}, {0, 0});
    Settle();
  }
};

// clang-format off
TEST_F(FallTest, PiecesFollowTheGravityOfTheirCells) {
  // An arrow after the slash is the pull of that cell; wi and wo with the same number are the two
  // ends of a warp. In the first warp case K1 goes through and drops to the bottom, K2 follows as
  // far as the exit, and K3 stops at the entrance. A large piece moves only when all the cells it
  // needs are free, and warps only if both of its columns do.
  const std::vector<std::tuple<std::string, Drawing, Drawing>> cases{
      {"down, never sideways", {"K1 K2", "K3 W1", ". .", ". ."}, {". K2", ". W1", "K1 .", "K3 ."}},
      {"left", {"./< ./< K1/< K2/<"}, {"K1 K2 . ."}},
      {"right", {"K1/> K2/> ./> ./>"}, {". . K1 K2"}},
      {"up", {"./^", "./^", "K1/^"}, {"K1", ".", "."}},
      {"round corners", {"K2 # ./^", "K1 # ./^", "./> ./> ./^"}, {". # K1", ". # K2", ". . ."}},
      {"not across a hole", {"K1", "#", "."}, {"K1", "#", "."}},
      {"across pass-through cells", {"K2", "K1", "#/v", "#/v", "."}, {".", "K2", "#", "#", "K1"}},
      {"along a bent passage", {"K1 # #", "#/> #/> #/v", "# # ."}, {". # #", "# # #", "# # K1"}},
      {"never into a dead-end passage", {"K1", "#/v", "#"}, {"K1", "#", "#"}},
      {"through bubbles, but not into a cage", {"K1 K1", "./B1 ./C1", ". ."}, {". K1", "./B1 ./C1", "K1 ."}},
      {"through a warp", {"K3 # #", "K2 # ./wo0", "K1/wi0 # ."}, {". # #", ". # K2", "K3 # K1"}},
      {"through two warps, turning", {"K1/wi3 # ./wo3/> ./>/wi10", "# # # #", "./< ./</wo10 # #"}, {". # . .", "# # # #", "K1 . # #"}},
      {"a large piece needs its whole width", {"= = = =", "DD = DD =", ". . . W1"}, {". . = =", "= = DD =", "DD = . W1"}},
      {"a large piece warps whole", {"= = # ./wo0 ./wo1", "DD/wi0 =/wi1 # . ."}, {". . # = =", ". . # DD ="}},
      {"but not by half", {"= = # ./wo0 .", "DD/wi0 = # . ."}, {"= = # . .", "DD = # . ."}},
      {"a tie pulls a large piece right", {". =/< =/> .", ". DD/< =/> .", "W1 W1 W1 W1"}, {". . = =", ". . DD =", "W1 W1 W1 W1"}},
      {"only dolls leave by a fall point", {"D K1 D", ". . .", "X X #"}, {". . .", ". K1 D", "# # #"}},
  };
  for (const auto& [name, before, after] : cases) {
    Draw(before);
    EXPECT_EQ(Picture(), Rows(after)) << name;
    for (const PuzzleObject* piece : mGame->Pieces()) {
      // A piece at rest lies exactly on its cell, with nothing left over from the fall.
      EXPECT_EQ(piece->localPosition, PuzzleBoard::GetDefaultCoords(piece->mBoardPos)) << name;
    }
  }
}

TEST_F(FallTest, BoardsThatCannotBePlayedAreFound) {
  // A ring is a path of pulls that leads back to its start. It can run over plain cells, through a
  // warp whose exit lies above its entrance, or between two passage cells that pull at each other.
  const std::vector<std::pair<Drawing, std::string>> cases{
      {{"S X"}, "no playable cell"},
      {{"./wi2 ."}, "warp 2 has only one end"},
      {{"./wo4 ."}, "warp 4 has only one end"},
      {{"./> ./v", "./^ ./<"}, "ring"},
      {{"./wo0", "./wi0"}, "ring"},
      {{". #", "#/> #/<"}, "ring"},
  };
  for (const auto& [drawing, fault] : cases) EXPECT_THAT(PuzzleBoard::FindFault(Record(drawing)), Optional(HasSubstr(fault)));
  EXPECT_EQ(PuzzleBoard::FindFault(Record({"S #", "./wi0 ./wo0", "# X"})), std::nullopt);

  // The search has to end even on a board that FindFault would turn down: from {0, 0} it takes the
  // three other cells and does not enter the first again.
  PuzzleBoard ring;
  ring.Reset(PuzzleBoardUtil::CreateBgObjs(Record({"./> ./v", "./^ ./<"})));
  FallSearch::Steps steps;
  FallSearch(ring, PO_SIZE::X1Y1, nullptr).SearchMoveTarget({0, 0}, false, steps);
  EXPECT_EQ(steps.size(), 3);
}
// clang-format on

TEST_F(FallTest, DollsOfEverySizeCountForTheirGoal) {
  // A small and a large doll of kinds B and C leave, which makes 2 each. Of kind A only the large
  // one does: the small one rests on K1, and a cookie cannot leave by a fall point, so those two
  // pieces remain.
  Draw({"D DOLL_B DOLL_C = = = = = =", "K1 . . DD = DOLL_B_X2Y2 = DOLL_C_X2Y2 =", "X X X X X X X X X"});
  const auto collected = [&](PO_CONDITION_KIND goal) { return counters().mConditionCrushNums[goal]; };
  EXPECT_EQ(collected(PO_CONDITION_KIND::DOLL_A), 1);
  EXPECT_EQ(collected(PO_CONDITION_KIND::DOLL_B), 2);
  EXPECT_EQ(collected(PO_CONDITION_KIND::DOLL_C), 2);
  EXPECT_EQ(mGame->Pieces().size(), 2);
}

TEST_F(FallTest, AFallSpeedsUpAndBounces) {
  Draw({"K1", "W1", ".", "."});
  const PuzzleObject& cookie = At(0, 3);
  const float top = cookie.localPosition.y;
  mGame->DestroyPuzzleObject(At(0, 2));

  mGame->StepModel();
  // The cookie takes its target cell at the first step, while its position is still on the way
  // down.
  EXPECT_EQ(cookie.mBoardPos, Vector2Int(0, 0));
  // The speed starts at 12 and grows by 3.5 a step, and a step moves the piece by half of it: 15.5
  // / 2, then 19 / 2 more.
  EXPECT_NEAR(top - cookie.localPosition.y, (12 + 3.5) / 2, 0.01);
  mGame->StepModel();
  EXPECT_NEAR(top - cookie.localPosition.y, (15.5 + 19) / 2, 0.01);

  while (!cookie.IsStop()) mGame->StepModel();
  // The bounce is in the displayed position alone; the model's position already rests.
  EXPECT_GT(cookie.DisplayPosition().y, cookie.localPosition.y);
  StepModel(0.5f);
  EXPECT_EQ(cookie.DisplayPosition(), cookie.localPosition);
  EXPECT_EQ(std::ranges::count(mShown->sounds, AddressableKeyEnum::JV_SE_048), 1);
}

TEST_F(FallTest, SpawnPointsFillTheBoardWithTheStagesColours) {
  stage().Colornum = 3;
  Draw({"S # # # #", ". # ./< ./< S/<", ". # # # #", "W1 # # # #", ". # # # #"});
  // The column takes two pieces above the box and the sideways row two more. The cell below the
  // box stays empty, since nothing gets past it.
  EXPECT_EQ(OnBoard(PO_KIND::COLOR_R, PO_KIND::COLOR_B), 4);
  EXPECT_EQ(mGame->Board().GetPuzzleObject({0, 0}), nullptr);
  DrawWell();
  EXPECT_EQ(OnBoard(PO_KIND::COLOR_R, PO_KIND::COLOR_B), 25);
}

TEST_F(FallTest, SpecialSpawnsKeepToTheirLimits) {
  using enum PO_KIND;
  struct Case {
    // The two numbers after the spawn kind are the most that may be on the board at once and the
    // most for the whole stage, with 0 for no bound. With 3 and 4, the first fill brings 3 and the
    // next only the 1 that is left.
    PuzzleStageData::SPSpawnData rule;
    PO_KIND first;
    PO_KIND last;
    // On the board, when it has been filled once, and again after it has been cleared.
    int atFirst;
    int afterwards;
  };
  // A weight this large lets the RATIO rules reach their bounds within one fill, so exact counts
  // can be expected.
  constexpr int kHeavy = 100000;
  const std::vector<Case> cases{
      {{FLOWER, PO_SPAWN_KIND::LIMIT, 3, 0}, FLOWER, FLOWER, 3, 3},
      {{CHOCOCHIPCOOKIE1, PO_SPAWN_KIND::LIMIT, 3, 4}, CHOCOCHIPCOOKIE1, CHOCOCHIPCOOKIE3, 3, 1},
      {{DOLL_A, PO_SPAWN_KIND::LIMIT, 2, 0}, DOLL_A, DOLL_A, 2, 2},
      {{CHOCOCHIPCOOKIE1, PO_SPAWN_KIND::RATIO, 2, 0, kHeavy}, CHOCOCHIPCOOKIE1, CHOCOCHIPCOOKIE3, 2, 2},
      {{CHOCOCHIPCOOKIE1, PO_SPAWN_KIND::RATIO, 0, 7, kHeavy}, CHOCOCHIPCOOKIE1, CHOCOCHIPCOOKIE3, 7, 0},
      {{COLOR_JAMCOOKIE_RANDOM_1, PO_SPAWN_KIND::RATIO, 3, 4, kHeavy}, COLOR_JAMCOOKIE_R_1, COLOR_JAMCOOKIE_Y_3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.rule.Kind));
    stage().mSPSpawnDatas = {c.rule};
    // Under N points nothing of the kind may appear; the same rule is then tried under S points.
    DrawWell("N");
    EXPECT_EQ(OnBoard(c.first, c.last), 0);
    DrawWell();
    EXPECT_EQ(OnBoard(c.first, c.last), c.atFirst);
    ClearBoard();
    EXPECT_EQ(OnBoard(c.first, c.last), c.afterwards);
  }
}

TEST_F(FallTest, TheCarnivalDealsAFewBoxesOntoBoardsWithRoomForThem) {
  game().mPuzzlePresentCarnivalValidStage = true;
  const auto boxesDealt = [&] {
    // Boxes come by chance, so many refills are tried; the bound of two holds after each of them.
    for (int round = 0; round < 30; ++round) {
      ClearBoard();
      EXPECT_LE(OnBoard(PO_KIND::PCBOX1, PO_KIND::PCBOX3), 2);
    }
    return counters().mSpawnNums[PO_KIND::PCBOX1];
  };
  DrawWell();
  EXPECT_GT(boxesDealt(), 0);
  // Six cells are too few: not one box is dealt in all the rounds.
  Draw({"S S S", ". . .", ". . ."});
  EXPECT_EQ(boxesDealt(), 0);
}

TEST_F(FallTest, TheAssistFavoursAColourThatNoGoalAsksFor) {
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  assist.mNo1Enable = assist.mNo1Executing = true;
  // So high a ratio leaves nothing to chance: all 25 pieces take the favoured colour.
  assist.mNo1Ratio = 1000000;
  stage().mClearConditions = {{PO_CONDITION_KIND::COLOR_R, 9}, {PO_CONDITION_KIND::COLOR_B, 9}};
  std::set<PO_KIND> favoured;
  for (int play = 0; play < 12; ++play) {
    assist.InitEngine();
    DrawWell();
    EXPECT_EQ(counters().mPOKindNums[assist.mNo1TargetPOKind], 25);
    favoured.insert(assist.mNo1TargetPOKind);
  }
  // Red and blue are goals and are never favoured; over the twelve plays both of the other colours
  // come up.
  EXPECT_THAT(favoured, ElementsAre(PO_KIND::COLOR_G, PO_KIND::COLOR_Y));
}

TEST_F(FallTest, RandomTilesTakeOneOfTheStagesColours) {
  // With a single colour every random tile must turn red, which makes the result exact. The boxes
  // keep their strengths of 1 to 3.
  stage().Colornum = 1;
  Draw({"COLOR_WOODBOX_RANDOM_1 COLOR_WOODBOX_RANDOM_2 COLOR_WOODBOX_RANDOM_3 COLOR_JAMCOOKIE_RANDOM_1 ? ? ."});
  EXPECT_EQ(Picture(), Rows({"Wr1 Wr2 Wr3 Jr1 r r ."}));
}

// Marks that all pull down are a line too: the lowest is met first, and each is a chain of its own until the chains
// that follow one another are joined.
TEST_F(FallTest, GravityLinesRunFromBeforeTheFirstMarkToAfterTheLast) {
  using enum GRAVITY_DIR;
  // The ends lie one cell beyond the marks, even off the board: marks at y 2 to 0 give a line from
  // y 3 to -1. A board without marks has no lines.
  const std::pair<Drawing, std::vector<GravityLine>> cases[] = {
      {{"# ./v #", "# ./v #", "# ./> ./>"},
       {{{{1, 3}, D}, {{1, 2}, D}, {{1, 1}, D}, {{1, 0}, R}, {{2, 0}, R}, {{3, 0}, R}}}},
      {{"./v", "./v", "./v"}, {{{{0, 3}, D}, {{0, 2}, D}, {{0, 1}, D}, {{0, 0}, D}, {{0, -1}, D}}}},
      {{".", "."}, {}},
  };
  for (const auto& [drawing, lines] : cases) {
    Draw(drawing);
    EXPECT_EQ(CreateGravityLine(mGame->Board()), lines) << testing::PrintToString(drawing);
  }
}

TEST_F(FallTest, ABoardIsCentredAndScaledToItsRoom) {
  Draw(Drawing(9, "W1 W1 W1 W1 W1 W1 W1"));
  const BoardExtent extent = mGame->Board().Extent();
  const BoardLayout narrow(extent, {.mSafeAreaUISize = {0, 0, 400, 1000}, .mBoardUISizeMaxWidth = 400});
  // Seven columns measure about 501.45 units, so a room of 400 has to shrink them.
  EXPECT_NEAR(narrow.mBoardScale, 400 / 501.45452, 1e-4);
  EXPECT_EQ(narrow.offset, Vector3(2 * kCellSize, kCellSize, 0));
  // The board fills the width exactly.
  EXPECT_NEAR(narrow.mPuzzleObjectScreenLimitXMin, PuzzleBoard::GetDefaultCoords({0, 0}).x - kCellSize / 2, 0.01);
  // With the default room the scale stops at its upper limit.
  EXPECT_EQ(BoardLayout(extent, {}).mBoardScale, BoardLayout::kMaxScale);
}

}  // namespace
}  // namespace jorvel
