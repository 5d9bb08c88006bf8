// The tallies of one play: what is on the board, what was crushed, made and spawned, and how far the goals are.
#pragma once

#include "game/puzzle/board/puzzle_board.h"

namespace jorvel {

struct MissionHooks;
struct PuzzleStageData;

struct PlayCounters {
  using PerKind = Define::Puzzle::ByKind<int>;
  using PerForm = EnumArray<PO_FORM, int>;
  using PerCondition = Define::Puzzle::ByCondition<int>;

  // On the board, and not yet crushed.
  PerKind mPOKindNums{};
  PerCondition mPOConditionKindNums{};
  int mPOColorNum = 0;
  int mPOSPKindNum = 0;

  // The goals. A need of 0 asks for every piece of its kind to be cleared.
  PerCondition mPOConditionKindNeedNums{};
  PerCondition mPOConditionKindNeedNumsAtStart{};
  PerCondition mConditionCrushNums{};
  int mDandeLionNeedNum = 0;
  // Progress that is still flying to the goal's icon.
  PerCondition mPOConditionKindDsiplayAddNums{};

  PerKind mCrushNums{};
  PerForm mCrushFormNums{};
  PerKind mMakeSPNums{};
  PerForm mMakeSPFormNums{};
  EnumArray<PO_SPMIXKIND, int> mTotalSPMixCrushNum{};
  PerKind mSpawnNums{};
  PerCondition mConditionSpawnNums{};

  // For the action log: without the bonus at the end, and without the specials that boosters made.
  PerKind mCrushNums_forLog{};
  PerForm mCrushFormNums_forLog{};
  PerKind mMakeSPNums_forLog{};
  PerForm mMakeSPFormNums_forLog{};
  int mMakeBonusMissileNum_forLog = 0;

  // Since the last hand-over to the missions.
  PerKind mCrushNums_FrameDiff{};
  PerForm mCrushFormNums_FrameDiff{};
  int mCrushNum_All_FrameDiff = 0;
  PerKind mMakeSPNums_FrameDiff{};
  PerForm mMakeSPFormNums_FrameDiff{};
  int mMakeSPNum_All_FrameDiff = 0;
  int mMakeSPMixNum_All_FrameDiff = 0;

  void CheckPONum(const PieceList& pieces);
  void AddToBoard(const PuzzleObject& piece);
  // From the stage's goals and what is on the board now.
  void InitCondtions(const PuzzleStageData& stage);
  // How many more of a goal's pieces must go; 0 when it is met.
  int Remaining(PO_CONDITION_KIND condition) const;

  void AddCrushNum(PO_KIND kind, PO_FORM form, int adder, bool inBonus);
  void AddMakeSPNum(PO_KIND kind, PO_FORM form, int adder, bool organic, bool inBonus);
  // One combination, of that many specials.
  void AddMakeSPMixNum(PO_SPMIXKIND kind, int specials);
  // `rule` is the kind as the stage names it, `made` the same with its colour chosen.
  void AddSpawnNum(PO_KIND rule, PO_KIND made);

  // Each hands the counts of this step over, and zeroes them.
  void CheckCrushNumDiff(const MissionHooks& hooks);
  void CheckMakeSPNumDiff(const MissionHooks& hooks);
};

}  // namespace jorvel
