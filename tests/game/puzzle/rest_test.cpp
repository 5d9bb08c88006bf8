// A board at rest keeps no frame busy: the game may sleep until the hint's moment or the player's hands.
#include "engine/scene/engine.h"
#include "game/shop/orvo_engine_manager.h"
#include "support/awake.h"
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

class BoardRestTest : public PuzzleTest {
 protected:
  // In play on a settled board, in the game's own frames.
  void PlayInFrames(const Drawing& drawing) {
    Play(drawing);
    Tap(0, 0);
    mGame->SetEnabled(true);
    // In this fixture it waits for ever for tables that are never loaded.
    SceneObject::FindOfType<OrvoEngineManager>()->SetEnabled(false);
    StepFrames(3);
    ASSERT_THAT(Agenda::Get().ListWork(), testing::IsEmpty());
  }

  int Hints() const { return static_cast<int>(std::ranges::count(mShown->sounds, AddressableKeyEnum::JV_SE_045)); }
  static int FramesToWork() {
    return static_cast<int>(std::lround(Agenda::Get().SecondsToWork() / Engine::kFixedStep));
  }
};

TEST_F(BoardRestTest, ASettledBoardKeepsNoFrameBusyAndIsDueAgainInTheFrameOfEachHint) {
  PlayInFrames({"r r g g b", "y b y g r"});
  EXPECT_FALSE(IsAwake("PuzzleGame"));
  // Six seconds after the board came to rest, and then every three.
  for (const auto& [hint, frames] : {std::pair(1, 360 - 3 - PuzzleGame::SP_INPUT_SPAN * 60), {2, 180}}) {
    SCOPED_TRACE(hint);
    EXPECT_NEAR(FramesToWork(), frames, 1);
    StepFrames(FramesToWork() - 1);
    EXPECT_EQ(Hints(), hint - 1);
    StepFrames();
    EXPECT_EQ(Hints(), hint);
    EXPECT_FALSE(IsAwake("PuzzleGame"));
  }
}

TEST_F(BoardRestTest, WhatActsOnTheModelWakesItAndItRestsAgainOnceNothingMoves) {
  PlayInFrames({"r r g g b", "y b y g r", "b g r y y"});
  const struct {
    const char* what;
    std::function<void()> act;
    PuzzleGame::STATE then;
  } cases[] = {
      {"a tap", [this] { mGame->ClickPuzzleObject({2, 2}); }, STATE::NORMAL},
      {"a booster picked",
       [this] {
         mGame->OnBoosterUIOpen(Define::Item::BoosterId::BoosterPointCrush, Define::Item::Id::PaidBoosterPointCrush);
       },
       STATE::BOOSTER_SELECT},
      {"the booster put back", [this] { mGame->OnBoosterUIClose(Define::Item::BoosterId::BoosterPointCrush, false); },
       STATE::NORMAL},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_FALSE(IsAwake("PuzzleGame"));
    test.act();
    EXPECT_TRUE(IsAwake("PuzzleGame"));
    StepSeconds(2);
    EXPECT_EQ(mGame->State(), test.then);
    EXPECT_TRUE(mGame->IsSettled());
    EXPECT_FALSE(IsAwake("PuzzleGame"));
  }
}

}  // namespace
}  // namespace jorvel
