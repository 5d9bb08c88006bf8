// What the pieces report, and the offsets that make the HUD's numbers wait for what is flying to them.
#include "game/events/present_carnival_data.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/user_data.h"

namespace jorvel {

// The fraction is dropped at each call: with a booster of 1.25, 10 points count as 12. Many small
// additions can therefore yield less than one large one.
void PuzzleGame::AddScore(int adder) { mScore += static_cast<int>(mScoreUpBoosterValue * static_cast<float>(adder)); }

void PuzzleGame::AddCrushNum(PO_KIND kind, PO_FORM form, int adder) {
  mCounters.AddCrushNum(kind, form, adder, mClearBonusDoing);
  // Counts each piece, while mComplimentClearPONumCounter below counts only those that belong to a
  // goal of this stage.
  mComplimentPONumCounter += adder;
  const auto goal = PuzzleUtil::GetPointablePOConditionKind(kind);
  if (!goal || !HasGoal(*goal)) return;
  mClearConditionDisplayChangeRequest = true;
  mComplimentClearPONumCounter += adder;
}

void PuzzleGame::AddMakeSPNum(PO_KIND kind, PO_FORM form, int adder, bool organic) {
  mCounters.AddMakeSPNum(kind, form, adder, organic, mClearBonusDoing);
}

void PuzzleGame::AddDandeLionSeed(int adder) {
  // A seed lowers the number still needed and is also counted as a crushed piece, so it can serve
  // a goal.
  mCounters.mDandeLionNeedNum -= adder;
  AddCrushNum(PO_KIND::DANDELION_SEED, PO_FORM::NORMAL, adder);
}

float PuzzleGame::EventPointRate() const {
  const GameMain::StaticData& current = GameMain::Statics();
  const PresentCarnivalData* carnival = current.mPresentCarnivalData.get();
  if (!carnival) return 1;
  if (!GameMain::Instance().PuzzleJorvelMode())
    return carnival->GetPCBonusAddRate(current.mStage->displayid, current.mPuzzleTimeZone, false);
  // The stage being played is one past those cleared: a clear count of 4 means stage 5.
  const int stageNumber = Data::UserData::Instance().mJorvelModeSaves->mClearCount + 1;
  return carnival->IsJorvelModeChance(stageNumber) ? carnival->BonusAddRate : 1;
}

bool PuzzleGame::HasGoal(PO_CONDITION_KIND goal) const {
  const auto& goals = mStageRules->mClearConditions;
  return std::ranges::find(goals, goal, &PuzzleStageData::ClearConditionData::ConditionKind) != goals.end();
}

bool PuzzleGame::IsInhaled(PO_KIND kind) const {
  const auto goal = PuzzleUtil::GetPointablePOConditionKind(kind);
  // The goal is tested for presence first, as the later conditions read it. Once nothing remains
  // to be collected, pieces are no longer inhaled.
  return goal && !Define::Puzzle::POConditionKindInhaleTable[*goal].empty() && HasGoal(*goal) &&
         mCounters.Remaining(*goal) > 0;
}

void PuzzleGame::AddMoveNumDisplayAddNums(int adder, float seconds) {
  // The real number changes at once and the offset makes up for it. When the bonus takes three
  // moves together, the offset starts at three and falls by one as each spark sets off.
  mMoveNumDisplayAddNum += adder;
  AddPuzzleInvoke(seconds, [this, adder] { mMoveNumDisplayAddNum -= adder; });
}

void PuzzleGame::AddEventPointDisplayAddNums(int adder, float seconds) {
  mEventPointDisplayAddNums += adder;
  AddPuzzleInvoke(seconds, [this, adder] { mEventPointDisplayAddNums -= adder; });
}

void PuzzleGame::AddConditionKindDisplayAddNums(PO_KIND kind, int adder, float seconds) {
  const PO_CONDITION_KIND goal = PuzzleUtil::GetPOConditionKind(kind);
  mCounters.mPOConditionKindDsiplayAddNums[goal] += adder;
  // The goal is captured, so the entry that was raised is the one lowered again. The HUD must be
  // asked to redraw, since nothing else changes at that moment.
  AddPuzzleInvoke(seconds, [this, goal, adder] {
    mCounters.mPOConditionKindDsiplayAddNums[goal] -= adder;
    mClearConditionDisplayChangeRequest = true;
  });
}

}  // namespace jorvel
