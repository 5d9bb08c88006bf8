// The generator, and the tables of kinds against the piece data.
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using namespace Define::Puzzle;

using PuzzleUtilTest = PuzzleTest;

TEST_F(PuzzleUtilTest, TheGeneratorGivesItsKnownSequence) {
  PuzzleUtil::SetRandomSeed(-7);
  EXPECT_EQ(PuzzleUtil::GetRandomUINT(), 1856799863u);
  // A list of one draws nothing.
  PuzzleUtil::Shuffle(std::vector{1});
  EXPECT_EQ(PuzzleUtil::Random(100, 10), 10 + 1856802394u % 2147483647 % 90);
  EXPECT_FLOAT_EQ(PuzzleUtil::Random(1.0f, 3.0f), 1 + 2 * (1856812097 / 4294967296.0));
}

TEST_F(PuzzleUtilTest, EveryKindHasItsDataAndItsPicture) {
  Draw({"*"});
  for (const PO_KIND kind : std::span(POKindArray()).first(93)) {
    const auto& data = mGame->DataOf(kind);
    EXPECT_TRUE(data.baseSprites[0]) << EnumName(kind);
    // A hit must not change a piece's size or the goal that it belongs to.
    const auto weaker = PODamageTransTbl.find(kind);
    if (weaker == PODamageTransTbl.end()) continue;
    EXPECT_EQ(mGame->DataOf(weaker->second).mSize, data.mSize);
    EXPECT_EQ(PuzzleUtil::GetPOConditionKind(weaker->second), PuzzleUtil::GetPOConditionKind(kind));
    EXPECT_EQ(PuzzleUtil::GetPointablePOConditionKind(kind), std::nullopt);
  }
}

TEST_F(PuzzleUtilTest, EveryBreakableKindGoesAfterItsHitsAndMeetsItsGoal) {
  for (const PO_KIND kind : std::span(POKindArray()).first(static_cast<size_t>(PO_KIND::COLOR_JAMCOOKIE_RANDOM_1))) {
    const PO_CONDITION_KIND goal = PuzzleUtil::GetPOConditionKind(kind);
    const bool hasGoal = goal != PO_CONDITION_KIND::COLOR_R || kind == PO_KIND::COLOR_R;
    if (!hasGoal || kind == PO_KIND::FLOWER || IsBetween(kind, PO_KIND::DOLL_A, PO_KIND::DOLL_C_X2Y2) ||
        kind == PO_KIND::DANDELION_SEED)
      continue;

    const std::string name(EnumName(kind));
    stage().mClearConditions = {{goal, 0}};
    Draw({". . # # #", (IsBetween(kind, PO_KIND::BUBBLE1, PO_KIND::CAGE2) ? "./" + name : name) + " . # # #",
          "# # # f f"});
    int hits = 0;
    for (; counters().Remaining(goal) > 0 && hits < 9; ++hits) {
      mGame->CrushSPEffect({.crush = PuzzleUtil::GetCrushUniqueNumber()}, {0, 1});
      Settle();
    }
    // Boxes of crayons say their number in the middle of their names.
    const size_t digit = name.find_last_of("1236");
    const int expected = kind == PO_KIND::BANANA_X2Y2 ? BANANA_NUM : digit == name.npos ? 1 : name[digit] - '0';
    EXPECT_EQ(hits, expected) << name;
    EXPECT_EQ(mGame->Pieces().size(), 2) << name;
  }
}

}  // namespace
}  // namespace jorvel
