// What the state machine calls of loading, boosters, tutorials and the bookkeeping of a result, until those are built.
#include "game/core/not_built_yet.h"
#include "game/puzzle/puzzle_game.h"

namespace jorvel {

// Lets a play pass from state to state while most of its steps do nothing. The steps that are
// handed a callback call it without waiting for anything, so the flow behind them goes on, and the
// tutorial checks ask for no lesson and hold back no tap. Only the test for a win and the reset of
// the praise counters do real work here.
bool PuzzleGame::CheckWin() const {
  const auto isMet = [&](const auto& goal) { return mCounters.Remaining(goal.ConditionKind) == 0; };
  // A stage without goals is won by the score alone, because all_of is true for an empty list.
  return mScore >= mStageRules->mScoreThrStar1 && std::ranges::all_of(mStageRules->mClearConditions, isMet);
}

void PuzzleGame::ClearComplimentPar() {
  mComplimentPONumCounter = mComplimentClearPONumCounter = 0;
  mComplimentSPMIXKind = PO_SPMIXKIND::NONE;
  mComplimentRequest = COMPLIMENT::NONE;
}

Task<> PuzzleGame::LoadStageData(Done finished, bool) {
  // Only this loading step reports itself before it calls back; the others pass in silence.
  NotBuiltYet("PuzzleGame::LoadStageData");
  co_return finished();
}

Task<> PuzzleGame::LoadEventPointSprites(Done finished) { co_return finished(); }
Task<> PuzzleGame::ImmediatelyItemCoroutine(float, Done finished) { co_return finished(); }
void PuzzleGame::HideStage(Done finished, bool) { finished(); }
void PuzzleGame::RunStartBonuses(Done finished) { finished(); }
void PuzzleGame::ContinueMovePlus(int, Done finished) { finished(); }
void PuzzleGame::ClearBoostRushCount() {}
void PuzzleGame::PlayStageBGM() {}
void PuzzleGame::StateBoosterSelect() {}
void PuzzleGame::EnterBoosterWait() {}
void PuzzleGame::CheckTutorialConditions() {}
void PuzzleGame::CheckTutorialPOs() {}
void PuzzleGame::CheckTutorialConditionsFinal() {}
bool PuzzleGame::CheckTutorial_PointCrush() { return false; }
bool PuzzleGame::PassTutorialTapGate(PuzzleObject&) { return true; }
void PuzzleGame::EnterTutorial() {}
void PuzzleGame::EnterSequenceTutorial() {}
void PuzzleGame::EnterSequenceTutorialPiece() {}
void PuzzleGame::CheckCompliment() {}
void PuzzleGame::CheckOrvoEngineNo1() {}
void PuzzleGame::PlayProcess() {}
void PuzzleGame::WinProcess() {}
void PuzzleGame::WinPostProcess() {}
void PuzzleGame::LoseProcess(Define::Puzzle::RESULT) {}

}  // namespace jorvel
