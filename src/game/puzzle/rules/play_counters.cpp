/*
 * Files each crush and each special made under several tallies at once: totals for the play,
 * counts for the log, and counts since the last hand-over to the missions. AddToBoard and
 * CheckPONum count what stands on the board. InitCondtions turns that count and the stage's goals
 * into needs, so the board must be counted first, and Remaining then measures what is left. The
 * two Diff checks emit the step's counts through the hooks and set them back to zero.
 */
#include "game/puzzle/rules/play_counters.h"

#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/rules/mission_hooks.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

// A crayon box or a bunch of bananas counts as this many, when a goal asks for all of them.
constexpr int kPartsPerPiece = 6;

void Report(const MissionHooks::Count& hook, int count) {
  if (count != 0) hook.Emit(count);
}

template <class Enum>
void ReportEach(const EnumArray<Enum, MissionHooks::Count>& hooks, const EnumArray<Enum, int>& counts) {
  for (size_t i = 0; i < counts.size(); ++i) Report(hooks.at(i), counts.at(i));
}

// Both ends are included, so the kinds that belong together must follow one another in the enum
// with no other kind among them.
int Sum(const PlayCounters::PerKind& counts, PO_KIND first, PO_KIND last) {
  int sum = 0;
  for (PO_KIND kind = first; kind <= last; kind = KindAfter(kind, 1)) sum += counts[kind];
  return sum;
}

}  // namespace

// Starts from zero, which is how crushed pieces drop out of the counts; AddToBoard can only add.
void PlayCounters::CheckPONum(const PieceList& pieces) {
  mPOKindNums = {};
  mPOConditionKindNums = {};
  mPOColorNum = mPOSPKindNum = 0;
  for (const PuzzleObject* piece : pieces) {
    if (!piece->mDestroyed && !piece->mCrushed) AddToBoard(*piece);
  }
}

void PlayCounters::AddToBoard(const PuzzleObject& piece) {
  ++mPOKindNums[piece.Kind()];
  if (piece.IsColor()) {
    ++mPOColorNum;
    // The cast holds only while the colours have the same values in both enums.
    ++mPOConditionKindNums[static_cast<PO_CONDITION_KIND>(piece.Kind())];
    return;
  }
  if (piece.IsSPKind()) ++mPOSPKindNum;
  // Red is also the answer for a kind that belongs to no goal.
  const PO_CONDITION_KIND goal = PuzzleUtil::GetPOConditionKind(piece.Kind());
  if (goal != PO_CONDITION_KIND::COLOR_R) ++mPOConditionKindNums[goal];
}

void PlayCounters::InitCondtions(const PuzzleStageData& stage) {
  for (const auto& [goal, need] : stage.mClearConditions) {
    const int onBoard = mPOConditionKindNums[goal];
    const bool hasParts = goal == PO_CONDITION_KIND::CRAYON || goal == PO_CONDITION_KIND::BANANA;
    int parts = onBoard * kPartsPerPiece;
    // Boxes of the CRAYON_3 kinds hold fewer parts: three boxes, one of them such, give 18 less
    // CRAYON_6_SIDE_NUM.
    if (goal == PO_CONDITION_KIND::CRAYON)
      parts -= CRAYON_6_SIDE_NUM * Sum(mPOKindNums, PO_KIND::CRAYON_3_SAME, PO_KIND::CRAYON_3_DIFF);

    // A goal without parts keeps its need of 0, which makes Remaining go by the board instead of
    // by crushes.
    mPOConditionKindNeedNums[goal] = need == 0 && hasParts ? parts : need;
    mPOConditionKindNeedNumsAtStart[goal] =
        mPOConditionKindNeedNums[goal] != 0 ? mPOConditionKindNeedNums[goal] : onBoard;
    if (goal == PO_CONDITION_KIND::DANDELION) mDandeLionNeedNum = need;
  }
}

// With a need of 20 and 23 crushed the answer is 0, not -3. With a need of 0 it is the board
// count, which AddCrushNum does not lower; the next CheckPONum does.
int PlayCounters::Remaining(PO_CONDITION_KIND condition) const {
  const int need = mPOConditionKindNeedNums[condition];
  return need < 1 ? mPOConditionKindNums[condition] : std::max(need - mConditionCrushNums[condition], 0);
}

void PlayCounters::AddCrushNum(PO_KIND kind, PO_FORM form, int adder, bool inBonus) {
  mCrushNums[kind] += adder;
  mCrushFormNums[form] += adder;
  mCrushNums_FrameDiff[kind] += adder;
  mCrushFormNums_FrameDiff[form] += adder;
  mCrushNum_All_FrameDiff += adder;
  // A kind that counts for no goal must add nothing, so this asks the lookup that can come back
  // empty, not the one that falls back to red.
  if (const auto goal = PuzzleUtil::GetPointablePOConditionKind(kind)) mConditionCrushNums[*goal] += adder;
  // Crushes in the bonus still reach the goals and the missions, but not the log.
  if (inBonus) return;
  mCrushNums_forLog[kind] += adder;
  mCrushFormNums_forLog[form] += adder;
}

void PlayCounters::AddMakeSPNum(PO_KIND kind, PO_FORM form, int adder, bool organic, bool inBonus) {
  mMakeSPNums[kind] += adder;
  mMakeSPFormNums[form] += adder;
  mMakeSPNums_FrameDiff[kind] += adder;
  mMakeSPFormNums_FrameDiff[form] += adder;
  mMakeSPNum_All_FrameDiff += adder;
  // Missiles made in the bonus have a log count of their own, as the return below keeps them out
  // of the general one.
  if (inBonus && IsMissile(kind)) mMakeBonusMissileNum_forLog += adder;
  if (inBonus || !organic) return;
  mMakeSPNums_forLog[kind] += adder;
  mMakeSPFormNums_forLog[form] += adder;
}

void PlayCounters::AddMakeSPMixNum(PO_SPMIXKIND kind, int specials) {
  // A combination of two specials adds 2 for the missions, but 1 to the total of its kind.
  mMakeSPMixNum_All_FrameDiff += specials;
  ++mTotalSPMixCrushNum[kind];
}

void PlayCounters::AddSpawnNum(PO_KIND rule, PO_KIND made) {
  ++mSpawnNums[rule];
  ++mConditionSpawnNums[PuzzleUtil::GetPOConditionKind(made)];
}

void PlayCounters::CheckCrushNumDiff(const MissionHooks& hooks) {
  using enum PO_KIND;
  if (mCrushNum_All_FrameDiff == 0) return;
  // Copied out and zeroed before the first hook runs; the group sums further down still need the
  // copy.
  const PerKind kinds = std::exchange(mCrushNums_FrameDiff, {});
  ReportEach(hooks.OnMissionChangeCrushPuzzelObjectNum_Kind, kinds);
  ReportEach(hooks.OnMissionChangeCrushPuzzelObjectNum_Form, std::exchange(mCrushFormNums_FrameDiff, {}));
  Report(hooks.OnChangeCrushPuzzelObjectNum_All, std::exchange(mCrushNum_All_FrameDiff, 0));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_Missile, Sum(kinds, MISSILE_H, MISSILE_V));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_RirivoBall, Sum(kinds, MIRRORBALL_R, MIRRORBALL_P));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_Crayon, Sum(kinds, CRAYON_3_SAME, CRAYON_6_DIFF));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_ColorWoodbox, Sum(kinds, COLOR_WOODBOX_R_1, COLOR_WOODBOX_P_3));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_ColorJamCookie,
         Sum(kinds, COLOR_JAMCOOKIE_R_1, COLOR_JAMCOOKIE_P_3));
  Report(hooks.OnMissionChangeCrushPuzzelObjectNum_Fall, Sum(kinds, DOLL_A, DOLL_C_X2Y2));
}

void PlayCounters::CheckMakeSPNumDiff(const MissionHooks& hooks) {
  using enum PO_KIND;
  // A combination may be the only thing to report in a step, so both totals have to be 0 before
  // leaving early.
  if (mMakeSPNum_All_FrameDiff == 0 && mMakeSPMixNum_All_FrameDiff == 0) return;
  const PerKind kinds = std::exchange(mMakeSPNums_FrameDiff, {});
  ReportEach(hooks.OnMissionChangeMakeSPPuzzelObjectNum_Kind, kinds);
  ReportEach(hooks.OnMissionChangeMakeSPPuzzelObjectNum_Form, std::exchange(mMakeSPFormNums_FrameDiff, {}));
  Report(hooks.OnMissionChangeMakeSPPuzzelObjectNum_All, std::exchange(mMakeSPNum_All_FrameDiff, 0));
  Report(hooks.OnMissionChangeMakeSPPuzzelObjectNum_Missile, Sum(kinds, MISSILE_H, MISSILE_V));
  Report(hooks.OnMissionChangeMakeSPPuzzelObjectNum_RirivoBall, Sum(kinds, MIRRORBALL_R, MIRRORBALL_P));
  Report(hooks.OnMissionChangeMakeSPMixPuzzelObjectNum_All, std::exchange(mMakeSPMixNum_All_FrameDiff, 0));
}

}  // namespace jorvel
